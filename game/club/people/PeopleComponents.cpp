/*
 * Ties string names to the C++ classes that the component registry associates with them, in one
 * function that keeps no state of its own.
 */
#include "game/club/people/PeopleComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/club/people/AIEntity.h"
#include "game/club/people/InnerTraineeArea.h"
#include "game/club/people/InnerTraineePanel.h"
#include "game/club/people/RecruitPoint.h"
#include "game/club/people/RecruitTrainer.h"
#include "game/club/people/RegisteredTrainer.h"
#include "game/club/people/RoleConfigs.h"
#include "game/club/people/Trainer.h"

namespace Pavondel2
{

void RegisterPeopleComponents()
{
    // The string, not the C++ name, is what templates refer to. A class can be renamed in code
    // while its string stays, but changing a string cuts off the templates that use it.
    engine::ComponentRegistry::Register<AIEntity>("AIEntity");
    engine::ComponentRegistry::Register<InnerTraineeArea>("InnerTraineeArea");
    engine::ComponentRegistry::Register<InnerTraineePanel>("InnerTraineePanel");
    engine::ComponentRegistry::Register<RecruitPoint>("RecruitPoint");
    engine::ComponentRegistry::Register<RecruitTrainer>("RecruitTrainer");
    engine::ComponentRegistry::Register<RegisteredTrainer>("RegisteredTrainer");
    engine::ComponentRegistry::Register<RoleConfigs>("RoleConfigs");
    engine::ComponentRegistry::Register<Trainer>("Trainer");
}

} // namespace Pavondel2
