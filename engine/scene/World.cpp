/*
 * Keeps the objects of a world, tells their components about changes of activity, and frees them
 * once nothing can still hold a pointer to them. SyncComponent compares what a component should be
 * with its flags and runs Awake, OnEnable or OnDisable to match, while SetLive keeps the start,
 * update and late lists in step. Destruction goes in stages: KillSubtree runs the hooks,
 * DestroyImmediate unlinks the objects into the graveyard, and the end of the outermost
 * DispatchScope frees them. Destroy stops after the hooks and leaves the rest to FlushDestroyed,
 * which does nothing while a scope is open. Hooks may call back into the world, so flags are set
 * before a hook runs and lists are searched again after it.
 */
#include "engine/scene/World.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <unordered_set>

namespace engine
{

World* World::s_Current = nullptr;

namespace
{
// A list of objects in a buffer the world keeps between calls, given back when done; a call nested in
// the hooks of another finds the buffer taken and gets a list of its own.
class ScratchObjects
{
public:
    explicit ScratchObjects(std::vector<SceneObject*>& kept) : m_Kept(kept), m_List(std::move(kept))
    {
        // A moved-from vector has no promised content, so a nested call clears what it got before
        // using it.
        m_List.clear();
    }
    ~ScratchObjects()
    {
        m_List.clear();
        // Clearing keeps the capacity, which is what makes handing the buffer back worthwhile.
        m_Kept = std::move(m_List);
    }
    ScratchObjects(const ScratchObjects&) = delete;
    ScratchObjects& operator=(const ScratchObjects&) = delete;

    std::vector<SceneObject*>& List() { return m_List; }

private:
    std::vector<SceneObject*>& m_Kept;
    std::vector<SceneObject*> m_List;
};
} // namespace

World::DispatchScope::DispatchScope(World* world) : m_World(world)
{
    ++m_World->m_DispatchDepth;
}

World::DispatchScope::~DispatchScope()
{
    // Scopes nest, and the depth reaches zero when the outermost one ends. The graveyard goes
    // first, since component destructors may run world code.
    if (--m_World->m_DispatchDepth == 0)
    {
        m_World->FreeGraveyard();
        m_World->CompactWalk();
    }
}

World::World() : m_Sequences(std::make_unique<SequenceRunner>(this)) {}

World::~World()
{
    // Objects go before the sequence runner: hooks and SyncComponent call into m_Sequences, so it
    // has to outlive them.
    Clear();
    m_Sequences->StopAll();
    FreeGraveyard();
    m_Sequences.reset();
    if (s_Current == this)
    {
        s_Current = nullptr;
    }
}

World* World::Current()
{
    return s_Current;
}
void World::SetCurrent(World* world)
{
    s_Current = world;
}

void World::ReportHookException(Component* component, const char* hook, const char* what)
{
    const SceneObject* object = component != nullptr ? component->GetSceneObject() : nullptr;
    Log::Write(LogLevel::Error, std::string("Exception in ") + hook + " of '" +
                                    (object != nullptr ? object->name() : std::string()) + "': " + what);
}

// A bad parent is logged and replaced by none, so the caller still gets an object. The transform
// is registered and linked into the tree before SyncComponent, because whether Awake may run
// depends on the parents' activity.
SceneObject* World::CreateObject(std::string name, Transform* parent)
{
    if (parent != nullptr &&
        (parent->GetSceneObject()->GetWorld() != this || parent->GetSceneObject()->m_Detached))
    {
        Log::Write(LogLevel::Error,
                   "Can not create '" + name +
                       "' under a parent of another world or a destroyed one; it is made a root.");
        parent = nullptr;
    }
    std::unique_ptr<SceneObject> made(new SceneObject(this, std::move(name)));
    SceneObject* object = made.get();
    // MoveToGraveyard uses this index to take the object out of m_Objects without a search.
    object->m_WorldIndex = m_Objects.size();
    m_Objects.push_back(std::move(made));

    std::unique_ptr<Transform> transform;
    {
        SceneObject::ConstructionScope scope(object);
        transform = std::make_unique<Transform>();
    }
    Transform* t = transform.get();
    object->m_Transform = t;
    object->m_Components.push_back(std::move(transform));
    RegisterComponent(t);
    t->m_Parent = parent;
    SiblingsOf(t).push_back(t);
    if (parent != nullptr)
    {
        parent->TouchTree();
    }
    SyncComponent(t);
    return object;
}

// The slot is a position in m_Walk and changes when the walk is compacted; the order number stays
// for good and is what the hook lists are sorted by.
void World::RegisterComponent(Component* component)
{
    component->m_WalkSlot = m_Walk.size();
    component->m_WalkOrder = m_NextWalkOrder++;
    m_Walk.push_back(component);
}

// With orders 2, 5, 9 in the list, 5 and 6 both give place 2. The component that had the order
// need not be there any more, which lets a walk resume after a hook removed it.
size_t World::PlaceAfter(const std::vector<Component*>& list, uint64_t order)
{
    return static_cast<size_t>(std::upper_bound(list.begin(), list.end(), order,
                                                [](uint64_t o, const Component* c)
                                                { return o < c->m_WalkOrder; }) -
                               list.begin());
}

// An older component that is enabled again goes back to its old place: 5 into 2, 9 lands between
// them.
void World::InsertInOrder(std::vector<Component*>& list, Component* component)
{
    // Mostly a new component, which goes last.
    if (list.empty() || list.back()->m_WalkOrder < component->m_WalkOrder)
    {
        list.push_back(component);
        return;
    }
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(PlaceAfter(list, component->m_WalkOrder)),
                component);
}

