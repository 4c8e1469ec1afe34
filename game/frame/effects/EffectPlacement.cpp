/*
 * Shared placing and hiding steps for the effects, working on the entity's transform and the
 * global entity service.
 */
#include "game/frame/effects/EffectPlacement.h"

#include "engine/scene/Transform.h"
#include "game/frame/GameEntry.h"
#include "game/frame/entity/Entity.h"
#include "game/frame/entity/EntityExtension.h"

namespace Pavondel2
{

void AttachChildEntity(Entity& entity, const ChildEntityData& data, bool withScale)
{
    // Attaching comes first because the local position and scale set below are measured against
    // the new parent. Values the data marks as native are left as they are after attaching.
    EntityExtension::AttachEntity(*GameEntry::Entity, entity, data.ParentEntityId, data.ParentTransformPath);
    engine::Transform* transform = entity.GetTransform();
    if (!data.UseNativePosition())
    {
        transform->SetLocalPosition(data.Position());
    }
    if (withScale && !data.UseNativeScale())
    {
        transform->SetLocalScale(data.Scale());
    }
}

void PlaceInWorld(Entity& entity, const EntityData& data)
{
    if (!data.UseNativePosition())
    {
        entity.GetTransform()->SetPosition(data.Position());
    }
}

void HideEffect(Entity& effect)
{
    if (effect.Available())
    {
        EntityExtension::HideEntity(*GameEntry::Entity, effect);
    }
}

} // namespace Pavondel2
