#pragma once

#include "engine/core/Vector.h"

#include <memory>
#include <string>

namespace Pavondel2
{

// Spawn data of every entity. Shows pass it as user data in a std::shared_ptr<EntityData> (a
// subclass instance upcast), so every entity can read the base part and its own kind.
class EntityData
{
public:
    EntityData(int entityId, int typeId) : m_Id(entityId), m_TypeId(typeId) {}
    virtual ~EntityData() = default;

    int Id() const { return m_Id; }
    // The row of the entity table, or -1 for kinds that carry their own asset name.
    int TypeId() const { return m_TypeId; }

    const engine::Vector3& Position() const { return m_Position; }
    void SetPosition(const engine::Vector3& position) { m_Position = position; }
    // Euler angles in degrees; only z turns anything in the scene.
    const engine::Vector3& Rotation() const { return m_Rotation; }
    void SetRotation(const engine::Vector3& rotation) { m_Rotation = rotation; }
    const engine::Vector3& Scale() const { return m_Scale; }
    void SetScale(const engine::Vector3& scale) { m_Scale = scale; }

    // When set the entity keeps its template's own value.
    bool UseNativePosition() const { return m_UseNativePosition; }
    void SetUseNativePosition(bool value) { m_UseNativePosition = value; }
    bool UseNativeRotation() const { return m_UseNativeRotation; }
    void SetUseNativeRotation(bool value) { m_UseNativeRotation = value; }
    bool UseNativeScale() const { return m_UseNativeScale; }
    void SetUseNativeScale(bool value) { m_UseNativeScale = value; }

protected:
    int m_Id = 0;
    int m_TypeId = 0;
    engine::Vector3 m_Position{0.0f, 0.0f, 0.0f};
    engine::Vector3 m_Rotation{0.0f, 0.0f, 0.0f};
    engine::Vector3 m_Scale{1.0f, 1.0f, 1.0f};
    bool m_UseNativePosition = false;
    bool m_UseNativeRotation = false;
    bool m_UseNativeScale = false;
};

using EntityDataPtr = std::shared_ptr<EntityData>;

// A visual effect placed in world space.
class EffectData : public EntityData
{
public:
    EffectData(int entityId, int typeId) : EntityData(entityId, typeId) {}
};

// An entity hung under another one; Position is then relative to the parent (or the named child
// object of the parent).
class ChildEntityData : public EntityData
{
public:
    ChildEntityData(int entityId, int typeId, int parentEntityId, std::string transformPath)
        : EntityData(entityId, typeId), ParentEntityId(parentEntityId),
          ParentTransformPath(std::move(transformPath))
    {
    }
    ChildEntityData(int entityId, int typeId, int parentEntityId)
        : ChildEntityData(entityId, typeId, parentEntityId, std::string())
    {
    }

    int ParentEntityId = 0;
    // Empty: the parent's own object.
    std::string ParentTransformPath;
};

} // namespace Pavondel2