void World::EraseInOrder(std::vector<Component*>& list, Component* component)
{
    // If the component is listed, it sits right before the place after its order; otherwise
    // nothing is erased.
    const size_t place = PlaceAfter(list, component->m_WalkOrder);
    if (place > 0 && list[place - 1] == component)
    {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(place - 1));
    }
}

// Transforms get the flag but stay out of the hook lists. A live component that has not started is
// in the start list and may be in the update lists too, where WalkLive passes over it until Start
// has run.
void World::SetLive(Component* c, bool live)
{
    c->m_Live = live;
    if (c->m_IsTransform)
    {
        return;
    }
    const bool inStart = live && !c->m_Started;
    SyncHookList(m_UpdateList, &Component::m_InUpdateList, live && !c->m_NoUpdate, c);
    SyncHookList(m_LateList, &Component::m_InLateList, live && !c->m_NoLateUpdate, c);
    if (c->m_InStartList != inStart)
    {
        c->m_InStartList = inStart;
        inStart ? InsertInOrder(m_StartList, c) : EraseInOrder(m_StartList, c);
        ++m_ListsVersion;
    }
}

// The flag mirrors membership in the list, so an unchanged state costs one comparison and no
// search. The version rises only on a real change, which tells a running walk that its index may
// be stale.
void World::SyncHookList(std::vector<Component*>& list, bool Component::*listed, bool wanted, Component* c)
{
    if (c->*listed != wanted)
    {
        c->*listed = wanted;
        wanted ? InsertInOrder(list, c) : EraseInOrder(list, c);
        ++m_ListsVersion;
    }
}

// The answer follows the current m_Parent, so code that moves a transform asks once before
// changing it and once after.
std::vector<Transform*>& World::SiblingsOf(Transform* transform)
{
    return transform->m_Parent != nullptr ? transform->m_Parent->m_Children : m_Roots;
}

SceneObject* World::GetRoot(int32_t index) const
{
    if (index < 0 || index >= RootCount())
    {
        return nullptr;
    }
    return m_Roots[static_cast<size_t>(index)]->GetSceneObject();
}

