#include "game/club/business/BusinessComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/club/areas/ReceptionArea.h"
#include "game/club/business/GameForm.h"
#include "game/club/business/GameScene.h"
#include "game/club/business/GameSceneConfigs.h"

namespace Pavondel2
{

void RegisterBusinessComponents()
{
    RegisterReceptionComponents();
    engine::ComponentRegistry::Register<GameForm>("GameForm");
    engine::ComponentRegistry::Register<GameScene>("GameScene");
    engine::ComponentRegistry::Register<GameSceneConfigs>("GameSceneConfigs");
}

} // namespace Pavondel2
