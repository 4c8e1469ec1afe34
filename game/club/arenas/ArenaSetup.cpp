/*
 * Links template type names to the component classes of the arenas, their forms and the form
 * items. Each string has to match the type name written in the templates, so renaming a class here
 * does not rename it there.
 */
#include "game/club/arenas/ArenaSetup.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/club/arenas/ArenaConfigs.h"
#include "game/club/arenas/BuildForm.h"
#include "game/club/arenas/BuildItem.h"
#include "game/club/arenas/ExerciseUpgradeForm.h"
#include "game/club/arenas/ReceptionUpgradeForm.h"
#include "game/club/arenas/RecruitUpgradeForm.h"
#include "game/club/arenas/SculptureForm.h"
#include "game/club/arenas/TrainingArea.h"
#include "game/club/arenas/UpgradeItem.h"

namespace Pavondel2
{

void RegisterArenaComponents()
{
    engine::ComponentRegistry::Register<TrainingArea>("TrainingArea");
    engine::ComponentRegistry::Register<ArenaConfigs>("ArenaConfigs");
    // Registered apart from ArenaConfigs because it is a component of its own, sitting on the
    // parts that the decorationMaterials paths of ArenaConfigs lead to.
    engine::ComponentRegistry::Register<DecorationMaterial>("DecorationMaterial");
    engine::ComponentRegistry::Register<UpgradeItem>("UpgradeItem");
    engine::ComponentRegistry::Register<BuildForm>("BuildForm");
    engine::ComponentRegistry::Register<SculptureBuffItem>("SculptureBuffItem");
    engine::ComponentRegistry::Register<SculptureForm>("SculptureForm");
    engine::ComponentRegistry::Register<BuildItem>("BuildItem");
    engine::ComponentRegistry::Register<ReceptionUpgradeForm>("ReceptionUpgradeForm");
    engine::ComponentRegistry::Register<RecruitUpgradeForm>("RecruitUpgradeForm");
    engine::ComponentRegistry::Register<ExerciseUpgradeForm>("ExerciseUpgradeForm");
}

} // namespace Pavondel2
