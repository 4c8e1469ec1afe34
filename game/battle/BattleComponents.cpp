/*
 * Registers the battle's form classes under the type names used in templates, which has to happen
 * before a template naming one of them is built.
 */
#include "game/battle/BattleComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/battle/BattleContainerForm.h"
#include "game/battle/BattleForm.h"
#include "game/battle/GradeForms.h"

namespace Pavondel2
{

void RegisterBattleComponents()
{
    engine::ComponentRegistry::Register<BattleContainerForm>("BattleContainerForm");
    engine::ComponentRegistry::Register<BattleForm>("BattleForm");
    engine::ComponentRegistry::Register<BattleInfoForm>("BattleInfoForm");
    engine::ComponentRegistry::Register<GradeCollectForm>("GradeCollectForm");
    engine::ComponentRegistry::Register<NewGradeForm>("NewGradeForm");
}

} // namespace Pavondel2
