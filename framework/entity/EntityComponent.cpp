/*
 * Shows, updates, attaches and hides entities, reusing hidden instances from a pool in each group.
 * ShowEntity only queues a request in m_Loading; once a pooled instance or a loaded template is at
 * hand, FinishShow takes or builds the entity, lists it in its group and in m_Shown, and runs its
 * hooks. HideEntity undoes this and pools or destroys the instance. Hooks may call back into the
 * service, so loops walk copies and look entities up again by id. Anchors and ForgetEntity drop
 * pointers to objects the world destroys, and Shutdown cuts the links the other way.
 */
#include "framework/entity/EntityComponent.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/core/Log.h"
#include "framework/core/PendingLoads.h"
#include "framework/core/ReferencePool.h"
#include "framework/entity/EntityEventArgs.h"
#include "framework/event/EventComponent.h"
#include "framework/resource/EngineAssetLoaders.h"
#include "framework/resource/ResourceComponent.h"

#include <algorithm>
#include <exception>

namespace framework
{

// Sits on the objects the service made so that it hears when the world destroys them.
class EntityComponent::Anchor : public engine::Component
{
public:
    // Set to null by Shutdown, after which the destruction of the object is no longer reported.
    EntityComponent* Owner = nullptr;

protected:
    void OnDestroy() override
    {
        if (Owner != nullptr)
        {
            Owner->OnObjectDestroyed(this);
        }
    }
};

namespace
{
// Gives the acquired arguments to the event service, or straight back to the pool when there is no
// service to take them.
template <class T> void FireEvent(const void* sender, T* args)
{
    EventComponent* events = FrameworkEntry::GetComponent<EventComponent>();
    if (events == nullptr)
    {
        ReferencePool::Release(args);
        return;
    }
    events->Fire(sender, args);
}

// A fault in one entity's hook is logged and must not stop the service or the other entities.
template <class F> void Guard(const EntityLogic& entity, const char* hook, F&& call)
{
    // Only what derives from std::exception is caught here. The rest of the failed hook is
    // skipped, but the caller goes on as if it had returned.
    try
    {
        call();
    }
    catch (const std::exception& e)
    {
        Log::Error("Entity '{0}' (id {1}) failed in {2}: {3}", entity.EntityAssetName(), entity.Id(), hook,
                   e.what());
    }
}

// Removes each match and keeps the order of the others, which the pool (newest last) and the
// update order depend on. A value that is not there changes nothing.
template <class V> void EraseValue(std::vector<V>& values, const V& value)
{
    values.erase(std::remove(values.begin(), values.end(), value), values.end());
}
} // namespace

EntityComponent::EntityComponent() = default;

EntityComponent::~EntityComponent()
{
    // The scene objects can live longer than this service, so the links back to it must be cut
    // even if nobody called Shutdown.
    Shutdown();
}

void EntityComponent::SetInstanceRoot(engine::Transform* root)
{
    // Only later groups are placed under the new root; groups already made stay where they are.
    // With null, EnsureInstanceRoot makes a root of its own at the next need.
    m_InstanceRoot = root;
}

engine::Transform* EntityComponent::EnsureInstanceRoot()
{
    if (m_InstanceRoot != nullptr)
    {
        return m_InstanceRoot;
    }
    engine::World* world = engine::World::Current();
    if (world == nullptr)
    {
        Log::Error("There is no world to hold the entities.");
        return nullptr;
    }
    engine::SceneObject* root = world->CreateObject("Entity Instances");
    Anchor* anchor = root->AddComponent<Anchor>();
    // The anchor reports the end of the root object, so that m_InstanceRoot is reset and a later
    // call makes a new root instead of using a dead one.
    anchor->Owner = this;
    m_Anchors.push_back(anchor);
    m_InstanceRoot = root->GetTransform();
    return m_InstanceRoot;
}

bool EntityComponent::AddEntityGroup(const std::string& entityGroupName, int instanceCapacity)
{
    if (entityGroupName.empty())
    {
        Log::Warning("Entity group name is invalid.");
        return false;
    }
    // Zero is allowed and means that nothing is pooled: each hidden instance is destroyed.
    if (instanceCapacity < 0)
    {
        Log::Warning("Entity group '{0}' can not keep {1} instances.", entityGroupName, instanceCapacity);
        return false;
    }
    if (HasEntityGroup(entityGroupName))
    {
        Log::Warning("Entity group '{0}' is already exist.", entityGroupName);
        return false;
    }
    // Stays null when there is no world. The group is still added, but FinishShow fails its shows
    // because they have no object to hang under.
    engine::SceneObject* object = nullptr;
    if (engine::Transform* root = EnsureInstanceRoot())
    {
        object = root->GetSceneObject()->GetWorld()->CreateObject("Entity Group - " + entityGroupName, root);
        Anchor* anchor = object->AddComponent<Anchor>();
        anchor->Owner = this;
        m_Anchors.push_back(anchor);
    }
    // Groups are held by unique_ptr so that the EntityGroup pointers kept by entities and callers
    // stay valid when m_Groups grows.
    m_Groups.push_back(std::make_unique<EntityGroup>(entityGroupName, instanceCapacity, object));
    return true;
}

bool EntityComponent::HasEntityGroup(const std::string& entityGroupName) const
{
    return GetEntityGroup(entityGroupName) != nullptr;
}

EntityGroup* EntityComponent::GetEntityGroup(const std::string& entityGroupName) const
{
    for (const auto& group : m_Groups)
    {
        if (group->Name() == entityGroupName)
        {
            return group.get();
        }
    }
    return nullptr;
}

std::vector<EntityGroup*> EntityComponent::GetAllEntityGroups() const
{
    std::vector<EntityGroup*> groups;
    for (const auto& group : m_Groups)
    {
        groups.push_back(group.get());
    }
    return groups;
}

// Checks and queues a show. True means only that the request was accepted; the outcome comes later
// as a success or failure event. False means that nothing was queued and no event follows.
bool EntityComponent::ShowEntity(int entityId, const EntityLogicType& logicType,
                                 const std::string& entityAssetName, const std::string& entityGroupName,
                                 int priority, std::any userData)
{
    if (entityAssetName.empty())
    {
        Log::Warning("Entity asset name is invalid.");
        return false;
    }
    if (!logicType.Make)
    {
        Log::Warning("Entity logic type of '{0}' is invalid.", entityAssetName);
        return false;
    }
    EntityGroup* group = GetEntityGroup(entityGroupName);
    if (group == nullptr)
    {
        Log::Warning("Entity group '{0}' is not exist.", entityGroupName);
        return false;
    }
    // Together with the loading check below, this keeps an id unique across shown and waiting
    // entities, since all later lookups go by id alone.
    if (HasEntity(entityId))
    {
        Log::Warning("Entity id '{0}' is already exist.", entityId);
        return false;
    }
    if (IsLoadingEntity(entityId))
    {
        Log::Warning("Entity '{0}' is already being loaded.", entityId);
        return false;
    }

    LoadingEntity loading;
    loading.EntityId = entityId;
    loading.LogicType = logicType;
    loading.AssetName = entityAssetName;
    loading.GroupName = entityGroupName;
    loading.UserData = std::move(userData);
    loading.RequestedFrame = FrameworkEntry::FrameCount();

    // This only looks and reserves nothing. With one matching instance in the pool, two shows in a
    // row are both marked ready; the first takes the instance, and FinishShow sends the second off
    // to load the template.
    const bool pooled =
        std::any_of(group->m_Pool.begin(), group->m_Pool.end(),
                    [&](EntityLogic* e)
                    { return e->EntityAssetName() == entityAssetName && typeid(*e) == logicType.Type; });
    loading.Ready = pooled;
    // The entry must be in the list before RequestTemplate runs, which finds it by id and may be
    // answered within the call.
    m_Loading.push_back(std::move(loading));
    if (!pooled)
    {
        RequestTemplate(entityId, priority);
    }
    return true;
}

// Starts loading the template of a queued show. An entry with this id must be in m_Loading, as the
// pointer found is used unchecked.
void EntityComponent::RequestTemplate(int entityId, int priority)
{
    LoadingEntity* loading = FindLoading(entityId);
    ResourceComponent* resource = FrameworkEntry::GetComponent<ResourceComponent>();
    if (resource == nullptr)
    {
        // Marked ready with an error instead of failing here, so the failure event comes from
        // Update, after ShowEntity has returned.
        loading->Ready = true;
        loading->Error = "there is no resource service to load it";
        return;
    }
    // Copied because an answer inside LoadAsset can change m_Loading, and loading points into it.
    // For the same reason the callbacks hold the id and not the entry.
    const std::string assetName = loading->AssetName;
    // A cached template answers inside this call; the show still waits for the next update.
    resource->LoadAsset(assetName, priority,
                        LoadAssetCallbacks(
                            [this, entityId](const std::string& name, std::shared_ptr<const Asset> asset,
                                             float duration, const std::any&)
                            {
                                // Null when the asset is of another kind, which counts as a failed
                                // load.
                                auto source = AssetAs<engine::Template>(asset);
                                if (source == nullptr)
                                {
                                    OnTemplateFailed(entityId, "'" + name + "' is not a template");
                                }
                                else
                                {
                                    OnTemplateLoaded(entityId, std::move(source), duration);
                                }
                            },
                            [this, entityId](const std::string&, LoadResourceStatus,
                                             const std::string& errorMessage, const std::any&)
                            { OnTemplateFailed(entityId, errorMessage); }));
}

EntityComponent::LoadingEntity* EntityComponent::FindLoading(int entityId)
{
    return FindPending(m_Loading, &LoadingEntity::EntityId, entityId);
}

const EntityComponent::LoadingEntity* EntityComponent::FindLoading(int entityId) const
{
    return FindPending(m_Loading, &LoadingEntity::EntityId, entityId);
}

void EntityComponent::OnTemplateLoaded(int entityId, std::shared_ptr<const engine::Template> source,
                                       float duration)
{
    // A request hidden while loading is gone from the list and hears nothing.
    if (auto ready =
            TakeAnswered(m_Loading, &LoadingEntity::EntityId, entityId, std::move(source), duration, nullptr))
    {
        FinishShow(std::move(*ready));
    }
}

void EntityComponent::OnTemplateFailed(int entityId, const std::string& message)
{
    // As with a loaded template, an empty result means there is nothing to finish now, so no
    // failure is reported from here.
    if (auto failed = TakeAnswered(m_Loading, &LoadingEntity::EntityId, entityId, nullptr, 0.0f, &message))
    {
        Fail(*failed, message);
    }
}

// Ends a show that did not succeed with one warning and one failure event. The request is already
// out of m_Loading, so its id is free to be shown again.
void EntityComponent::Fail(const LoadingEntity& loading, const std::string& message)
{
    Log::Warning(
        "Show entity failure, entity id '{0}', asset name '{1}', entity group name '{2}', error message "
        "'{3}'.",
        loading.EntityId, loading.AssetName, loading.GroupName, message);
    auto* args = ReferencePool::Acquire<ShowEntityFailureEventArgs>();
    args->EntityId = loading.EntityId;
    args->EntityAssetName = loading.AssetName;
    args->EntityGroupName = loading.GroupName;
    args->ErrorMessage = message;
    args->UserData = loading.UserData;
    FireEvent(this, args);
}

EntityLogic* EntityComponent::TakePooled(EntityGroup& group, const std::string& assetName,
                                         std::type_index type)
{
    // The most recently hidden instance first.
    for (auto it = group.m_Pool.rbegin(); it != group.m_Pool.rend(); ++it)
    {
        EntityLogic* entity = *it;
        // Both must match: the same asset may be shown with different logic types, and an instance
        // keeps the logic it was made with. The typeid of the object gives its actual class, not
        // EntityLogic.
        if (entity->EntityAssetName() == assetName && std::type_index(typeid(*entity)) == type)
        {
            // Turns the reverse iterator into a forward one for the same element. In a pool of a,
            // b, c with it at c, it.base() is the end, while std::next(it).base() is c.
            group.m_Pool.erase(std::next(it).base());
            return entity;
        }
    }
    return nullptr;
}

// Turns a request into a shown entity. It is taken by value, being already out of m_Loading, so
// hooks that start or cancel other shows can not touch it.
void EntityComponent::FinishShow(LoadingEntity loading)
{
    EntityGroup* group = GetEntityGroup(loading.GroupName);
    // The world may have destroyed the group's object since the request was made;
    // OnObjectDestroyed then left null here.
    if (group == nullptr || group->GroupObject() == nullptr)
    {
        Fail(loading, "the entity group '" + loading.GroupName + "' has no object to hold its entities");
        return;
    }

    bool isNewInstance = false;
    EntityLogic* entity = TakePooled(*group, loading.AssetName, loading.LogicType.Type);
    if (entity == nullptr)
    {
        if (loading.Template == nullptr)
        {
            // The pooled instance was taken by an earlier show of this update: load the template.
            loading.Ready = false;
            // Dated one frame back so that it does not count as a request of the current frame.
            loading.RequestedFrame = FrameworkEntry::FrameCount() - 1;
            const int entityId = loading.EntityId;
            m_Loading.push_back(std::move(loading));
            // The entry does not keep the caller's priority, so this second try loads with 0.
            RequestTemplate(entityId, 0);
            return;
        }
        engine::SceneObject* object =
            engine::Instantiate(*loading.Template, group->GroupObject()->GetTransform());
        if (object == nullptr)
        {
            Fail(loading, "the template could not be instantiated");
            return;
        }
        entity = loading.LogicType.Make(*object);
        if (entity == nullptr)
        {
            // Without its logic the new object would belong to nobody and stay in the scene, so it
            // is removed before the failure is reported.
            engine::World::Destroy(object);
            Fail(loading, "the entity logic could not be made");
            return;
        }
        // Needed for new instances only; a pooled one still has its owner from the first show.
        entity->m_Owner = this;
        isNewInstance = true;
    }

    // Set before any hook runs, so that OnInit and the error text in Guard see the new id and
    // asset name and not those of an earlier show.
    entity->m_Id = loading.EntityId;
    entity->m_EntityAssetName = loading.AssetName;
    entity->m_EntityGroup = group;
    // OnInit runs once in the life of an instance, when it is made; OnShow runs at each show, also
    // for one from the pool.
    if (isNewInstance)
    {
        Guard(*entity, "OnInit", [&] { entity->OnInit(loading.UserData); });
    }
    // Listed before OnShow, so the hook can already find its own entity by id, attach it or hide
    // it.
    group->m_Entities.push_back(entity);
    SetShown(loading.EntityId, entity);
    Guard(*entity, "OnShow", [&] { entity->OnShow(loading.UserData); });

    auto* args = ReferencePool::Acquire<ShowEntitySuccessEventArgs>();
    args->Entity = entity;
    args->Duration = loading.Duration;
    // The show is done with its data: handed on, not copied.
    args->UserData = std::move(loading.UserData);
    // Sent after OnShow, and also when that hook threw, since Guard swallows the exception and the
    // entity stays shown.
    FireEvent(this, args);
}

// Finishes the waiting shows first and then updates the entities, so one shown by the loop above
// gets its first OnUpdate in this same call.
void EntityComponent::Update(float elapseSeconds, float realElapseSeconds)
{
    // Shows that were ready before this update; each may start or end others, so take them one by one.
    while (std::optional<LoadingEntity> due = TakeDue(m_Loading))
    {
        if (!due->Error.empty())
        {
            Fail(*due, due->Error);
        }
        else
        {
            FinishShow(std::move(*due));
        }
    }

    // An entity hidden by another's update this frame is skipped. The buffer is taken while in use, so
    // an update run from within an update gets its own.
    std::vector<int> ids = std::move(m_UpdateIds);
    ids.clear();
    // Ids are collected first because hooks may change the group lists. An entity shown during the
    // second loop is not in the buffer and waits for the next update.
    for (const auto& group : m_Groups)
    {
        for (EntityLogic* entity : group->m_Entities)
        {
            ids.push_back(entity->Id());
        }
    }
    for (int id : ids)
    {
        // Looked up again for each id: an entity hidden or destroyed by an earlier hook gives null
        // here, where a stored pointer would be stale.
        EntityLogic* entity = GetEntity(id);
        if (entity != nullptr && entity->Available())
        {
            Guard(*entity, "OnUpdate", [&] { entity->OnUpdate(elapseSeconds, realElapseSeconds); });
        }
    }
    m_UpdateIds = std::move(ids);
}

std::vector<std::pair<int, EntityLogic*>>::const_iterator EntityComponent::FindShown(int entityId) const
{
    // Binary search, which relies on m_Shown being sorted by id. With ids 2, 5, 9 a search for 6
    // stops at 9, does not match and gives the end.
    const auto it = std::lower_bound(m_Shown.begin(), m_Shown.end(), entityId,
                                     [](const auto& shown, int id) { return shown.first < id; });
    return it != m_Shown.end() && it->first == entityId ? it : m_Shown.end();
}

void EntityComponent::SetShown(int entityId, EntityLogic* entity)
{
    // Finds the place that keeps m_Shown sorted: with ids 2 and 9, id 5 goes in before 9. An id
    // already there gets the new pointer, so no id occurs twice.
    const auto it = std::lower_bound(m_Shown.begin(), m_Shown.end(), entityId,
                                     [](const auto& shown, int id) { return shown.first < id; });
    if (it != m_Shown.end() && it->first == entityId)
    {
        it->second = entity;
        return;
    }
    m_Shown.insert(it, {entityId, entity});
}

bool EntityComponent::HasEntity(int entityId) const
{
    return FindShown(entityId) != m_Shown.end();
}

EntityLogic* EntityComponent::GetEntity(int entityId) const
{
    const auto it = FindShown(entityId);
    return it == m_Shown.end() ? nullptr : it->second;
}

// Shown entities only, group by group and in the order they were shown. It is a copy, so the
// caller may hide entities while walking it.
std::vector<EntityLogic*> EntityComponent::GetAllLoadedEntities() const
{
    std::vector<EntityLogic*> entities;
    for (const auto& group : m_Groups)
    {
        entities.insert(entities.end(), group->m_Entities.begin(), group->m_Entities.end());
    }
    return entities;
}

int EntityComponent::EntityCount() const
{
    return static_cast<int>(m_Shown.size());
}

bool EntityComponent::IsLoadingEntity(int entityId) const
{
    return FindLoading(entityId) != nullptr;
}

std::vector<int> EntityComponent::GetAllLoadingEntityIds() const
{
    std::vector<int> ids;
    for (const LoadingEntity& loading : m_Loading)
    {
        ids.push_back(loading.EntityId);
    }
    return ids;
}

bool EntityComponent::HideEntity(int entityId, std::any userData)
{
    // A show still waiting is just cancelled: no hook runs, no event is fired and userData is
    // dropped. A template that arrives later finds no request.
    auto loading = std::find_if(m_Loading.begin(), m_Loading.end(),
                                [entityId](const LoadingEntity& l) { return l.EntityId == entityId; });
    if (loading != m_Loading.end())
    {
        m_Loading.erase(loading);
        return true;
    }
    EntityLogic* entity = GetEntity(entityId);
    if (entity == nullptr)
    {
        Log::Warning("Can not find entity '{0}'.", entityId);
        return false;
    }
    return HideEntity(entity, std::move(userData));
}

// Hides one shown entity in a fixed order: children, own parent link, lists, OnHide, event,
// OnRecycle, then pool or destruction. Each step may run foreign code, so what it needs later is
// looked up again.
bool EntityComponent::HideEntity(EntityLogic* entity, std::any userData)
{
    if (entity == nullptr)
    {
        Log::Warning("Entity is invalid.");
        return false;
    }
    if (std::find(m_Hiding.begin(), m_Hiding.end(), entity) != m_Hiding.end())
    {
        return false; // hidden again from its own hide
    }
    // The pointers are compared because an id can pass to another instance: a pooled entity last
    // shown as 7 must not hide the entity that is 7 now.
    if (GetEntity(entity->Id()) != entity)
    {
        Log::Warning("Entity '{0}' (id {1}) is not shown.", entity->EntityAssetName(), entity->Id());
        return false;
    }
    const int id = entity->Id();
    m_Hiding.push_back(entity);

    // Children go with their parent, before it.
    auto children = m_Children.find(id);
    if (children != m_Children.end())
    {
        // A copy, because each child's hide goes through DetachEntity, which edits this list and
        // erases it when the last child leaves.
        const std::vector<int> childIds = children->second;
        for (int childId : childIds)
        {
            // Hooks of a child hidden earlier in this loop may have hidden this one too.
            if (HasEntity(childId))
            {
                HideEntity(childId, userData);
            }
        }
    }
    // Done while the entity is still in m_Shown; after its removal DetachEntity would find no
    // child and skip the detach hooks. Without a parent this does nothing.
    DetachEntity(id, userData);

    EntityGroup* group = entity->GetEntityGroup();
    EraseValue(group->m_Entities, entity);
    // Searched only now because the hooks above may have changed m_Shown. From here the id counts
    // as free, even inside OnHide.
    if (const auto it = FindShown(id); it != m_Shown.end())
    {
        m_Shown.erase(it);
    }
    Guard(*entity, "OnHide", [&] { entity->OnHide(false, userData); });

    auto* args = ReferencePool::Acquire<HideEntityCompleteEventArgs>();
    args->EntityId = id;
    args->EntityAssetName = entity->EntityAssetName();
    args->Group = group;
    args->UserData = userData;
    FireEvent(this, args);

    EraseValue(m_Hiding, entity);
    // The hide hooks may have destroyed the object.
    if (entity->IsDestroyed() || entity->GetSceneObject()->IsDestroyed())
    {
        return true;
    }
    Guard(*entity, "OnRecycle", [&] { entity->OnRecycle(); });
    // With a capacity of 2, a third hidden instance finds two in the pool, 2 < 2 fails, and it is
    // destroyed.
    if (static_cast<int>(group->m_Pool.size()) < group->InstanceCapacity())
    {
        group->m_Pool.push_back(entity);
    }
    else
    {
        // The entity is in no list of the service by now, so its link back is cut before it goes.
        entity->m_Owner = nullptr;
        engine::World::Destroy(entity->GetSceneObject());
    }
    return true;
}

void EntityComponent::HideAllLoadedEntities(std::any userData)
{
    for (EntityLogic* entity : GetAllLoadedEntities())
    {
        // An earlier hide may have taken this entity along as a child, or its hide may still be
        // running further up the call stack. Skipping both avoids needless warnings.
        if (std::find(m_Hiding.begin(), m_Hiding.end(), entity) == m_Hiding.end() &&
            GetEntity(entity->Id()) == entity)
        {
            HideEntity(entity, userData);
        }
    }
}

void EntityComponent::HideAllLoadingEntities()
{
    // Drops the requests without hooks or events; templates that arrive afterwards find no entry
    // to finish.
    m_Loading.clear();
}

bool EntityComponent::HideAllEntitiesInGroup(const std::string& entityGroupName, std::any userData)
{
    EntityGroup* group = GetEntityGroup(entityGroupName);
    if (group == nullptr)
    {
        return false;
    }
    // Waiting shows of the group are dropped first, so they can not appear after the group was
    // emptied.
    m_Loading.erase(std::remove_if(m_Loading.begin(), m_Loading.end(),
                                   [&](const LoadingEntity& l) { return l.GroupName == entityGroupName; }),
                    m_Loading.end());
    const std::vector<EntityLogic*> entities = group->m_Entities;
    for (EntityLogic* entity : entities)
    {
        // An earlier hide may have taken it along as a child.
        if (std::find(m_Hiding.begin(), m_Hiding.end(), entity) == m_Hiding.end() &&
            GetEntity(entity->Id()) == entity)
        {
            HideEntity(entity, userData);
        }
    }
    return true;
}

// Hangs one shown entity under another. Everything that can fail is checked before the old link is
// touched, so a refused attach leaves the child where it was.
bool EntityComponent::AttachEntity(int childEntityId, int parentEntityId,
                                   const std::string& parentTransformPath, std::any userData)
{
    EntityLogic* child = GetEntity(childEntityId);
    EntityLogic* parent = GetEntity(parentEntityId);
    if (child == nullptr || parent == nullptr)
    {
        Log::Warning("Can not attach entity '{0}' to entity '{1}': {2} is not shown.", childEntityId,
                     parentEntityId, child == nullptr ? childEntityId : parentEntityId);
        return false;
    }
    if (child == parent)
    {
        Log::Warning("Can not attach entity '{0}' to itself.", childEntityId);
        return false;
    }
    engine::Transform* childTransform = child->GetTransform();
    engine::Transform* parentTransform = parent->GetTransform();
    // Refuses a loop: if B hangs under A, attaching A to B would make each the ancestor of the
    // other.
    if (parentTransform->IsChildOf(childTransform))
    {
        Log::Warning("Can not attach entity '{0}' to entity '{1}', which hangs under it.", childEntityId,
                     parentEntityId);
        return false;
    }
    // An empty path means the parent's own transform; otherwise the child hangs under the
    // transform found below it.
    engine::Transform* target = parentTransform;
    if (!parentTransformPath.empty())
    {
        target = parentTransform->Find(parentTransformPath);
        if (target == nullptr)
        {
            Log::Warning("Can not find transform path '{0}' of entity '{1}' to attach entity '{2}'.",
                         parentTransformPath, parentEntityId, childEntityId);
            return false;
        }
    }

    // A child has at most one parent, so the old link goes first, with its detach hooks, before
    // the new one is recorded.
    DetachEntity(childEntityId, userData);
    childTransform->SetParent(target);
    // Both maps describe the same link from its two ends and must change together; they are set
    // before the hooks, which may ask for parent or children.
    m_Parents[childEntityId] = parentEntityId;
    m_Children[parentEntityId].push_back(childEntityId);
    Guard(*child, "OnAttachTo", [&] { child->OnAttachTo(parent, target, userData); });
    Guard(*parent, "OnAttached", [&] { parent->OnAttached(child, target, userData); });
    return true;
}

bool EntityComponent::DetachEntity(int childEntityId, std::any userData)
{
    auto link = m_Parents.find(childEntityId);
    if (link == m_Parents.end())
    {
        return false;
    }
    // Copied before the erase, which makes link invalid.
    const int parentId = link->second;
    m_Parents.erase(link);
    auto children = m_Children.find(parentId);
    if (children != m_Children.end())
    {
        EraseValue(children->second, childEntityId);
        // Dropping the empty list also invalidates references to it, so callers that walk the
        // children while detaching work on a copy.
        if (children->second.empty())
        {
            m_Children.erase(children);
        }
    }
    EntityLogic* child = GetEntity(childEntityId);
    EntityLogic* parent = GetEntity(parentId);
    if (child == nullptr)
    {
        return true;
    }
    // Back under the group's object, so the child no longer moves with its former parent. If that
    // object is gone, the transform stays where it is.
    if (EntityGroup* group = child->GetEntityGroup(); group != nullptr && group->GroupObject() != nullptr)
    {
        child->GetTransform()->SetParent(group->GroupObject()->GetTransform());
    }
    // The parent may be null here when it is no longer shown; the child is still told.
    Guard(*child, "OnDetachFrom", [&] { child->OnDetachFrom(parent, userData); });
    if (parent != nullptr)
    {
        Guard(*parent, "OnDetached", [&] { parent->OnDetached(child, userData); });
    }
    return true;
}

void EntityComponent::DetachChildEntities(int parentEntityId, std::any userData)
{
    auto children = m_Children.find(parentEntityId);
    if (children == m_Children.end())
    {
        return;
    }
    // Copied because DetachEntity removes each child from the list being walked.
    const std::vector<int> childIds = children->second;
    for (int childId : childIds)
    {
        DetachEntity(childId, userData);
    }
}

EntityLogic* EntityComponent::GetParentEntity(int childEntityId) const
{
    auto link = m_Parents.find(childEntityId);
    // Null both for an entity without a parent and for one whose parent is no longer shown.
    return link == m_Parents.end() ? nullptr : GetEntity(link->second);
}

std::vector<EntityLogic*> EntityComponent::GetChildEntities(int parentEntityId) const
{
    std::vector<EntityLogic*> entities;
    auto children = m_Children.find(parentEntityId);
    if (children == m_Children.end())
    {
        return entities;
    }
    for (int childId : children->second)
    {
        if (EntityLogic* child = GetEntity(childId))
        {
            entities.push_back(child);
        }
    }
    return entities;
}

int EntityComponent::PooledInstanceCount() const
{
    int count = 0;
    for (const auto& group : m_Groups)
    {
        count += group->PooledInstanceCount();
    }
    return count;
}

// Removes every trace of an entity without running hooks or firing events. The pointer is only
// compared, not followed, so this also works while the object is being torn down.
void EntityComponent::ForgetEntity(EntityLogic* entity)
{
    for (const auto& group : m_Groups)
    {
        EraseValue(group->m_Entities, entity);
        EraseValue(group->m_Pool, entity);
    }
    EraseValue(m_Hiding, entity);
    for (auto it = m_Shown.begin(); it != m_Shown.end();)
    {
        if (it->second != entity)
        {
            ++it;
            continue;
        }
        const int id = it->first;
        // The erase returns the next valid position, which is why the loop header does not
        // advance.
        it = m_Shown.erase(it);
        // Its children stay shown but hang nowhere now; its parent no longer counts it.
        if (auto children = m_Children.find(id); children != m_Children.end())
        {
            for (int childId : children->second)
            {
                m_Parents.erase(childId);
            }
            m_Children.erase(children);
        }
        if (auto link = m_Parents.find(id); link != m_Parents.end())
        {
            if (auto siblings = m_Children.find(link->second); siblings != m_Children.end())
            {
                EraseValue(siblings->second, id);
            }
            m_Parents.erase(link);
        }
    }
}

void EntityComponent::OnEntityDestroyed(EntityLogic* entity)
{
    ForgetEntity(entity);
}

void EntityComponent::OnObjectDestroyed(Anchor* anchor)
{
    engine::SceneObject* object = anchor->GetSceneObject();
    for (const auto& group : m_Groups)
    {
        // The group stays registered without its object: later shows in it fail with an event, and
        // DetachEntity leaves transforms alone.
        if (group->m_GroupObject == object)
        {
            group->m_GroupObject = nullptr;
        }
    }
    if (m_InstanceRoot != nullptr && m_InstanceRoot->GetSceneObject() == object)
    {
        m_InstanceRoot = nullptr;
    }
    EraseValue(m_Anchors, anchor);
}

void EntityComponent::Shutdown()
{
    // Objects still alive outlive the service; they must not call back into it.
    for (Anchor* anchor : m_Anchors)
    {
        anchor->Owner = nullptr;
    }
    m_Anchors.clear();
    // The entities are reached through the groups, so their links must be cut before m_Groups is
    // cleared. The scene objects themselves are not destroyed here.
    for (const auto& group : m_Groups)
    {
        for (EntityLogic* entity : group->m_Entities)
        {
            entity->m_Owner = nullptr;
        }
        for (EntityLogic* entity : group->m_Pool)
        {
            entity->m_Owner = nullptr;
        }
    }
    // Waiting shows and shown entities end without hooks or events. A second call, as from the
    // destructor, finds the lists empty and changes nothing.
    m_Groups.clear();
    m_Loading.clear();
    m_Shown.clear();
    m_Parents.clear();
    m_Children.clear();
    m_Hiding.clear();
    m_InstanceRoot = nullptr;
}

} // namespace framework
