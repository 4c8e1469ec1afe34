#pragma once

#include "engine/core/Vector.h"
#include "engine/tween/Tween.h"
#include "game/adventure/AdventureArea.h"
#include "game/frame/entity/Entity.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{
class SceneObject;
class SpriteRenderer;
class Transform;
} // namespace engine

namespace Pavondel2
{

class RoleConfigs;

// Spawn data of an area: its template and its kind (None for the start area, Destination, or the
// obstacle's kind).
class AdventureAreaData : public EntityData
{
public:
    AdventureAreaData(int entityId, std::string assetName, AdventureType type)
        : EntityData(entityId, -1), AssetName(std::move(assetName)), Type(type)
    {
    }
    std::string AssetName;
    AdventureType Type;
};

// One area of the run in the scene. Its template names what the run walks on: the ground ("Ground",
// whose drawn size is the area's size), lanes "Line1".."Line6" whose children are the stones, doors
// or waypoints in walking order (a stone's child "Swirl" is its whirlpool; a waypoint named
// "Up..", "Down.." or anything else is a climb, a way down or plain ground), "EndPosition",
// "WaitPosition", "Destination", "Waypoint", and drifting clouds under "Clouds".
class AdventureAreaEntity : public Entity
{
public:
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    AdventureType Type() const { return m_Type; }
    engine::Vector2 Size() const { return m_Size; }
    // The start area is placed by its left edge: its centre lies half its width right of it.
    engine::Vector2 Offset() const;
    // The lanes and boxes in world units where the area stands now.
    AreaGeometry Geometry() const;
    // Shows the doors broken and the whirlpools spinning as the area's state has them.
    void Sync(const AdventureArea& area);

private:
    struct Cloud
    {
        engine::Transform* Transform = nullptr;
        float Width = 0.0f;
        float Speed = 0.3f;
        int Direction = 1;
    };

    AdventureType m_Type = AdventureType::None;
    engine::Vector2 m_Size{10.8f, 8.0f};
    std::vector<std::vector<engine::Transform*>> m_Lanes;
    std::vector<std::vector<engine::Transform*>> m_Swirls;
    std::vector<Cloud> m_Clouds;
    float m_CloudsHalfWidth = 0.0f;
};

// Spawn data of an adventurer's figure.
class AdventurerData : public EntityData
{
public:
    AdventurerData(int entityId, int roleId) : EntityData(entityId, -1), RoleId(roleId) {}
    int RoleId;
};

// An adventurer's figure in its role's looks (head, body, arms, legs from the Role atlas): where the
// area puts it, stretched in a hop, tilted in a fall, its arms by what it does; crawling and lying
// it shows a pose sprite ("Pose") instead. Drawn in front of the figures above it.
class AdventurerEntity : public Entity
{
public:
    void OnInit(const std::any& userData) override;
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;
    void Sync(const Adventurer& adventurer);

private:
    RoleConfigs* m_RoleConfigs = nullptr;
    engine::SceneObject* m_Figure = nullptr;
    engine::SpriteRenderer* m_Pose = nullptr;
    std::vector<engine::SpriteRenderer*> m_Renderers;
    AdventurerPose m_Shown = AdventurerPose::Wait;
    bool m_FirstSync = true;
    // Bumped at each showing and hiding, so a late sprite answer of an earlier showing is dropped.
    std::shared_ptr<int> m_Showing = std::make_shared<int>(0);
};

// The ghost of a dead adventurer: rises on a swaying path and fades out, then hides itself.
class GhostEffect : public Entity
{
public:
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;
    bool PathCompleted() const { return m_Done; }

private:
    engine::Tween m_Path;
    bool m_Done = false;
};

// The spike trap that shoots up under a doomed adventurer at a door, then hides itself.
class SpikeEffect : public Entity
{
public:
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;

private:
    engine::Tween m_Rise;
};

// The sky behind the run; it keeps under the camera as the camera travels.
class AdventureBg : public Entity
{
public:
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
};

} // namespace Pavondel2
