#include "engine/scene/SceneObject.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

#include <typeinfo>

namespace engine
{

SceneObject::SceneObject(World* world, std::string name) : m_World(world), m_Name(std::move(name)) {}

SceneObject::~SceneObject()
{
    // Last added first, the transform last: a component's destructor may still look at its transform.
    while (!m_Components.empty())
    {
        m_Components.pop_back();
    }
}

void SceneObject::SetName(std::string name)
{
    m_Name = std::move(name);
    m_Transform->TouchTree();
}

bool SceneObject::ActiveInHierarchy() const
{
    for (const SceneObject* o = this; o != nullptr;)
    {
        if (!o->m_ActiveSelf || o->m_Destroying)
        {
            return false;
        }
        const Transform* parent = o->m_Transform->m_Parent;
        o = parent != nullptr ? parent->GetSceneObject() : nullptr;
    }
    return true;
}

void SceneObject::SetActive(bool active)
{
    if (m_ActiveSelf == active)
    {
        return;
    }
    const bool was = ActiveInHierarchy();
    m_ActiveSelf = active;
    if (was != ActiveInHierarchy())
    {
        m_World->SyncSubtree(this);
    }
}

Component* SceneObject::AttachComponent(std::unique_ptr<Component> component)
{
    Component* raw = component.get();
    raw->m_SceneObject = this;
    m_Components.push_back(std::move(component));
    if (m_Detached)
    {
        // The object is only waiting to be freed; the component goes with it and never runs.
        Log::Write(LogLevel::Warning,
                   "A component was added to the destroyed scene object '" + m_Name + "'.");
        raw->m_Destroyed = true;
        return raw;
    }
    // Whoever keeps a component found below a tree finds it again (the animation's drawables).
    m_Transform->TouchTree();
    m_World->RegisterComponent(raw);
    m_World->SyncComponent(raw);
    return raw;
}

Transform* SceneObject::ReplaceTransform(std::unique_ptr<Transform> transform)
{
    const Transform& added = *transform;
    const Transform& current = *m_Transform;
    if (m_Detached || typeid(added) == typeid(Transform) || typeid(current) != typeid(Transform))
    {
        Log::Write(LogLevel::Warning,
                   "The scene object '" + m_Name + "' already has a transform of that kind.");
        return nullptr;
    }
    Transform* old = m_Transform;
    Transform* raw = transform.get();
    raw->m_SceneObject = this;
    raw->TakeOver(*old);
    // Whoever bound paths below the old transform sees the new one as a change.
    raw->m_TreeVersion = old->m_TreeVersion;
    // Same place in the walk as the transform it replaces: it was made with the object.
    raw->m_WalkSlot = old->m_WalkSlot;
    raw->m_WalkOrder = old->m_WalkOrder;
    m_World->m_Walk[raw->m_WalkSlot] = raw;
    m_Transform = raw;
    m_Components.front() = std::move(transform);
    raw->TouchTree();
    m_World->SyncComponent(raw);
    return raw;
}

} // namespace engine