// One leading slash is dropped, so "/A/B" and "A/B" are the same. A trailing slash or an empty
// name finds nothing. When several roots share the name, a miss or an inactive match under one
// moves on to the next.
SceneObject* World::Find(std::string_view path) const
{
    if (!path.empty() && path.front() == '/')
    {
        path.remove_prefix(1);
    }
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (first.empty() || (slash != std::string_view::npos && rest.empty()))
    {
        return nullptr;
    }
    for (Transform* root : m_Roots)
    {
        if (root->GetSceneObject()->name() != first)
        {
            continue;
        }
        Transform* found = rest.empty() ? root : root->Find(rest);
        if (found != nullptr && found->GetSceneObject()->ActiveInHierarchy())
        {
            return found->GetSceneObject();
        }
    }
    return nullptr;
}

// Safe to call repeatedly: with nothing changed no hook runs. Awake comes once, the first time the
// object is active, even if the component is disabled. Sequences are stopped here when the object
// is inactive; disabling just the component leaves them running.
void World::SyncComponent(Component* c)
{
    if (c->m_Destroyed)
    {
        return;
    }
    SceneObject* object = c->m_SceneObject;
    DispatchScope scope(this);
    if (!object->ActiveInHierarchy())
    {
        m_Sequences->StopAll(c);
        if (c->m_Live)
        {
            SetLive(c, false);
            Invoke(c, "OnDisable", [c] { c->OnDisable(); });
        }
        return;
    }
    if (!c->m_Awoken)
    {
        // Set before the call, so a sync started from inside Awake does not run it again. The
        // m_Live changes below come before their hooks for the same reason.
        c->m_Awoken = true;
        Invoke(c, "Awake", [c] { c->Awake(); });
        if (c->m_Destroyed)
        {
            return;
        }
    }
    // Activity is asked again because Awake may have switched the object or the component off.
    const bool wanted = c->m_Enabled && object->ActiveInHierarchy();
    if (wanted && !c->m_Live)
    {
        SetLive(c, true);
        Invoke(c, "OnEnable", [c] { c->OnEnable(); });
    }
    else if (!wanted && c->m_Live)
    {
        SetLive(c, false);
        Invoke(c, "OnDisable", [c] { c->OnDisable(); });
    }
}

// Appends to out without clearing it, since Destroy adds to a list already in use. Parents come
// before their children, an order FreeGraveyard depends on.
void World::CollectSubtree(SceneObject* root, std::vector<SceneObject*>& out) const
{
    // Depth first, in sibling order.
    out.push_back(root);
    for (Transform* child : root->m_Transform->m_Children)
    {
        CollectSubtree(child->GetSceneObject(), out);
    }
}

// The objects are collected before any hook runs, because hooks may change the child lists that
// CollectSubtree walks. An object added by a hook is not part of this pass.
void World::SyncSubtree(SceneObject* root)
{
    DispatchScope scope(this);
    ScratchObjects scratch(m_Scratch);
    std::vector<SceneObject*>& objects = scratch.List();
    CollectSubtree(root, objects);
    for (SceneObject* object : objects)
    {
        // By index, with the size read each time, because a hook may add components and move the
        // vector's storage.
        for (size_t i = 0; i < object->m_Components.size(); ++i)
        {
            SyncComponent(object->m_Components[i].get());
        }
    }
}

void World::KillSubtree(SceneObject* root)
{
    DispatchScope scope(this);
    ScratchObjects scratch(m_Scratch);
    std::vector<SceneObject*>& objects = scratch.List();
    // OnDisable/OnDestroy may add children or components; go again until nothing new turns up.
    for (int round = 0; round < 16; ++round)
    {
        objects.clear();
        CollectSubtree(root, objects);
        bool any = false;
        for (SceneObject* object : objects)
        {
            // The whole subtree is marked before any hook runs, so a hook that calls Destroy on
            // one of these objects returns at once.
            object->m_Destroying = true;
        }
        for (SceneObject* object : objects)
        {
            for (size_t i = 0; i < object->m_Components.size(); ++i)
            {
                // A pass of its own, so OnDisable has run across the subtree before the first
                // OnDestroy of the round.
                SyncComponent(object->m_Components[i].get());
            }
        }
        for (SceneObject* object : objects)
        {
            for (size_t i = 0; i < object->m_Components.size(); ++i)
            {
                Component* c = object->m_Components[i].get();
                if (c->m_Destroyed)
                {
                    continue;
                }
                any = true;
                // Marked before the hook, so neither a nested call nor the next round runs
                // OnDestroy twice. A component that never had Awake gets no OnDestroy.
                c->m_Destroyed = true;
                m_Sequences->StopAll(c);
                if (c->m_Awoken)
                {
                    Invoke(c, "OnDestroy", [c] { c->OnDestroy(); });
                }
            }
        }
        if (!any)
        {
            break;
        }
    }
}

