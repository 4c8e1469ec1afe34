#pragma once

#include "engine/camera/Bounds.h"
#include "engine/core/Vector.h"
#include "engine/sequence/Sequence.h"
#include "game/frame/CameraBase.h"

#include <memory>
#include <vector>

namespace engine
{
class SceneObject;
} // namespace engine

namespace Pavondel2
{

// The club's scene camera (GameEntry::MoveCamera): one-finger pan with coasting after release,
// two-finger zoom, a boundary the view never leaves, scripted moves, following an object, and the
// fixed framings the modes and the tutorial use. Every move goes through SetPosition.
class BICamera : public CameraBase
{
public:
    BICamera();
    ~BICamera() override;

    // Moves to GetAvailablePosition(position).
    void SetPosition(const engine::Vector3& position);
    // Clamped per axis so the view stays inside the boundary; a view larger than the boundary lines up
    // with its low edge. Depth is kept.
    engine::Vector3 GetAvailablePosition(const engine::Vector3& position) const;

    // Half-height += speed, kept within OrthographicSize(), then re-clamped to the boundary.
    void Zoom(float speed);
    // The club scene's bounds: zoomed a little out from the smallest size, allowed up to 1.5 x it.
    void DefaultOrthographicSize(const engine::Bounds& bounds);
    // Centred, most zoomed in, boundary exactly the view: no panning (battles, adventure loading).
    void ResetCamera();
    // As ResetCamera, but with the view `width` world units wide (a mode's own scene).
    void ResetCameraToWidth(float width);
    // Sets the half-height only: no new view size, no clamping.
    void ChangeOrthographicSize(float size);

    // Stops a scripted move and follows target (null: stop following). Touches are ignored meanwhile.
    void FollowTarget(engine::SceneObject* target);
    engine::SceneObject* FollowTargetObject() const;

    // Stops a scripted move under way and moves through the targets in order, speed world units per
    // second; ManualMoving() until the last is reached. The camera keeps its depth.
    void MoveTo(float speed, std::vector<engine::Vector3> targets);
    // Completes once ManualMoving() is false; safe to await after the camera is gone.
    engine::WaitWhile WaitForManualMoveCompleted() const;

    void MoveToLeftBottom();
    engine::Vector3 GetLeftBottomPosition() const;
    void MoveToBottom();
    void MoveToMidTop();
    void MoveToMidRight();
    engine::Vector3 GetMidBottomPosition() const;

    const engine::Bounds& Boundary() const { return m_Boundary; }
    // A new boundary (a mode's own scene); the camera is kept inside it from its next move.
    void SetBoundary(const engine::Bounds& boundary) { m_Boundary = boundary; }
    // x: smallest half-height (most zoomed in), y: largest.
    engine::Vector2 OrthographicSize() const { return m_OrthographicSize; }
    // The view's width and height in world units.
    engine::Vector2 CameraSize() const { return m_CameraSize; }
    bool ManualMoving() const { return *m_ManualMoving; }
    bool DisableGesture() const { return m_DisableGesture; }
    // Switching gestures off also drops a drag and coasting under way, so a staged framing holds.
    void SetDisableGesture(bool disable);

    // Tuning, as authored on the camera object.
    float m_ZoomSpeed = 0.02f;
    float m_DecelerationRate = 0.0001f;

protected:
    void Awake() override;
    void Update() override;
    // Coasting runs after every update of the frame, so it follows any drag of the same frame.
    void LateUpdate() override;
    void OnDisable() override;

private:
    // A finger that moved further than this from its start is a pan, not a tap.
    static constexpr float s_TapSlop = 10.0f;
    static constexpr float s_FollowLerp = 0.1f;
    static constexpr float s_StopSpeed = 1.0f;
    static constexpr float s_ArriveDistance = 0.01f;

    void HandleTouches();
    void TouchDown(engine::Vector2 position);
    void Move(engine::Vector2 position);
    void TouchUp();
    void Pinch();
    void StopDragAndCoasting();
    void StopMove();
    void RecomputeCameraSize();
    engine::Vector3 Position() const;
    static bool IsOverUI(engine::Vector2 screenPoint);
    engine::Sequence MoveThrough(float speed, std::vector<engine::Vector3> targets);

    engine::Vector3 m_StartTouchPosition;
    engine::Vector3 m_PreTouchPosition;
    engine::Bounds m_Boundary;
    engine::Vector2 m_OrthographicSize;
    engine::Vector2 m_CameraSize;
    bool m_CanMove = false;
    bool m_DisableGesture = false;
    // Cleared by a guard on the followed object when that object is freed.
    std::shared_ptr<engine::SceneObject*> m_FollowTarget;
    engine::SequenceHandle m_MoveToCor;
    // Shared with the waits handed out, which may outlive the camera.
    std::shared_ptr<bool> m_ManualMoving;
    bool m_Inertia = false;
    engine::Vector3 m_Velocity;
};

} // namespace Pavondel2
