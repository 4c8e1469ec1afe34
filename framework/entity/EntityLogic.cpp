/*
 * Supplies the default hooks: showing marks the entity available and then turns its object on,
 * hiding undoes both in reverse order, and destruction is reported to the owner. Each visibility
 * change here goes through InternalSetVisible.
 */
#include "framework/entity/EntityLogic.h"

#include "engine/scene/SceneObject.h"
#include "framework/entity/EntityComponent.h"

namespace framework
{

// Reads the object's own flag, so an InternalSetVisible override that skips SetActive leaves this
// result unchanged.
bool EntityLogic::Visible() const
{
    return GetSceneObject()->ActiveSelf();
}

void EntityLogic::SetVisible(bool visible)
{
    InternalSetVisible(visible);
}

const std::string& EntityLogic::Name() const
{
    return GetSceneObject()->name();
}

void EntityLogic::OnInit(const std::any& /*userData*/) {}

void EntityLogic::OnRecycle() {}

void EntityLogic::OnShow(const std::any& /*userData*/)
{
    m_Available = true;
    SetVisible(true);
}

void EntityLogic::OnHide(bool /*isShutdown*/, const std::any& /*userData*/)
{
    // Available() is still true here, so an InternalSetVisible override sees it true in both
    // OnShow and OnHide.
    SetVisible(false);
    m_Available = false;
}

void EntityLogic::OnAttached(EntityLogic* /*childEntity*/, engine::Transform* /*parentTransform*/,
                             const std::any& /*userData*/)
{
}

void EntityLogic::OnDetached(EntityLogic* /*childEntity*/, const std::any& /*userData*/) {}

void EntityLogic::OnAttachTo(EntityLogic* /*parentEntity*/, engine::Transform* /*parentTransform*/,
                             const std::any& /*userData*/)
{
}

void EntityLogic::OnDetachFrom(EntityLogic* /*parentEntity*/, const std::any& /*userData*/) {}

void EntityLogic::OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}

void EntityLogic::OnDestroy()
{
    // The owner starts null, and a logic destroyed before one is set has nobody to tell.
    if (m_Owner != nullptr)
    {
        m_Owner->OnEntityDestroyed(this);
    }
}

void EntityLogic::InternalSetVisible(bool visible)
{
    GetSceneObject()->SetActive(visible);
}

} // namespace framework
