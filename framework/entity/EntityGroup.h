#pragma once

#include <string>
#include <vector>

namespace engine
{
class SceneObject;
}

namespace framework
{

class EntityComponent;
class EntityLogic;

// A named set of shown entities with its own pool of hidden instances. At most InstanceCapacity
// hidden instances are kept; further ones are destroyed.
class EntityGroup
{
public:
    EntityGroup(std::string name, int instanceCapacity, engine::SceneObject* groupObject);
    EntityGroup(const EntityGroup&) = delete;
    EntityGroup& operator=(const EntityGroup&) = delete;

    const std::string& Name() const { return m_Name; }
    int InstanceCapacity() const { return m_InstanceCapacity; }
    // The object the group's entities live under while not attached (null once the world destroyed it).
    engine::SceneObject* GroupObject() const { return m_GroupObject; }

    int EntityCount() const { return static_cast<int>(m_Entities.size()); }
    bool HasEntity(int entityId) const;
    bool HasEntity(const std::string& entityAssetName) const;
    EntityLogic* GetEntity(int entityId) const;
    EntityLogic* GetEntity(const std::string& entityAssetName) const;
    // Shown entities in the order they were shown.
    const std::vector<EntityLogic*>& GetAllEntities() const { return m_Entities; }
    int PooledInstanceCount() const { return static_cast<int>(m_Pool.size()); }

private:
    friend class EntityComponent;

    std::string m_Name;
    int m_InstanceCapacity = 0;
    engine::SceneObject* m_GroupObject = nullptr;
    std::vector<EntityLogic*> m_Entities;
    // Hidden instances, most recently hidden last.
    std::vector<EntityLogic*> m_Pool;
};

} // namespace framework
