/*
 * Combines two queries on GameEntry::UI, which is dereferenced here and so must exist before any
 * call.
 */
#include "game/club/arenas/ArenaFormData.h"

#include "framework/ui/UIComponent.h"
#include "game/frame/GameEntry.h"
#include "game/frame/ui/UIExtension.h"

namespace Pavondel2
{

bool IsFormOpenOrLoading(UIFormId id)
{
    return UIExtension::HasUIForm(*GameEntry::UI, id) || UIExtension::IsLoadingUIForm(*GameEntry::UI, id);
}

} // namespace Pavondel2
