#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine
{

class World;

// The engine's game object: a named node of the scene with a transform and components. Made and
// destroyed by its World (World::CreateObject, World::Destroy).
class SceneObject
{
public:
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return m_Name; }
    void SetName(std::string name);
    int32_t layer() const { return m_Layer; }
    void SetLayer(int32_t layer) { m_Layer = layer; }

    bool ActiveSelf() const { return m_ActiveSelf; }
    // Active itself, every parent active, and not destroyed.
    bool ActiveInHierarchy() const;
    // Calls OnEnable/OnDisable on this object's and its descendants' components as their activity in the
    // hierarchy changes; becoming inactive stops their sequences.
    void SetActive(bool active);
    // Destroy was called on it or on a parent.
    bool IsDestroyed() const { return m_Destroying; }

    Transform* GetTransform() const { return m_Transform; }
    World* GetWorld() const { return m_World; }

    // Adding a component derived from Transform replaces the plain transform (keeping its place and
    // values); Awake and OnEnable run at once when the object is active in the hierarchy.
    template <class T, class... A> T* AddComponent(A&&... args);
    template <class T> T* GetComponent() const;
    // Grows with every component added (components are never taken off alone).
    size_t ComponentCount() const { return m_Components.size(); }
    template <class T> std::vector<T*> GetComponents() const;
    // The same into `out` (cleared first), for callers that reuse one list every frame.
    template <class T> void GetComponents(std::vector<T*>& out) const;
    // This object first, then its descendants depth first; inactive objects only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // The same into `out` (cleared first), for callers that reuse one list every frame.
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const;
    // This object first, then its parents; active objects only.
    template <class T> T* GetComponentInParent() const;

private:
    friend class World;
    friend class Transform;

    SceneObject(World* world, std::string name);

    // Ties the next constructed component to this object.
    class ConstructionScope
    {
    public:
        explicit ConstructionScope(SceneObject* object) : m_Previous(Component::s_Constructing)
        {
            Component::s_Constructing = object;
        }
        ~ConstructionScope() { Component::s_Constructing = m_Previous; }
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

    private:
        SceneObject* m_Previous;
    };

    Component* AttachComponent(std::unique_ptr<Component> component);
    Transform* ReplaceTransform(std::unique_ptr<Transform> transform);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    World* m_World = nullptr;
    std::string m_Name;
    int32_t m_Layer = 0;
    bool m_ActiveSelf = true;
    bool m_Destroying = false;
    // Left the hierarchy for good (DestroyImmediate); only waits for its memory to be freed.
    bool m_Detached = false;
    Transform* m_Transform = nullptr;
    std::vector<std::unique_ptr<Component>> m_Components;
    size_t m_WorldIndex = 0;
};

template <class T, class... A> T* SceneObject::AddComponent(A&&... args)
{
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    std::unique_ptr<T> made;
    {
        ConstructionScope scope(this);
        made = std::make_unique<T>(std::forward<A>(args)...);
    }
    T* raw = made.get();
    if constexpr (std::is_base_of_v<Transform, T>)
    {
        if (ReplaceTransform(std::move(made)) == nullptr)
        {
            return nullptr;
        }
    }
    else
    {
        AttachComponent(std::move(made));
    }
    return raw;
}

template <class T> T* SceneObject::GetComponent() const
{
    for (const auto& c : m_Components)
    {
        if (auto* t = dynamic_cast<T*>(c.get()))
        {
            return t;
        }
    }
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::GetComponents() const
{
    std::vector<T*> out;
    GetComponents<T>(out);
    return out;
}

template <class T> void SceneObject::GetComponents(std::vector<T*>& out) const
{
    out.clear();
    for (const auto& c : m_Components)
    {
        if (auto* t = dynamic_cast<T*>(c.get()))
        {
            out.push_back(t);
        }
    }
}

template <class T>
void SceneObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const
{
    if (!includeInactive && !ActiveInHierarchy())
    {
        return;
    }
    for (const auto& c : m_Components)
    {
        if (auto* t = dynamic_cast<T*>(c.get()))
        {
            out.push_back(t);
            if (firstOnly)
            {
                return;
            }
        }
    }
    for (Transform* child : m_Transform->m_Children)
    {
        child->GetSceneObject()->CollectInChildren<T>(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty())
        {
            return;
        }
    }
}

template <class T> T* SceneObject::GetComponentInChildren(bool includeInactive) const
{
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T> std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const
{
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive, false);
    return out;
}

template <class T> void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const
{
    out.clear();
    CollectInChildren<T>(out, includeInactive, false);
}

template <class T> T* SceneObject::GetComponentInParent() const
{
    for (const SceneObject* o = this; o != nullptr;
         o = o->m_Transform->m_Parent ? o->m_Transform->m_Parent->GetSceneObject() : nullptr)
    {
        if (!o->ActiveInHierarchy())
        {
            continue;
        }
        if (T* t = o->GetComponent<T>())
        {
            return t;
        }
    }
    return nullptr;
}

// Shows or hides a part a template may leave out: nothing happens when it is not there.
inline void SetActiveIfPresent(SceneObject* object, bool active)
{
    if (object != nullptr)
    {
        object->SetActive(active);
    }
}

template <class C> void SetActiveIfPresent(C* component, bool active)
{
    if (component != nullptr)
    {
        component->GetSceneObject()->SetActive(active);
    }
}

} // namespace engine