void World::Destroy(SceneObject* object)
{
    if (object == nullptr || object->m_Destroying || object->m_Detached)
    {
        return;
    }
    World* world = object->m_World;
    DispatchScope scope(world);
    world->KillSubtree(object);
    // Collected after the hooks, so children they added are included. Destroying a child and then
    // its parent puts the child in the list twice; FlushDestroyed removes duplicates.
    world->CollectSubtree(object, world->m_PendingDestroy);
}

void World::DestroyImmediate(SceneObject* object)
{
    // An object already marked by Destroy is accepted here, as FlushDestroyed finishes those
    // through this method; their destroyed components get no second round of hooks.
    if (object == nullptr || object->m_Detached)
    {
        return;
    }
    World* world = object->m_World;
    DispatchScope scope(world);
    world->KillSubtree(object);
    ScratchObjects scratch(world->m_Scratch);
    std::vector<SceneObject*>& objects = scratch.List();
    world->CollectSubtree(object, objects);
    // Pointers to these objects must leave the pending list now, or FlushDestroyed would later
    // follow them into freed memory.
    if (!world->m_PendingDestroy.empty())
    {
        const std::unordered_set<SceneObject*> gone(objects.begin(), objects.end());
        std::erase_if(world->m_PendingDestroy, [&gone](SceneObject* o) { return gone.contains(o); });
    }
    // Only the top is unlinked; the objects below keep their links to each other and go to the
    // graveyard together.
    world->Detach(object);
    for (SceneObject* o : objects)
    {
        world->MoveToGraveyard(o);
    }
}

void World::Detach(SceneObject* object)
{
    Transform* t = object->m_Transform;
    auto& siblings = SiblingsOf(t);
    if (const auto it = std::find(siblings.begin(), siblings.end(), t); it != siblings.end())
    {
        siblings.erase(it);
    }
    // The ancestors are told while the link still exists.
    if (t->m_Parent != nullptr)
    {
        t->m_Parent->TouchTree();
    }
    t->m_Parent = nullptr;
}

void World::MoveToGraveyard(SceneObject* object)
{
    object->m_Detached = true;
    for (const auto& c : object->m_Components)
    {
        if (c->m_Live)
        {
            // Takes the component out of the hook lists without calling OnDisable.
            SetLive(c.get(), false);
        }
        if (c->m_WalkSlot < m_Walk.size() && m_Walk[c->m_WalkSlot] == c.get())
        {
            // Nulled instead of erased, so that a broadcast walking m_Walk by index keeps its
            // place.
            m_Walk[c->m_WalkSlot] = nullptr;
            m_WalkHasHoles = true;
        }
    }
    const size_t index = object->m_WorldIndex;
    std::unique_ptr<SceneObject> owned = std::move(m_Objects[index]);
    // The last object fills the gap: removing A from A, B, C leaves C, B, with C's index set to 0.
    // The order of m_Objects therefore means nothing.
    if (index + 1 != m_Objects.size())
    {
        m_Objects[index] = std::move(m_Objects.back());
        m_Objects[index]->m_WorldIndex = index;
    }
    m_Objects.pop_back();
    m_Graveyard.push_back(std::move(owned));
}

