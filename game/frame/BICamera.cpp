/*
 * Turns touches, a followed object or a scripted list of points into camera positions and zoom
 * levels for a scene camera. Update takes either the follow target or the fingers, and a drag
 * leaves a velocity that LateUpdate spends as coasting after release. Moves meet in SetPosition,
 * which clamps them with m_CameraSize and m_Boundary, so a zoom that goes through Zoom recomputes
 * the view size before it clamps again. Scripted moves run as a sequence and report through a
 * shared flag, which is lowered on each way a move can end. CameraBase::Awake has to run before
 * the rest, since it supplies the camera and transform.
 */
#include "game/frame/BICamera.h"

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/Format.h"

#include <algorithm>
#include <cmath>

namespace Pavondel2
{

namespace
{
// Put on a followed object: when that object is freed the camera stops following it instead of
// reading freed memory.
class FollowGuard final : public engine::Component
{
public:
    // The owner is remembered at construction, and the destructor only compares this pointer, so
    // it is not dereferenced while the object is being torn down.
    FollowGuard() : m_Object(GetSceneObject()) {}
    ~FollowGuard() override
    {
        // The lock fails when the camera is already gone. The comparison matters when the camera
        // has moved on to another object: the guard left on the old one must not clear the new
        // target.
        if (const auto slot = m_Slot.lock(); slot && *slot == m_Object)
        {
            *slot = nullptr;
        }
    }
    void Watch(const std::shared_ptr<engine::SceneObject*>& slot) { m_Slot = slot; }

private:
    engine::SceneObject* m_Object;
    std::weak_ptr<engine::SceneObject*> m_Slot;
};

// Steps from one point towards another without overshooting. From (0,0,0) to (3,4,0) with a step
// of 1, the distance is 5 and the result is (0.6,0.8,0).
engine::Vector3 MoveTowards(const engine::Vector3& from, const engine::Vector3& to, float maxStep)
{
    const engine::Vector3 offset = to - from;
    const float distance = offset.Magnitude();
    // The zero test keeps the division below from running on equal points, even when maxStep is
    // negative.
    if (distance <= maxStep || distance == 0.0f)
    {
        return to;
    }
    return from + offset / distance * maxStep;
}
} // namespace

BICamera::BICamera()
    : m_FollowTarget(std::make_shared<engine::SceneObject*>(nullptr)),
      m_ManualMoving(std::make_shared<bool>(false))
{
}

BICamera::~BICamera()
{
    // Anyone still waiting for a move must not wait for ever.
    *m_ManualMoving = false;
}

void BICamera::Awake()
{
    // The base call comes first because it finds the camera and may enlarge the half-height for a
    // narrow screen; the size read next is that fitted one.
    CameraBase::Awake();
    const float size = CurrentCamera()->orthographicSize();
    RecomputeCameraSize();
    m_Boundary = engine::Bounds({0.0f, 0.0f, 0.0f}, {m_CameraSize.x, m_CameraSize.y, 0.0f});
    // A fitted half-height of 5 gives a zoom range of 5 to 6.5 until DefaultOrthographicSize
    // widens it.
    m_OrthographicSize = {size, size * 1.3f};
}

engine::Vector3 BICamera::Position() const
{
    return CachedTransform()->position();
}

// Clamping and the fixed framings read the cached size, so it must be refreshed after a change of
// half-height and before the next position is set.
void BICamera::RecomputeCameraSize()
{
    m_CameraSize = CurrentCamera()->ViewSize();
}

void BICamera::SetPosition(const engine::Vector3& position)
{
    CachedTransform()->SetPosition(GetAvailablePosition(position));
}

engine::Vector3 BICamera::GetAvailablePosition(const engine::Vector3& position) const
{
    return engine::Camera::KeepViewInside(position, m_CameraSize, m_Boundary);
}

void BICamera::Zoom(float speed)
{
    // A NaN would pass through the clamp and end up as the camera's size, so such input leaves the
    // zoom as it is.
    if (!std::isfinite(speed))
    {
        return;
    }
    // The upper limit is raised to at least the lower one because std::clamp requires ordered
    // bounds. With limits 5 and 7.5, a size of 6 and a speed of 3 give 7.5.
    const float size = std::clamp(CurrentCamera()->orthographicSize() + speed, m_OrthographicSize.x,
                                  std::max(m_OrthographicSize.x, m_OrthographicSize.y));
    CurrentCamera()->SetOrthographicSize(size);
    RecomputeCameraSize();
    // Setting the current position again looks idle, but zooming out near an edge makes the view
    // reach past the boundary, and this pulls it back.
    SetPosition(Position());
}

// With a smallest half-height of 5, the view starts at 5.75 and may grow to 7.5. The position is
// left alone, so the new bounds take effect at the next SetPosition.
void BICamera::DefaultOrthographicSize(const engine::Bounds& bounds)
{
    m_Boundary = bounds;
    CurrentCamera()->SetOrthographicSize(m_OrthographicSize.x * 1.15f);
    RecomputeCameraSize();
    m_OrthographicSize.y = m_OrthographicSize.x * 1.5f;
}

void BICamera::ResetCamera()
{
    // Written straight to the transform, because SetPosition would clamp the centre against the
    // boundary of the previous scene. The new boundary is built last, from the recomputed view.
    CachedTransform()->SetPosition({0.0f, 0.0f, Position().z});
    CurrentCamera()->SetOrthographicSize(m_OrthographicSize.x);
    RecomputeCameraSize();
    m_Boundary = engine::Bounds({0.0f, 0.0f, 0.0f}, {m_CameraSize.x, m_CameraSize.y, 0.0f});
}

// The view's width grows in proportion to the half-height: if 5 shows 6 units across, a width of
// 12 needs 10. A width or view of zero or less keeps the plain ResetCamera framing.
void BICamera::ResetCameraToWidth(float width)
{
    ResetCamera();
    const engine::Vector2 view = m_CameraSize;
    if (view.x <= 0.0f || width <= 0.0f)
    {
        return;
    }
    CurrentCamera()->SetOrthographicSize(m_OrthographicSize.x * width / view.x);
    RecomputeCameraSize();
    m_Boundary = engine::Bounds({0.0f, 0.0f, 0.0f}, {m_CameraSize.x, m_CameraSize.y, 0.0f});
}

void BICamera::ChangeOrthographicSize(float size)
{
    // m_CameraSize keeps the earlier view until something recomputes it, so clamping goes on with
    // the old size.
    CurrentCamera()->SetOrthographicSize(size);
}

void BICamera::FollowTarget(engine::SceneObject* target)
{
    // A scripted move and following would both write the position, so the move ends first and its
    // waiters are released, even when target is null.
    StopMove();
    if (target != nullptr && target->IsDestroyed())
    {
        target = nullptr;
    }
    *m_FollowTarget = target;
    if (target == nullptr)
    {
        return;
    }
    // Following takes over from the finger.
    StopDragAndCoasting();
    // One guard per object is reused when the same object is followed again; Watch just points it
    // at this camera's slot.
    FollowGuard* guard = target->GetComponent<FollowGuard>();
    if (guard == nullptr)
    {
        guard = target->AddComponent<FollowGuard>();
    }
    guard->Watch(m_FollowTarget);
}

engine::SceneObject* BICamera::FollowTargetObject() const
{
    return *m_FollowTarget;
}

void BICamera::MoveTo(float speed, std::vector<engine::Vector3> targets)
{
    // The old move must be stopped before the flag is raised, since StopMove lowers it.
    StopMove();
    *m_ManualMoving = true;
    m_MoveToCor = StartSequence(MoveThrough(speed, std::move(targets)));
    // Refused on an inactive camera, or already through: either way nobody may wait for it.
    if (!m_MoveToCor.IsRunning())
    {
        *m_ManualMoving = false;
    }
}

// The targets are taken by value because the sequence keeps them across frames, long after the
// caller's vector may be gone. An empty list lowers the flag at once.
engine::Sequence BICamera::MoveThrough(float speed, std::vector<engine::Vector3> targets)
{
    // A speed of zero, below zero or NaN would never arrive, so the loop places the camera on each
    // target in turn without waiting a frame.
    const bool jump = !std::isfinite(speed) || speed <= 0.0f;
    if (jump && !targets.empty())
    {
        engine::Log::Write(
            engine::LogLevel::Warning,
            engine::Format("BICamera: move speed {0} is not above 0, jumping to the target.", speed));
    }
    for (const engine::Vector3& target : targets)
    {
        for (;;)
        {
            // Re-clamped each step: a zoom during the move may have changed what is reachable.
            const engine::Vector3 goal = GetAvailablePosition({target.x, target.y, Position().z});
            // The goal is the clamped point, not the requested one; a target outside the boundary
            // could otherwise not be reached and the loop would not end.
            if (jump || engine::Vector3::Distance(Position(), goal) < s_ArriveDistance)
            {
                SetPosition(goal);
                break;
            }
            // At a speed of 6 and a frame of 0.02 s the step is 0.12 units.
            SetPosition(MoveTowards(Position(), goal, speed * engine::Time::deltaTime()));
            co_await engine::NextFrame{};
        }
    }
    *m_ManualMoving = false;
}

engine::WaitWhile BICamera::WaitForManualMoveCompleted() const
{
    // The wait captures the shared flag instead of this, which is what lets it outlive the camera.
    std::shared_ptr<bool> moving = m_ManualMoving;
    return engine::WaitWhile([moving] { return *moving; });
}

// A stopped sequence does not reach its own last line, so the flag is lowered here on its behalf.
void BICamera::StopMove()
{
    if (m_MoveToCor.IsRunning())
    {
        StopSequence(m_MoveToCor);
    }
    m_MoveToCor = {};
    *m_ManualMoving = false;
}

void BICamera::OnDisable()
{
    // A disabled camera cannot finish its move, so the move ends here rather than leave waiters hanging.
    StopMove();
    StopDragAndCoasting();
}

void BICamera::MoveToLeftBottom()
{
    SetPosition(GetLeftBottomPosition());
}

// Positions are view centres, hence half a view in from the corner. A low corner of (-20,-10) and
// a view of 10 x 16 give (-15,-2).
engine::Vector3 BICamera::GetLeftBottomPosition() const
{
    const engine::Vector3 low = m_Boundary.min();
    return {low.x + m_CameraSize.x / 2.0f, low.y + m_CameraSize.y / 2.0f, Position().z};
}

void BICamera::MoveToBottom()
{
    SetPosition({0.0f, m_Boundary.min().y + m_CameraSize.y / 2.0f, Position().z});
}

void BICamera::MoveToMidTop()
{
    SetPosition({0.0f, m_Boundary.max().y - m_CameraSize.y / 2.0f, Position().z});
}

void BICamera::MoveToMidRight()
{
    SetPosition({m_Boundary.max().x - m_CameraSize.x / 2.0f, 0.0f, Position().z});
}

// Half a view left of zero puts the view's right edge on x = 0. The result is not clamped here;
// SetPosition does that when it is used.
engine::Vector3 BICamera::GetMidBottomPosition() const
{
    return {-m_CameraSize.x / 2.0f, m_Boundary.min().y + m_CameraSize.y / 2.0f, Position().z};
}

void BICamera::SetDisableGesture(bool disable)
{
    m_DisableGesture = disable;
    if (disable)
    {
        StopDragAndCoasting();
    }
}

void BICamera::StopDragAndCoasting()
{
    m_CanMove = false;
    m_Inertia = false;
    m_Velocity = {};
}

void BICamera::Update()
{
    if (engine::SceneObject* target = *m_FollowTarget)
    {
        // Catches an object marked destroyed but still in memory; FollowGuard handles one that has
        // been freed.
        if (target->IsDestroyed())
        {
            *m_FollowTarget = nullptr;
            return;
        }
        const engine::Vector3 position = Position();
        const engine::Vector3 goal = target->GetTransform()->position();
        // A tenth of the remaining gap closes per frame: 10 units away moves 1, then 0.9. The
        // camera's own depth is kept.
        SetPosition({position.x + (goal.x - position.x) * s_FollowLerp,
                     position.y + (goal.y - position.y) * s_FollowLerp, position.z});
        return;
    }
    if (!m_DisableGesture)
    {
        HandleTouches();
    }
}

void BICamera::HandleTouches()
{
    // Three or more fingers match neither branch and leave the drag state untouched.
    const int32_t count = engine::Input::TouchCount();
    if (count == 1)
    {
        const engine::Touch touch = engine::Input::GetTouch(0);
        switch (touch.phase)
        {
        case engine::TouchPhase::Began:
            TouchDown(touch.position);
            break;
        case engine::TouchPhase::Moved:
            Move(touch.position);
            break;
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Canceled:
            TouchUp();
            break;
        case engine::TouchPhase::Stationary:
            break;
        }
    }
    else if (count == 2)
    {
        Pinch();
    }
}

void BICamera::TouchDown(engine::Vector2 position)
{
    // A touch that starts on the interface leaves m_CanMove false, so its later movement does not
    // pan, and coasting under way carries on.
    if (IsOverUI(position))
    {
        return;
    }
    // The finger catches the scene: whatever was coasting stops.
    m_Inertia = false;
    m_Velocity = {};
    m_StartTouchPosition = engine::Vector3(position);
    m_PreTouchPosition = m_StartTouchPosition;
    m_CanMove = true;
}

void BICamera::Move(engine::Vector2 position)
{
    if (!m_CanMove)
    {
        return;
    }
    // Within 10 pixels of the start the interface is not tested. Beyond that, a frame over it is
    // skipped without advancing m_PreTouchPosition, so the pan later resumes from the last point
    // used.
    if (engine::Vector2::Distance(position, m_StartTouchPosition.XY()) > s_TapSlop && IsOverUI(position))
    {
        return;
    }
    const engine::Camera* camera = CurrentCamera();
    // Both screen points are converted with the camera where it stands now, before it moves; a
    // stored world point would be stale after the previous pan.
    const engine::Vector3 delta = camera->ScreenToWorldPoint(engine::Vector3(position)) -
                                  camera->ScreenToWorldPoint(m_PreTouchPosition);
    // The camera goes against the finger so the scene sticks to it: 2 units to the right moves the
    // camera 2 to the left.
    SetPosition(Position() - delta);
    m_PreTouchPosition = engine::Vector3(position);
    const float dt = engine::Time::deltaTime();
    // A frame with no elapsed time pans but says nothing about speed.
    if (dt > 0.0f)
    {
        // Smooths the speed over several frames. A frame of 0.02 s weighs 0.2, so from rest a drag
        // at 5 units per second gives 1; frames of 0.1 s or longer take the new speed whole.
        m_Velocity += (delta / dt - m_Velocity) * std::min(1.0f, 10.0f * dt);
    }
}

void BICamera::TouchUp()
{
    m_CanMove = false;
    m_Inertia = !(m_Velocity == engine::Vector3{});
}

void BICamera::Pinch()
{
    // Dropping the drag means the finger left after a pinch does not pan until a new touch begins,
    // which avoids a jump.
    StopDragAndCoasting();
    const engine::Touch a = engine::Input::GetTouch(0);
    const engine::Touch b = engine::Input::GetTouch(1);
    if (IsOverUI(a.position) || IsOverUI(b.position))
    {
        return;
    }
    if (a.phase != engine::TouchPhase::Moved && b.phase != engine::TouchPhase::Moved)
    {
        return;
    }
    // The gap one frame ago is rebuilt from the finger deltas. Closing from 300 to 200 pixels at a
    // zoom speed of 0.02 adds 2 to the half-height.
    const float previous =
        engine::Vector2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
    const float current = engine::Vector2::Distance(a.position, b.position);
    // Fingers closing zoom out (a larger half-height); spreading zooms in.
    Zoom((previous - current) * m_ZoomSpeed);
}

void BICamera::LateUpdate()
{
    if (!m_Inertia || m_Velocity == engine::Vector3{})
    {
        return;
    }
    const float dt = engine::Time::deltaTime();
    // Written as a negation so that a NaN frame time is turned away along with zero.
    if (!(dt > 0.0f))
    {
        return;
    }
    // The rate is what remains after one second, which makes the slowdown independent of frame
    // length. At 0.0001, a speed of 10 falls to 1 in about 0.25 s and coasting stops.
    m_Velocity = m_Velocity * std::pow(m_DecelerationRate, dt);
    if (m_Velocity.Magnitude() < s_StopSpeed)
    {
        m_Velocity = {};
        m_Inertia = false;
        return;
    }
    SetPosition(Position() - m_Velocity * dt);
}

// Without an event system no point counts as covered, so panning still works in a scene that has
// no interface.
bool BICamera::IsOverUI(engine::Vector2 screenPoint)
{
    const engine::EventSystem* events = engine::EventSystem::current();
    return events != nullptr && !events->RaycastAll(screenPoint).empty();
}

} // namespace Pavondel2
