/*
 * Lookups scan the group's shown entities from the earliest shown, so their cost grows with that
 * list; pooled instances are never found.
 */
#include "framework/entity/EntityGroup.h"

#include "framework/entity/EntityLogic.h"

namespace framework
{

EntityGroup::EntityGroup(std::string name, int instanceCapacity, engine::SceneObject* groupObject)
    : m_Name(std::move(name)), m_InstanceCapacity(instanceCapacity), m_GroupObject(groupObject)
{
}

bool EntityGroup::HasEntity(int entityId) const
{
    return GetEntity(entityId) != nullptr;
}

bool EntityGroup::HasEntity(const std::string& entityAssetName) const
{
    return GetEntity(entityAssetName) != nullptr;
}

EntityLogic* EntityGroup::GetEntity(int entityId) const
{
    for (EntityLogic* entity : m_Entities)
    {
        if (entity->Id() == entityId)
        {
            return entity;
        }
    }
    return nullptr;
}

// Several shown entities may share an asset; if ids 7 and 9 do and 9 was shown first, 9's entity
// is returned.
EntityLogic* EntityGroup::GetEntity(const std::string& entityAssetName) const
{
    for (EntityLogic* entity : m_Entities)
    {
        if (entity->EntityAssetName() == entityAssetName)
        {
            return entity;
        }
    }
    return nullptr;
}

} // namespace framework
