#include "game/battle/BattleComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/battle/BattleContainerForm.h"
#include "game/battle/BattleForm.h"

namespace Pavondel2
{

void RegisterBattleComponents()
{
    engine::ComponentRegistry::Register<BattleContainerForm>("BattleContainerForm");
    engine::ComponentRegistry::Register<BattleForm>("BattleForm");
}

} // namespace Pavondel2
