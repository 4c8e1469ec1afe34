#pragma once

#include "engine/scene/SceneObject.h"
#include "framework/core/FrameworkComponent.h"
#include "framework/entity/EntityGroup.h"
#include "framework/entity/EntityLogic.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine
{
class SceneObject;
class Template;
class Transform;
} // namespace engine

namespace framework
{

// The logic class an entity is shown with: instances of one template made with different logic
// classes are pooled apart.
struct EntityLogicType
{
    std::type_index Type = typeid(void);
    // Returns the logic on a new instance's root: the one the template carries, else a new one.
    std::function<EntityLogic*(engine::SceneObject& root)> Make;

    template <class T> static EntityLogicType Of()
    {
        static_assert(std::is_base_of_v<EntityLogic, T>);
        return {typeid(T),
                [](engine::SceneObject& root) -> EntityLogic*
                {
                    if (T* existing = root.GetComponent<T>())
                    {
                        return existing;
                    }
                    return root.AddComponent<T>();
                }};
    }
};

// Entities shown in groups, with pooling and parent attachment.
//
// An entity is an instance of a template asset (loaded through the resource service) driven by a
// logic component. ShowEntity takes the caller's id and the entity shows in a later framework update:
// with the template's load, or at the next update when the template is cached or a pooled instance
// is free. Hidden instances stay pooled per group and are reused by later showings of the same asset
// and logic class: OnInit runs once per instance, OnShow at every showing.
//
// A child entity is attached under a parent entity's object (or a named child of it); both sides are
// told. Hiding a parent hides its children first. Entities live under the instance root, one object
// per group ("Entity Group - {name}"). Success, failure and hide events go out through the event
// service when there is one.
class EntityComponent : public FrameworkComponent
{
public:
    EntityComponent();
    ~EntityComponent() override;

    int Priority() const override { return UpdatePriority::Entity; }
    void Update(float elapseSeconds, float realElapseSeconds) override;
    // Forgets every entity without touching scene objects (the world may already be gone).
    void Shutdown() override;

    // The object group objects are made under; without one, a root object "Entity Instances" is made
    // in the current world at the first group.
    void SetInstanceRoot(engine::Transform* root);
    engine::Transform* InstanceRoot() const { return m_InstanceRoot; }

    // False (with a warning) for an empty or taken name or a negative capacity.
    bool AddEntityGroup(const std::string& entityGroupName, int instanceCapacity = 16);
    bool HasEntityGroup(const std::string& entityGroupName) const;
    EntityGroup* GetEntityGroup(const std::string& entityGroupName) const;
    std::vector<EntityGroup*> GetAllEntityGroups() const;
    int EntityGroupCount() const { return static_cast<int>(m_Groups.size()); }

    // False (with a warning) for an empty asset name, a logic type that makes nothing, an unknown
    // group, or an id that is already shown or loading. priority: the template load's priority.
    bool ShowEntity(int entityId, const EntityLogicType& logicType, const std::string& entityAssetName,
                    const std::string& entityGroupName, int priority = 0, std::any userData = {});

    // Shown entities only.
    bool HasEntity(int entityId) const;
    EntityLogic* GetEntity(int entityId) const;
    std::vector<EntityLogic*> GetAllLoadedEntities() const;
    int EntityCount() const;

    bool IsLoadingEntity(int entityId) const;
    std::vector<int> GetAllLoadingEntityIds() const;

    // Hides a shown entity (its attached children first) or drops a loading one. False with a
    // warning for an id that is neither.
    bool HideEntity(int entityId, std::any userData = {});
    bool HideEntity(EntityLogic* entity, std::any userData = {});
    void HideAllLoadedEntities(std::any userData = {});
    void HideAllLoadingEntities();
    // Hides every shown entity of the group and drops its loading ones; false for an unknown group.
    bool HideAllEntitiesInGroup(const std::string& entityGroupName, std::any userData = {});

    // Hangs the child under the parent's object, or under its descendant at parentTransformPath
    // (empty: the parent's object itself). A child attached elsewhere is detached first. False with
    // a warning when either is not shown, they are the same, the parent hangs under the child, or
    // the path is not found.
    bool AttachEntity(int childEntityId, int parentEntityId, const std::string& parentTransformPath = {},
                      std::any userData = {});
    // Back under its group's object; false when it is not attached.
    bool DetachEntity(int childEntityId, std::any userData = {});
    void DetachChildEntities(int parentEntityId, std::any userData = {});
    // Null when the entity is not attached.
    EntityLogic* GetParentEntity(int childEntityId) const;
    // In the order attached.
    std::vector<EntityLogic*> GetChildEntities(int parentEntityId) const;

    // Hidden instances kept for reuse, all groups together.
    int PooledInstanceCount() const;

private:
    friend class EntityLogic;
    class Anchor;

    struct LoadingEntity
    {
        int EntityId = 0;
        EntityLogicType LogicType;
        std::string AssetName;
        std::string GroupName;
        std::any UserData;
        int RequestedFrame = 0;
        // Set when the template or a pooled instance is ready but the show waits for the next update.
        bool Ready = false;
        std::shared_ptr<const engine::Template> Template;
        float Duration = 0.0f;
        // Set when the show can only fail; reported at the next update.
        std::string Error;
    };

    void RequestTemplate(int entityId, int priority);
    void OnTemplateLoaded(int entityId, std::shared_ptr<const engine::Template> source, float duration);
    void OnTemplateFailed(int entityId, const std::string& message);
    void FinishShow(LoadingEntity loading);
    void Fail(const LoadingEntity& loading, const std::string& message);
    EntityLogic* TakePooled(EntityGroup& group, const std::string& assetName, std::type_index type);
    LoadingEntity* FindLoading(int entityId);
    const LoadingEntity* FindLoading(int entityId) const;
    void ForgetEntity(EntityLogic* entity);
    void OnEntityDestroyed(EntityLogic* entity);
    void OnObjectDestroyed(Anchor* anchor);
    engine::Transform* EnsureInstanceRoot();
    std::vector<std::pair<int, EntityLogic*>>::const_iterator FindShown(int entityId) const;
    void SetShown(int entityId, EntityLogic* entity);

    engine::Transform* m_InstanceRoot = nullptr;
    std::vector<Anchor*> m_Anchors;
    // In the order added.
    std::vector<std::unique_ptr<EntityGroup>> m_Groups;
    std::vector<LoadingEntity> m_Loading;
    // Shown entities sorted by id: every update looks each one up, so they lie in one block, and a
    // show (ids grow) appends without allocating once the list has grown.
    std::vector<std::pair<int, EntityLogic*>> m_Shown;
    // Child id to parent id, and parent id to its children in the order attached.
    std::map<int, int> m_Parents;
    std::map<int, std::vector<int>> m_Children;
    // Entities being hidden: a second hide of the same entity in its own hide is ignored.
    std::vector<EntityLogic*> m_Hiding;
    // The ids an update walks, kept between frames so a frame allocates nothing.
    std::vector<int> m_UpdateIds;
};

} // namespace framework
