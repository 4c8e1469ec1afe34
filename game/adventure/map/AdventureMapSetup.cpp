/*
 * Ties the component classes of the adventure map to the type names that templates know them by.
 * The function holds no state of its own: it makes one call to the component registry per class,
 * so it has to run before a template naming one of these types is built.
 */
#include "game/adventure/map/AdventureMapSetup.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/adventure/map/AdventureMapForm.h"
#include "game/adventure/map/AdventureMapPanels.h"
#include "game/adventure/map/AdventureMapPieces.h"
#include "game/adventure/map/AdventureMapPopups.h"

namespace Pavondel2
{

void RegisterAdventureMapComponents()
{
    // The string is the key and the class is the value, so renaming a class leaves its string as
    // it is unless the templates change too.
    engine::ComponentRegistry::Register<AdventureMapForm>("AdventureMapForm");
    engine::ComponentRegistry::Register<AdventureMapItem>("AdventureMapItem");
    engine::ComponentRegistry::Register<AdventureMapArrow>("AdventureMapArrow");
    engine::ComponentRegistry::Register<AdventureMapBuffItem>("AdventureMapBuffItem");
    engine::ComponentRegistry::Register<AdventurerReadyItem>("AdventurerReadyItem");
    engine::ComponentRegistry::Register<AdventureMapPanelChapter>("AdventureMapPanelChapter");
    engine::ComponentRegistry::Register<AdventureMapPanelObstacle>("AdventureMapPanelObstacle");
    engine::ComponentRegistry::Register<AdventureMapPanelReward>("AdventureMapPanelReward");
    engine::ComponentRegistry::Register<AdventureMapRewardForm>("AdventureMapRewardForm");
    engine::ComponentRegistry::Register<AdventureChapterItem>("AdventureChapterItem");
    engine::ComponentRegistry::Register<AdventureChapterForm>("AdventureChapterForm");
    engine::ComponentRegistry::Register<AdventureMapInfoForm>("AdventureMapInfoForm");
}

} // namespace Pavondel2
