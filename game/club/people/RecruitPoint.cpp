/*
 * Turns a tap on the recruit point into a request to open the recruit upgrade form, and ignores
 * presses that moved.
 */
#include "game/club/people/RecruitPoint.h"

#include "game/club/areas/BaseArea.h"
#include "game/club/arenas/ArenaFormData.h"
#include "game/frame/GameEntry.h"
#include "game/frame/UIFormId.h"
#include "game/frame/ui/UIExtension.h"

#include <memory>

namespace Pavondel2
{

void RecruitPoint::OnPointerClick(engine::PointerEventData& eventData)
{
    // A finger that moved is panning the camera.
    if (!BaseArea::IsTap(eventData.pressPosition, eventData.position))
    {
        return;
    }
    // The form data goes in as a pointer to its TaskSourceData base; the upgrade type inside it
    // selects recruiting.
    UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::RecruitUpgradeForm,
                            std::shared_ptr<TaskSourceData>(
                                std::make_shared<UpgradeFormData>(DRUpgradeUI::UpgradeType::Recruit)));
}

} // namespace Pavondel2