void World::FreeGraveyard()
{
    // A destructor that opens and closes a scope gets here again; it returns, and the loop below
    // picks up what it added.
    if (m_Freeing)
    {
        return;
    }
    m_Freeing = true;
    while (!m_Graveyard.empty())
    {
        // Destructors of components may run world code; they see a consistent, emptied graveyard.
        std::vector<std::unique_ptr<SceneObject>> dead = std::move(m_Graveyard);
        m_Graveyard.clear();
        // Children before their parents.
        while (!dead.empty())
        {
            // Objects were added parents first, so taking them from the back frees the children
            // first.
            dead.pop_back();
        }
    }
    m_Freeing = false;
}

void World::CompactWalk()
{
    // Moving entries while a scope is open would shift them under a walk that holds an index.
    if (!m_WalkHasHoles || m_DispatchDepth > 0)
    {
        return;
    }
    size_t out = 0;
    for (Component* c : m_Walk)
    {
        if (c == nullptr)
        {
            continue;
        }
        c->m_WalkSlot = out;
        // The write position never passes the read position, so a, null, b becomes a, b in place,
        // with b's slot going from 2 to 1.
        m_Walk[out++] = c;
    }
    m_Walk.resize(out);
    m_WalkHasHoles = false;
}

void World::Clear()
{
    {
        DispatchScope scope(this);
        // Objects made by OnDestroy hooks are cleared too, within reason.
        for (int round = 0; round < 16 && !m_Roots.empty(); ++round)
        {
            // A copy, because DestroyImmediate erases from m_Roots. A root that a hook already
            // destroyed is still allocated inside the scope and is skipped as detached.
            const std::vector<Transform*> roots = m_Roots;
            for (Transform* root : roots)
            {
                DestroyImmediate(root->GetSceneObject());
            }
        }
        m_PendingDestroy.clear();
    }
    m_Sequences->StopAll();
}

// Calls one hook on the started components of a list, up to the order given by limit. If the flag
// that none points to is set after the call, the component leaves the list, and SetLive will not
// put it back while the flag stays set.
template <class F>
void World::WalkLive(std::vector<Component*>& list, bool Component::*listed, bool Component::*none,
                     uint64_t limit, const char* hook, F&& call)
{
    for (size_t i = 0; i < list.size();)
    {
        Component* c = list[i];
        // The list is sorted by order, so everything after this one is too new as well.
        if (c->m_WalkOrder >= limit)
        {
            break;
        }
        if (!c->m_Started)
        {
            ++i;
            continue;
        }
        const uint64_t version = m_ListsVersion;
        const uint64_t order = c->m_WalkOrder;
        Invoke(c, hook, [c, &call] { call(c); });
        // The caller holds a dispatch scope, so c is still there even if the hook destroyed it.
        if (c->*none)
        {
            SyncHookList(list, listed, false, c);
        }
        // With orders 3, 5, 8 and the walk at 5, a hook that disables 3 leaves 5, 8; searching for
        // 5 gives index 1, which is 8. Plain i + 1 would be 2 and skip it.
        i = version == m_ListsVersion ? i + 1 : PlaceAfter(list, order);
    }
}

void World::RunUpdate()
{
    DispatchScope scope(this);
    // Components made during the walks wait for the next frame.
    const uint64_t limit = m_NextWalkOrder;
    for (size_t i = 0; i < m_StartList.size();)
    {
        Component* c = m_StartList[i];
        if (c->m_WalkOrder >= limit)
        {
            break;
        }
        const uint64_t order = c->m_WalkOrder;
        // Start runs once: the component is flagged and off the list before the call, whatever the
        // hook does or throws.
        c->m_Started = true;
        c->m_InStartList = false;
        m_StartList.erase(m_StartList.begin() + static_cast<std::ptrdiff_t>(i));
        ++m_ListsVersion;
        Invoke(c, "Start", [c] { c->Start(); });
        // If the Start of order 5 enables an unstarted component of order 3, the walk resumes
        // behind it, and its Start and first Update wait for the next frame.
        i = PlaceAfter(m_StartList, order);
    }
    WalkLive(m_UpdateList, &Component::m_InUpdateList, &Component::m_NoUpdate, limit, "Update",
             [](Component* c) { c->Update(); });
}

