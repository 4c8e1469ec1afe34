#pragma once

#include "engine/core/Vector.h"
#include "game/frame/entity/Entity.h"

#include <any>
#include <optional>
#include <vector>

namespace engine
{
class Seeker;
struct Path;
class BoxCollider2D;
} // namespace engine

namespace Pavondel2
{

// Base of every character that walks through a scene (visitors, the gift boy, the car, adventurers).
// It walks an ordered list of targets, either asking its path agent for one path per target
// (MoveTo) or in straight lines (MoveWithoutPathFinding), at Speed x (1 + SpeedAddition) world units
// per second. A waypoint or target counts as reached within NextWayPointDistance. It faces where it
// goes by the sign of its local x scale, and when the last target is reached it sets ReachedEndOfPath
// and calls OnTargetReached once.
//
// A subclass overriding one of the overloaded moves should bring the others back with
// `using AIEntity::MoveTo;` (the two-argument forms call the three-argument ones virtually).
class AIEntity : public Entity
{
public:
    static constexpr float DefaultSpeed = 2.0f;

    engine::BoxCollider2D* Collider() const { return m_Collider; }
    engine::Seeker* PathAgent() const { return m_PathAgent; }
    bool Moving() const { return m_Moving; }
    bool PathCalculating() const { return m_PathCalculating; }
    bool ReachedEndOfPath() const { return m_ReachedEndOfPath; }
    int TargetIndex() const { return m_TargetIndex; }
    const std::vector<engine::Vector3>& Targets() const { return m_Targets; }
    // The waypoints being followed, or none.
    const std::optional<std::vector<engine::Vector3>>& CurrentPath() const { return m_Path; }
    int CurrentWaypoint() const { return m_CurrentWaypoint; }

    float NextWayPointDistance() const { return m_NextWayPointDistance; }
    void SetNextWayPointDistance(float distance) { m_NextWayPointDistance = distance; }
    float Speed() const { return m_Speed; }
    void SetSpeed(float speed) { m_Speed = speed; }
    float SpeedAddition() const { return m_SpeedAddition; }
    void SetSpeedAddition(float addition) { m_SpeedAddition = addition; }

    void OnInit(const std::any& userData) override;
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    // Path-finding walk from targets[targetIndex] on; empty targets are ignored.
    virtual void MoveTo(float speed, int targetIndex, const std::vector<engine::Vector3>& targets);
    virtual void MoveTo(float speed, const std::vector<engine::Vector3>& targets);
    // Straight walk from targets[targetIndex] on; empty targets are ignored.
    virtual void MoveWithoutPathFinding(float speed, int targetIndex,
                                        const std::vector<engine::Vector3>& targets);
    virtual void MoveWithoutPathFinding(float speed, const std::vector<engine::Vector3>& targets);
    // A straight walk to one target, given through a kept list: queues move their walkers often.
    void WalkStraightTo(float speed, const engine::Vector3& target);
    // Once, when a walk reaches its last target.
    virtual void OnTargetReached() {}
    // Replaces the end of the walk (or starts a one-target walk after it ended), in straight mode.
    virtual void ChangeFinalTarget(const engine::Vector3& target);
    // Direction 1 when the target is level with or left of the character, else -1.
    virtual void LookAt(const engine::Vector3& target);
    // 1 or -1: the local x scale keeps its size and takes that sign.
    virtual void LookAt(int direction);
    // Stops where it is; ReachedEndOfPath stays false, so waiters on the walk's end keep waiting.
    virtual void StopMove();

    // The path agent's answer to the pending request.
    void OnPathCompleted(const engine::Path& path);

protected:
    // False for empty targets (ignored) and, with a warning, for a start index outside them.
    bool AcceptOrder(int targetIndex, const std::vector<engine::Vector3>& targets) const;
    // A result keeps the waypoints; an error ends a walk still waiting on the agent (see FailMove).
    void OnPathResult(bool error, const std::vector<engine::Vector3>& waypoints);
    // A walk whose path cannot be had stops (no longer Moving, ReachedEndOfPath stays false) instead
    // of waiting as "moving" for ever.
    void FailMove();
    void ClearPath();
    void EndOfWalk();

    // The agent side: a character without an agent cannot walk by path and fails such orders.
    engine::Seeker* FindPathAgent() const;
    void RegisterPathCallback();
    void UnregisterPathCallback();
    bool PathAgentIdle() const;
    // From where the character stands to target.
    void RequestPath(const engine::Vector3& target);
    void CancelPendingPath();

    std::vector<engine::Vector3> m_Targets;
    std::vector<engine::Vector3> m_OneTarget;
    int m_TargetIndex = 0;
    float m_Speed = DefaultSpeed;
    float m_SpeedAddition = 0.0f;
    float m_NextWayPointDistance = 0.1f;
    bool m_UsePathFinding = true;
    bool m_Moving = false;
    bool m_ReachedEndOfPath = false;
    bool m_PathCalculating = false;
    std::optional<std::vector<engine::Vector3>> m_Path;
    // The last path's points, emptied, kept so that a walk's next path allocates nothing.
    std::vector<engine::Vector3> m_SparePath;
    int m_CurrentWaypoint = 0;
    engine::Seeker* m_PathAgent = nullptr;
    engine::BoxCollider2D* m_Collider = nullptr;
};

} // namespace Pavondel2
