/*
 * Fills the component registry for the club scene, tying type strings to C++ classes. The desk,
 * countdown, offer and challenge types come in through their own registration functions, while the
 * main screen, the scene and the robber forms are registered directly.
 */
#include "game/club/business/BusinessComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/club/areas/ReceptionArea.h"
#include "game/club/business/CountDownItem.h"
#include "game/club/business/GameForm.h"
#include "game/club/business/GameScene.h"
#include "game/club/business/GameSceneConfigs.h"
#include "game/club/business/OfferForms.h"
#include "game/club/robbers/ChallengeForms.h"
#include "game/club/robbers/RobberForms.h"

namespace Pavondel2
{

void RegisterBusinessComponents()
{
    RegisterReceptionComponents();
    RegisterCountDownItems();
    RegisterOfferForms();
    // The string is the key the type is found by, so renaming the class must leave it unchanged.
    engine::ComponentRegistry::Register<GameForm>("GameForm");
    engine::ComponentRegistry::Register<GameScene>("GameScene");
    engine::ComponentRegistry::Register<GameSceneConfigs>("GameSceneConfigs");
    RegisterChallengeComponents();
    engine::ComponentRegistry::Register<RobberItem>("RobberItem");
    engine::ComponentRegistry::Register<RobberForm>("RobberForm");
    engine::ComponentRegistry::Register<RobberKillForm>("RobberKillForm");
    engine::ComponentRegistry::Register<RobberHeartForm>("RobberHeartForm");
}

} // namespace Pavondel2