void World::RunSequences()
{
    m_Sequences->Step();
}

void World::RunLateUpdate()
{
    DispatchScope scope(this);
    // The limit is read before the walk begins, so components made by LateUpdate hooks are left
    // out. Those made since RunUpdate's start walk are passed over until they have had Start.
    WalkLive(m_LateList, &Component::m_InLateList, &Component::m_NoLateUpdate, m_NextWalkOrder, "LateUpdate",
             [](Component* c) { c->LateUpdate(); });
}

void World::RunEndOfFrame()
{
    m_Sequences->EndOfFrameStep();
}

void World::FlushDestroyed()
{
    if (m_DispatchDepth > 0)
    {
        return;
    }
    // Hooks run by one round may call Destroy again; further rounds take those, up to 16.
    for (int round = 0; round < 16 && !m_PendingDestroy.empty(); ++round)
    {
        std::vector<SceneObject*> pending = std::move(m_PendingDestroy);
        m_PendingDestroy.clear();
        // Sorting by address only serves to bring duplicates together; it gives no meaningful
        // order of destruction.
        std::sort(pending.begin(), pending.end());
        pending.erase(std::unique(pending.begin(), pending.end()), pending.end());
        // Free from the topmost dying objects; their subtrees (whatever they hold now) go with them.
        std::vector<SceneObject*> tops;
        for (SceneObject* o : pending)
        {
            // If A and its child B are both pending, B finds A dying above it and is left to A. If
            // B was moved under a living object meanwhile, it becomes a top of its own.
            bool underDying = false;
            for (Transform* p = o->m_Transform->m_Parent; p != nullptr && !underDying; p = p->m_Parent)
            {
                underDying = p->GetSceneObject()->m_Destroying;
            }
            if (!underDying)
            {
                tops.push_back(o);
            }
        }
        // Keeps every entry of tops allocated through the loop, even if destroying one takes
        // another with it; that one is then skipped as detached.
        DispatchScope scope(this);
        for (SceneObject* top : tops)
        {
            DestroyImmediate(top);
        }
    }
    FreeGraveyard();
    CompactWalk();
}

void World::BroadcastApplicationFocus(bool hasFocus)
{
    DispatchScope scope(this);
    // The count is fixed up front, so components added by the hooks are not visited. The scope
    // holds off compaction, so i stays right, and components freed from the walk show up as null.
    const size_t count = m_Walk.size();
    for (size_t i = 0; i < count; ++i)
    {
        Component* c = m_Walk[i];
        // Enabled is not asked for: a disabled component on an active object hears this too, once
        // it has had Awake.
        if (c != nullptr && !c->m_Destroyed && c->m_Awoken && !c->m_IsTransform &&
            c->m_SceneObject->ActiveInHierarchy())
        {
            Invoke(c, "OnApplicationFocus", [c, hasFocus] { c->OnApplicationFocus(hasFocus); });
        }
    }
}

void World::BroadcastApplicationPause(bool paused)
{
    DispatchScope scope(this);
    const size_t count = m_Walk.size();
    for (size_t i = 0; i < count; ++i)
    {
        Component* c = m_Walk[i];
        if (c != nullptr && !c->m_Destroyed && c->m_Awoken && !c->m_IsTransform &&
            c->m_SceneObject->ActiveInHierarchy())
        {
            Invoke(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
        }
    }
}

void World::BroadcastApplicationQuit()
{
    DispatchScope scope(this);
    const size_t count = m_Walk.size();
    for (size_t i = 0; i < count; ++i)
    {
        Component* c = m_Walk[i];
        // Neither Awake nor an active object is required here, so a component that never ran may
        // get this as its first hook.
        if (c != nullptr && !c->m_Destroyed && !c->m_IsTransform)
        {
            Invoke(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
        }
    }
}

} // namespace engine
