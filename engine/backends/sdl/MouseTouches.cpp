/*
 * Mouse events only record state here; EndFrame turns that state into touches and moves the phases
 * on. Events between two calls therefore merge: the last position wins and wheel steps add up. The
 * pinch has its own phases beside the button's finger and can start only while that finger is up.
 * Idle time is counted in calls, so EndFrame should run once per frame.
 */
#include "engine/backends/sdl/MouseTouches.h"

#include <algorithm>

namespace engine::sdl
{

void MouseTouches::MoveTo(Vector2 position)
{
    m_Position = position;
}

void MouseTouches::Press(Vector2 position)
{
    m_Position = position;
    // Still down, or a click that waits for its Ended frame: one finger cannot start twice.
    if (m_Finger != FingerState::Up)
    {
        return;
    }
    m_Finger = FingerState::Began;
    m_Down = true;
}

void MouseTouches::Release(Vector2 position)
{
    m_Position = position;
    // A release with no finger down, such as one arriving after a cancelled press, has nothing to
    // end.
    if (m_Finger == FingerState::Up)
    {
        return;
    }
    m_Down = false;
    // The finger state is left alone so that EndFrame can still report Began before Ended.
    m_ReleasePending = true;
}

void MouseTouches::Wheel(float steps)
{
    if (steps == 0.0f || m_Finger != FingerState::Up)
    {
        return;
    }
    if (!m_Pinching)
    {
        m_Pinching = true;
        m_PinchBegan = true;
        // The centre is fixed when the pinch starts, so later pointer movement does not drag it.
        m_PinchCentre = m_Position;
        m_PinchSpread = PinchStartSpread;
    }
    m_PendingSpread += steps * PinchStepSpread;
}

void MouseTouches::Cancel()
{
    // Only flagged here; the Canceled touches come out of the next EndFrame, and with nothing down
    // none are sent.
    if (m_Finger != FingerState::Up || m_Pinching)
    {
        m_Cancelled = true;
    }
    m_Down = false;
}

std::vector<Touch> MouseTouches::EndFrame()
{
    std::vector<Touch> touches;
    if (m_Cancelled)
    {
        if (m_Finger != FingerState::Up)
        {
            touches.push_back({MouseFingerId, m_Position, m_Position - m_LastReported, TouchPhase::Canceled});
        }
        if (m_Pinching)
        {
            const Vector2 half{m_PinchSpread * 0.5f, 0.0f};
            touches.push_back({PinchFingerA, m_PinchCentre - half, {}, TouchPhase::Canceled});
            touches.push_back({PinchFingerB, m_PinchCentre + half, {}, TouchPhase::Canceled});
        }
        m_Finger = FingerState::Up;
        m_ReleasePending = false;
        m_Pinching = false;
        m_PendingSpread = 0.0f;
        m_Cancelled = false;
        return touches;
    }

    // A pending release is left for the next call: a click within frame 1 gives Began in frame 1
    // and Ended in frame 2.
    if (m_Finger == FingerState::Began)
    {
        touches.push_back({MouseFingerId, m_Position, {}, TouchPhase::Began});
        m_LastReported = m_Position;
        m_Finger = FingerState::Held;
    }
    else if (m_Finger == FingerState::Held)
    {
        const Vector2 delta = m_Position - m_LastReported;
        TouchPhase phase = delta == Vector2{} ? TouchPhase::Stationary : TouchPhase::Moved;
        if (m_ReleasePending)
        {
            phase = TouchPhase::Ended;
            m_Finger = FingerState::Up;
            m_ReleasePending = false;
        }
        touches.push_back({MouseFingerId, m_Position, delta, phase});
        m_LastReported = m_Position;
    }

    if (m_Pinching)
    {
        TouchPhase phase = TouchPhase::Stationary;
        float change = 0.0f;
        // The pending spread waits a frame, as Began must show the starting distance. One step up
        // gives Began at 200, Moved at 240, two Stationary frames, then Ended.
        if (m_PinchBegan)
        {
            phase = TouchPhase::Began;
            m_PinchBegan = false;
        }
        else if (m_PendingSpread != 0.0f)
        {
            // The floor keeps the fingers from meeting or crossing. Five steps down from 200 would
            // reach 0 but stop at 20, a change of -180, so each finger moves 90 inwards.
            const float spread = std::max(20.0f, m_PinchSpread + m_PendingSpread);
            change = spread - m_PinchSpread;
            m_PinchSpread = spread;
            m_PendingSpread = 0.0f;
            m_PinchIdle = 0;
            phase = TouchPhase::Moved;
        }
        else if (++m_PinchIdle >= PinchIdleFrames)
        {
            phase = TouchPhase::Ended;
            m_Pinching = false;
            m_PinchIdle = 0;
        }
        const Vector2 half{m_PinchSpread * 0.5f, 0.0f};
        const Vector2 move{change * 0.5f, 0.0f};
        touches.push_back({PinchFingerA, m_PinchCentre - half, Vector2{} - move, phase});
        touches.push_back({PinchFingerB, m_PinchCentre + half, move, phase});
    }
    return touches;
}

} // namespace engine::sdl
