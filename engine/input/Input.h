#pragma once

#include "engine/core/Vector.h"

#include <bitset>
#include <cstdint>
#include <vector>

namespace engine
{

enum class TouchPhase
{
    Began,
    Moved,
    Stationary,
    Ended,
    Canceled,
};

struct Touch
{
    int32_t fingerId = 0;
    // Screen pixels of the 1080 x 1920 reference screen.
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

enum class Key
{
    Escape,
    // The Android back key arrives as Escape.
    Back = Escape,
    Space,
    Return,
    Backspace,
    Tab,
    Delete,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Count,
};

// This frame's input. Game code reads it through the statics; input sources (and scripts) write it
// through Writer() before the frame's updates run. At the end of each frame the Application calls
// EndFrame, which forgets the touches, the scroll and the keys pressed for one frame.
class Input
{
public:
    static int32_t TouchCount();
    // A default Touch when out of range.
    static Touch GetTouch(int32_t index);
    static Vector2 MousePosition();
    // Buttons 0 (left), 1 (right), 2 (middle); others read as not pressed.
    static bool GetMouseButton(int32_t button);
    static bool GetMouseButtonDown(int32_t button);
    static bool GetMouseButtonUp(int32_t button);
    static Vector2 MouseScrollDelta();
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);

    static Input& Writer();
    // Back to no input at all (for tests).
    static void Reset();

    void SetTouches(std::vector<Touch> touches) { m_Touches = std::move(touches); }
    void AddTouch(const Touch& touch) { m_Touches.push_back(touch); }
    void SetMousePosition(Vector2 position) { m_MousePosition = position; }
    void SetMouseButton(int32_t button, bool down);
    void AddMouseScrollDelta(Vector2 delta) { m_Scroll += delta; }
    // Held until set up again.
    void SetKey(Key key, bool down);
    // Down for this frame only.
    void PressKey(Key key);
    void EndFrame();

private:
    static constexpr int32_t s_MouseButtons = 3;
    static constexpr size_t s_KeyCount = static_cast<size_t>(Key::Count);
    static size_t KeyIndex(Key key);

    std::vector<Touch> m_Touches;
    Vector2 m_MousePosition;
    Vector2 m_Scroll;
    bool m_Buttons[s_MouseButtons] = {};
    bool m_PreviousButtons[s_MouseButtons] = {};
    std::bitset<s_KeyCount> m_Keys;
    std::bitset<s_KeyCount> m_PreviousKeys;
    std::bitset<s_KeyCount> m_OneFrameKeys;
};

} // namespace engine
