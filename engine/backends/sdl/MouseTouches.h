#pragma once

#include "engine/core/Vector.h"
#include "engine/input/Input.h"

#include <cstdint>
#include <vector>

namespace engine::sdl
{

// Turns mouse events into the touches a phone would report, one frame at a time: the left button is
// one finger; the wheel is two fingers pinching around the pointer (up spreads them, zooming in).
// Positions are reference pixels. A press and release inside one frame still gives a Began frame and
// then an Ended frame, so a quick click is never lost.
class MouseTouches
{
public:
    static constexpr int32_t MouseFingerId = 0;
    static constexpr int32_t PinchFingerA = 1;
    static constexpr int32_t PinchFingerB = 2;
    // Distance between the pinching fingers when a pinch starts, and its change per wheel step.
    static constexpr float PinchStartSpread = 200.0f;
    static constexpr float PinchStepSpread = 40.0f;
    // Frames without wheel movement before the pinch lifts.
    static constexpr int32_t PinchIdleFrames = 3;

    void MoveTo(Vector2 position);
    void Press(Vector2 position);
    void Release(Vector2 position);
    // Wheel steps, positive away from the user.
    void Wheel(float steps);
    // Ends every touch now (the window lost focus).
    void Cancel();

    // This frame's touches; advances the phases.
    std::vector<Touch> EndFrame();

    Vector2 Position() const { return m_Position; }
    bool IsPressed() const { return m_Down; }

private:
    enum class FingerState
    {
        Up,
        Began,
        Held,
    };

    Vector2 m_Position;
    Vector2 m_LastReported;
    FingerState m_Finger = FingerState::Up;
    bool m_Down = false;
    bool m_ReleasePending = false;
    bool m_Cancelled = false;

    bool m_Pinching = false;
    bool m_PinchBegan = false;
    Vector2 m_PinchCentre;
    float m_PinchSpread = PinchStartSpread;
    float m_PendingSpread = 0.0f;
    int32_t m_PinchIdle = 0;
};

} // namespace engine::sdl
