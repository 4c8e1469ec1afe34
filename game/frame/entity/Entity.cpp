/*
 * Stores the spawn data of each showing and applies its placement to the transform; the other
 * callbacks pass straight to EntityLogic. Subclasses must call OnShow here before GetEntityDataAs,
 * or they read the data of the previous showing.
 */
#include "game/frame/entity/Entity.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/Format.h"
#include "framework/core/Log.h"

namespace Pavondel2
{

void Entity::OnInit(const std::any& userData)
{
    EntityLogic::OnInit(userData);
}

void Entity::OnShow(const std::any& userData)
{
    EntityLogic::OnShow(userData);

    // The cast matches the exact type only: a std::any holding a shared_ptr to a subclass of
    // EntityData fails just like an empty one, so callers upcast first.
    const auto* data = std::any_cast<EntityDataPtr>(&userData);
    if (data == nullptr || *data == nullptr)
    {
        // Drops the data of the last showing, so subclasses see null and can stop. Name and
        // transform stay as they were.
        m_EntityData = nullptr;
        framework::Log::Error("Entity data is invalid.");
        return;
    }
    m_EntityData = *data;

    GetSceneObject()->SetName(engine::Format("[Entity {0}]", Id()));
    engine::Transform* transform = GetTransform();
    // All three values are local, so they read relative to whatever parent the object has now.
    // Each one can be left to the template separately.
    if (!m_EntityData->UseNativePosition())
    {
        transform->SetLocalPosition(m_EntityData->Position());
    }
    if (!m_EntityData->UseNativeRotation())
    {
        transform->SetLocalEulerAngles(m_EntityData->Rotation());
    }
    if (!m_EntityData->UseNativeScale())
    {
        transform->SetLocalScale(m_EntityData->Scale());
    }
}

void Entity::OnHide(bool isShutdown, const std::any& userData)
{
    EntityLogic::OnHide(isShutdown, userData);
}

void Entity::OnAttached(framework::EntityLogic* childEntity, engine::Transform* parentTransform,
                        const std::any& userData)
{
    EntityLogic::OnAttached(childEntity, parentTransform, userData);
}

void Entity::OnDetached(framework::EntityLogic* childEntity, const std::any& userData)
{
    EntityLogic::OnDetached(childEntity, userData);
}

void Entity::OnAttachTo(framework::EntityLogic* parentEntity, engine::Transform* parentTransform,
                        const std::any& userData)
{
    EntityLogic::OnAttachTo(parentEntity, parentTransform, userData);
}

void Entity::OnDetachFrom(framework::EntityLogic* parentEntity, const std::any& userData)
{
    EntityLogic::OnDetachFrom(parentEntity, userData);
}

void Entity::OnUpdate(float elapseSeconds, float realElapseSeconds)
{
    EntityLogic::OnUpdate(elapseSeconds, realElapseSeconds);
}

} // namespace Pavondel2
