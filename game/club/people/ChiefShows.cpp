/*
 * Requests a Chief from the entity system with the caller's data, placing it in the background
 * group and giving the request high priority.
 */
#include "framework/entity/EntityComponent.h"
#include "game/club/people/Chief.h"
#include "game/frame/Constant.h"
#include "game/frame/entity/EntityExtension.h"

namespace Pavondel2
{

void EntityExtension::ShowChief(framework::EntityComponent& entityComponent,
                                const std::shared_ptr<ChildEntityData>& data)
{
    ShowEntity(entityComponent, framework::EntityLogicType::Of<Chief>(),
               Constant::Configs::EntityGroupName_Background, PriorityHigh, data);
}

} // namespace Pavondel2
