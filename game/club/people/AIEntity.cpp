/*
 * Walks a character along a list of targets, one step per update. A move order stores the targets,
 * the start index and the mode, and OnUpdate then does the moving. In path mode a request goes to
 * the agent, its answer arrives through the callback in OnPathResult, and the stored waypoints are
 * followed before the next target is requested. A walk finishes in EndOfWalk, or in FailMove when
 * no path can be had. The callback exists only between OnShow and OnHide, so path orders belong in
 * that span.
 */
#include "game/club/people/AIEntity.h"

#include "engine/pathfinding/Path.h"
#include "engine/pathfinding/Seeker.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/core/Log.h"

#include <algorithm>
#include <cmath>

namespace Pavondel2
{

void AIEntity::OnInit(const std::any& userData)
{
    Entity::OnInit(userData);
    m_Collider = GetSceneObject()->GetComponent<engine::BoxCollider2D>();
    m_PathAgent = FindPathAgent();
}

void AIEntity::OnShow(const std::any& userData)
{
    Entity::OnShow(userData);
    // Needed at each showing, because OnHide takes the callback away.
    RegisterPathCallback();
    m_PathCalculating = false;
}

void AIEntity::OnHide(bool isShutdown, const std::any& userData)
{
    Entity::OnHide(isShutdown, userData);
    // An answer for a hidden character would land on its next showing.
    CancelPendingPath();
    UnregisterPathCallback();
    ClearPath();
    m_Moving = false;
    // Speed changes made during this showing do not carry over to the next one.
    m_Speed = DefaultSpeed;
    m_SpeedAddition = 0.0f;
}

void AIEntity::OnUpdate(float elapseSeconds, float realElapseSeconds)
{
    Entity::OnUpdate(elapseSeconds, realElapseSeconds);
    if (!m_Moving || m_ReachedEndOfPath)
    {
        return;
    }

    // The addition is a fraction of the speed: speed 2 with an addition of 0.5 over 0.1 seconds
    // gives a step of 0.3 units.
    const float step = m_Speed * (1.0f + m_SpeedAddition) * elapseSeconds;
    engine::Transform* transform = GetTransform();

    if (m_UsePathFinding)
    {
        // The agent has not answered yet, so the character stands still until OnPathResult stores
        // a path.
        if (!m_Path.has_value())
        {
            return;
        }
        const std::vector<engine::Vector3>& waypoints = *m_Path;
        if (m_CurrentWaypoint < static_cast<int>(waypoints.size()))
        {
            const engine::Vector3 waypoint = waypoints[static_cast<size_t>(m_CurrentWaypoint)];
            LookAt(waypoint);
            // Clamped at the waypoint: a step longer than twice the reach distance would otherwise
            // jump over it and back for ever.
            const engine::Vector3 position =
                engine::Vector3::MoveTowards(transform->position(), waypoint, step);
            transform->SetPosition(position);
            if (engine::Vector3::Distance(position, waypoint) < m_NextWayPointDistance)
            {
                ++m_CurrentWaypoint;
            }
            return;
        }
        // The waypoints are used up, but the next target waits until the pending answer is in and
        // the agent is idle.
        if (m_PathCalculating || !PathAgentIdle())
        {
            return;
        }
        // In path mode the index stops at the last target: with three targets, index 1 moves on to
        // 2, and index 2 ends the walk.
        if (m_TargetIndex < static_cast<int>(m_Targets.size()) - 1)
        {
            ++m_TargetIndex;
            // Set before RequestPath, which may fail at once and clear the flag in FailMove. Set
            // afterwards, it would leave the character marked as waiting for an answer that does
            // not come.
            m_PathCalculating = true;
            ClearPath();
            RequestPath(m_Targets[static_cast<size_t>(m_TargetIndex)]);
            return;
        }
        EndOfWalk();
        return;
    }

    if (m_TargetIndex >= static_cast<int>(m_Targets.size()))
    {
        return;
    }
    const engine::Vector3 target = m_Targets[static_cast<size_t>(m_TargetIndex)];
    LookAt(target);
    const engine::Vector3 position = engine::Vector3::MoveTowards(transform->position(), target, step);
    transform->SetPosition(position);
    if (engine::Vector3::Distance(position, target) < m_NextWayPointDistance)
    {
        ++m_TargetIndex;
        // Unlike path mode, a straight walk leaves the index one past the end: with two targets it
        // runs 0, 1, 2, and 2 ends the walk.
        if (m_TargetIndex == static_cast<int>(m_Targets.size()))
        {
            EndOfWalk();
        }
    }
}

bool AIEntity::AcceptOrder(int targetIndex, const std::vector<engine::Vector3>& targets) const
{
    if (targets.empty())
    {
        return false;
    }
    if (targetIndex < 0 || targetIndex >= static_cast<int>(targets.size()))
    {
        framework::Log::Warning("Entity '{0}' ignores a walk from target {1} of {2}.", Id(), targetIndex,
                                static_cast<int>(targets.size()));
        return false;
    }
    return true;
}

void AIEntity::MoveTo(float speed, int targetIndex, const std::vector<engine::Vector3>& targets)
{
    // Checked before any member changes, so a refused order leaves the present walk going.
    if (!AcceptOrder(targetIndex, targets))
    {
        return;
    }
    m_Speed = speed;
    m_Targets = targets;
    m_UsePathFinding = true;
    m_TargetIndex = targetIndex;
    m_Moving = true;
    // While this is set, OnUpdate does not move on to another target. An older m_Path is kept, so
    // its waypoints are still followed until the new answer replaces them.
    m_PathCalculating = true;
    m_ReachedEndOfPath = false;
    // Drops the previous order's request before the new one starts, so that its answer is not
    // taken for this walk's path.
    CancelPendingPath();
    const engine::Vector3 target = m_Targets[static_cast<size_t>(m_TargetIndex)];
    RequestPath(target);
    LookAt(target);
}

void AIEntity::MoveTo(float speed, const std::vector<engine::Vector3>& targets)
{
    MoveTo(speed, 0, targets);
}

void AIEntity::MoveWithoutPathFinding(float speed, int targetIndex,
                                      const std::vector<engine::Vector3>& targets)
{
    if (!AcceptOrder(targetIndex, targets))
    {
        return;
    }
    m_Speed = speed;
    m_Targets = targets;
    m_TargetIndex = targetIndex;
    m_UsePathFinding = false;
    m_ReachedEndOfPath = false;
    m_Moving = true;
    // A path still being calculated belongs to the order just replaced, so it is cancelled and the
    // flag cleared.
    if (m_PathCalculating)
    {
        CancelPendingPath();
        m_PathCalculating = false;
    }
    LookAt(m_Targets[static_cast<size_t>(m_TargetIndex)]);
}

void AIEntity::MoveWithoutPathFinding(float speed, const std::vector<engine::Vector3>& targets)
{
    MoveWithoutPathFinding(speed, 0, targets);
}

void AIEntity::WalkStraightTo(float speed, const engine::Vector3& target)
{
    m_OneTarget.assign(1, target);
    MoveWithoutPathFinding(speed, m_OneTarget);
}

void AIEntity::ChangeFinalTarget(const engine::Vector3& target)
{
    m_UsePathFinding = false;
    m_Moving = true;
    // After a finished walk the old targets are dropped and the new one stands alone at index 0.
    // During a walk only the last target is exchanged: {A, B, C} on the way to B becomes {A, B,
    // D}, and B is still visited first.
    if (m_ReachedEndOfPath)
    {
        m_PathCalculating = false;
        m_ReachedEndOfPath = false;
        m_Targets.clear();
        m_TargetIndex = 0;
    }
    else if (!m_Targets.empty())
    {
        m_Targets.pop_back();
    }
    m_Targets.push_back(target);
    if (m_TargetIndex < static_cast<int>(m_Targets.size()))
    {
        LookAt(m_Targets[static_cast<size_t>(m_TargetIndex)]);
    }
}

void AIEntity::LookAt(const engine::Vector3& target)
{
    // At x 5, a target at x 3 gives 1 and one at x 8 gives -1. A target straight above or below
    // gives 1.
    LookAt(GetTransform()->position().x - target.x >= 0.0f ? 1 : -1);
}

void AIEntity::LookAt(int direction)
{
    // Anything but -1 faces 1, so a bad direction never squashes the figure to nothing.
    engine::Transform* transform = GetTransform();
    engine::Vector3 scale = transform->localScale();
    // The old sign is removed first, so repeated calls do not flip the figure: -0.8 with direction
    // 1 becomes 0.8 and stays there.
    scale.x = std::fabs(scale.x) * (direction < 0 ? -1.0f : 1.0f);
    transform->SetLocalScale(scale);
}

void AIEntity::StopMove()
{
    // The targets and any pending request are kept. An answer that arrives later is stored, but
    // OnUpdate does not walk it while m_Moving is false.
    m_Moving = false;
}

void AIEntity::OnPathResult(bool error, const std::vector<engine::Vector3>& waypoints)
{
    m_PathCalculating = false;
    if (!error)
    {
        if (!m_Path.has_value())
        {
            // Takes over the storage ClearPath set aside; the assignment below then fills it with
            // the new points.
            m_Path.emplace(std::move(m_SparePath));
        }
        m_Path->assign(waypoints.begin(), waypoints.end());
        m_CurrentWaypoint = 0;
        return;
    }
    // Only a walk still waiting on the agent is ended; a straight walk ordered since goes on.
    if (m_Moving && m_UsePathFinding)
    {
        FailMove();
    }
}

void AIEntity::ClearPath()
{
    if (m_Path.has_value())
    {
        // Its storage serves the next path.
        m_SparePath = std::move(*m_Path);
        m_SparePath.clear();
        m_Path.reset();
    }
}

void AIEntity::FailMove()
{
    framework::Log::Warning("Entity '{0}' found no path to target {1} and stops.", Id(), m_TargetIndex);
    ClearPath();
    m_PathCalculating = false;
    m_Moving = false;
}

void AIEntity::EndOfWalk()
{
    // The flags are set before the call, so an override of OnTargetReached can order a new walk
    // without having its state overwritten afterwards.
    m_Moving = false;
    m_ReachedEndOfPath = true;
    OnTargetReached();
}

// --- the path agent ---

void AIEntity::OnPathCompleted(const engine::Path& path)
{
    OnPathResult(path.error, path.vectorPath);
}

engine::Seeker* AIEntity::FindPathAgent() const
{
    return GetSceneObject()->GetComponent<engine::Seeker>();
}

void AIEntity::RegisterPathCallback()
{
    if (m_PathAgent != nullptr)
    {
        // The callback holds a bare pointer to this character, which is why it is removed again on
        // hiding.
        m_PathAgent->SetPathCallback([this](const engine::Path& path) { OnPathCompleted(path); });
    }
}

void AIEntity::UnregisterPathCallback()
{
    if (m_PathAgent != nullptr)
    {
        m_PathAgent->SetPathCallback({});
    }
}

bool AIEntity::PathAgentIdle() const
{
    // Without an agent there is nothing to wait for, so OnUpdate may go on.
    return m_PathAgent == nullptr || m_PathAgent->IsDone();
}

void AIEntity::RequestPath(const engine::Vector3& target)
{
    // A missing agent and a refused start are treated alike: the walk fails at once, before this
    // call returns. Callers therefore set their walking flags beforehand.
    if (m_PathAgent == nullptr || !m_PathAgent->StartPath(GetTransform()->position(), target))
    {
        FailMove();
    }
}

void AIEntity::CancelPendingPath()
{
    if (m_PathAgent != nullptr)
    {
        m_PathAgent->CancelCurrentPathRequest();
    }
}

} // namespace Pavondel2
