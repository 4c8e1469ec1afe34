#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/sequence/SequenceRunner.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// Owns every scene object and runs the per-frame walks over their components (in creation order).
// Memory of destroyed objects is only freed when no walk, hook or sequence is running, so pointers held
// during a walk stay valid until it ends.
class World
{
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the game runs in (set by the Application; tests set their own).
    static World* Current();
    static void SetCurrent(World* world);

    // A new active object; under parent (keeping local values at zero) when one of this world is given.
    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Deferred: the object and its children become inactive at once (OnDisable, then OnDestroy) and are
    // freed at the end of the frame; until then they stay in the hierarchy, marked destroyed.
    static void Destroy(SceneObject* object);
    // Like Destroy, but the object leaves the hierarchy at once and is freed as soon as nothing is
    // walking the world.
    static void DestroyImmediate(SceneObject* object);
    // Destroys every object at once.
    void Clear();

    // Components of objects active in the hierarchy (enabled or not), in creation order.
    template <class T> T* FindObjectOfType() const;
    template <class T> std::vector<T*> FindObjectsOfType() const;
    // A root object by name, "A/B" walking down from it; only objects active in the hierarchy.
    SceneObject* Find(std::string_view path) const;

    int32_t RootCount() const { return static_cast<int32_t>(m_Roots.size()); }
    SceneObject* GetRoot(int32_t index) const;
    int32_t ObjectCount() const { return static_cast<int32_t>(m_Objects.size()); }

    SequenceRunner& Sequences() { return *m_Sequences; }

    // The frame's phases, in the order the Application calls them.
    // Start for components that became active and enabled since the last walk, then Update.
    void RunUpdate();
    void RunSequences();
    void RunLateUpdate();
    void RunEndOfFrame();
    // Frees what Destroy marked this frame.
    void FlushDestroyed();

    void BroadcastApplicationFocus(bool hasFocus);
    void BroadcastApplicationPause(bool paused);
    // Every component that is not destroyed.
    void BroadcastApplicationQuit();

    // While one is alive no destroyed object is freed; used around hooks and sequence code so that
    // pointers held by a walk stay valid.
    class DispatchScope
    {
    public:
        explicit DispatchScope(World* world);
        ~DispatchScope();
        DispatchScope(const DispatchScope&) = delete;
        DispatchScope& operator=(const DispatchScope&) = delete;

    private:
        World* m_World;
    };

private:
    friend class SceneObject;
    friend class Transform;
    friend class Component;
    friend class SequenceRunner;

    template <class F> void Invoke(Component* component, const char* hook, F&& call);
    static void ReportHookException(Component* component, const char* hook, const char* what);
    void SyncComponent(Component* component);
    void SyncSubtree(SceneObject* root);
    void CollectSubtree(SceneObject* root, std::vector<SceneObject*>& out) const;
    void KillSubtree(SceneObject* root);
    void Detach(SceneObject* object);
    void MoveToGraveyard(SceneObject* object);
    void FreeGraveyard();
    void CompactWalk();
    void RegisterComponent(Component* component);
    // Every change of m_Live goes through here, so the update walks see only live components.
    void SetLive(Component* component, bool live);
    static void InsertInOrder(std::vector<Component*>& list, Component* component);
    static void EraseInOrder(std::vector<Component*>& list, Component* component);
    // The first place after `order` in a list kept in creation order.
    static size_t PlaceAfter(const std::vector<Component*>& list, uint64_t order);
    // Keeps a component in one of the hook lists while it is live and its type has that hook.
    void SyncHookList(std::vector<Component*>& list, bool Component::*listed, bool wanted, Component* c);
    template <class F>
    void WalkLive(std::vector<Component*>& list, bool Component::*listed, bool Component::*none,
                  uint64_t limit, const char* hook, F&& call);
    std::vector<Transform*>& SiblingsOf(Transform* transform);

    static World* s_Current;

    std::unique_ptr<SequenceRunner> m_Sequences;
    std::vector<std::unique_ptr<SceneObject>> m_Objects;
    std::vector<Transform*> m_Roots;
    // Every component in creation order; destroyed ones leave a null until compaction.
    std::vector<Component*> m_Walk;
    uint64_t m_NextWalkOrder = 1;
    // What the update walks visit, in creation order: the live components other than transforms whose
    // type has an Update, those with a LateUpdate, and the live ones not yet started. A walk that sees
    // m_ListsVersion change finds its place again.
    std::vector<Component*> m_UpdateList;
    std::vector<Component*> m_LateList;
    std::vector<Component*> m_StartList;
    uint64_t m_ListsVersion = 0;
    std::vector<SceneObject*> m_PendingDestroy;
    // The objects of a subtree being synced or destroyed, kept between calls.
    std::vector<SceneObject*> m_Scratch;
    std::vector<std::unique_ptr<SceneObject>> m_Graveyard;
    int32_t m_DispatchDepth = 0;
    bool m_WalkHasHoles = false;
    bool m_Freeing = false;
};

template <class F> void World::Invoke(Component* component, const char* hook, F&& call)
{
    DispatchScope scope(this);
    try
    {
        call();
    }
    catch (const std::exception& e)
    {
        ReportHookException(component, hook, e.what());
    }
    catch (...)
    {
        ReportHookException(component, hook, "unknown exception");
    }
}

template <class T> T* World::FindObjectOfType() const
{
    for (Component* c : m_Walk)
    {
        if (c == nullptr || c->m_Destroyed || !c->m_SceneObject->ActiveInHierarchy())
        {
            continue;
        }
        if (T* t = dynamic_cast<T*>(c))
        {
            return t;
        }
    }
    return nullptr;
}

template <class T> std::vector<T*> World::FindObjectsOfType() const
{
    std::vector<T*> out;
    for (Component* c : m_Walk)
    {
        if (c == nullptr || c->m_Destroyed || !c->m_SceneObject->ActiveInHierarchy())
        {
            continue;
        }
        if (T* t = dynamic_cast<T*>(c))
        {
            out.push_back(t);
        }
    }
    return out;
}

} // namespace engine
