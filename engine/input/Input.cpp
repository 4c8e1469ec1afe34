/*
 * Keeps one process-wide snapshot of touches, mouse and keys, which the setters fill and the
 * static getters read through the same Writer() object. Down and up edges are not stored: they
 * come from comparing current buttons and keys with the copies EndFrame takes, so EndFrame must
 * run once after each frame's readers. The mouse position and held buttons and keys carry over
 * from frame to frame.
 */
#include "engine/input/Input.h"

namespace engine
{

Input& Input::Writer()
{
    static Input s_Input;
    return s_Input;
}

void Input::Reset()
{
    Writer() = Input{};
}

// Maps values outside the enum to s_KeyCount, negative ones included, as the cast makes them huge.
// Callers must check for that value before using a bitset, whose test and set throw on a bad
// index.
size_t Input::KeyIndex(Key key)
{
    const auto index = static_cast<size_t>(key);
    return index < s_KeyCount ? index : s_KeyCount;
}

int32_t Input::TouchCount()
{
    return static_cast<int32_t>(Writer().m_Touches.size());
}

Touch Input::GetTouch(int32_t index)
{
    const auto& touches = Writer().m_Touches;
    if (index < 0 || static_cast<size_t>(index) >= touches.size())
    {
        return Touch{};
    }
    return touches[static_cast<size_t>(index)];
}

Vector2 Input::MousePosition()
{
    return Writer().m_MousePosition;
}

bool Input::GetMouseButton(int32_t button)
{
    return button >= 0 && button < s_MouseButtons && Writer().m_Buttons[button];
}

bool Input::GetMouseButtonDown(int32_t button)
{
    return button >= 0 && button < s_MouseButtons && Writer().m_Buttons[button] &&
           !Writer().m_PreviousButtons[button];
}

bool Input::GetMouseButtonUp(int32_t button)
{
    return button >= 0 && button < s_MouseButtons && !Writer().m_Buttons[button] &&
           Writer().m_PreviousButtons[button];
}

Vector2 Input::MouseScrollDelta()
{
    return Writer().m_Scroll;
}

bool Input::GetKey(Key key)
{
    const size_t i = KeyIndex(key);
    return i < s_KeyCount && Writer().m_Keys.test(i);
}

bool Input::GetKeyDown(Key key)
{
    const size_t i = KeyIndex(key);
    return i < s_KeyCount && Writer().m_Keys.test(i) && !Writer().m_PreviousKeys.test(i);
}

void Input::SetMouseButton(int32_t button, bool down)
{
    if (button >= 0 && button < s_MouseButtons)
    {
        m_Buttons[button] = down;
    }
}

void Input::SetKey(Key key, bool down)
{
    const size_t i = KeyIndex(key);
    if (i >= s_KeyCount)
    {
        return;
    }
    m_Keys.set(i, down);
    // A real hold wins over an earlier PressKey in the same frame; with the mark left set,
    // EndFrame would drop the held key.
    m_OneFrameKeys.reset(i);
}

void Input::PressKey(Key key)
{
    const size_t i = KeyIndex(key);
    if (i >= s_KeyCount)
    {
        return;
    }
    m_Keys.set(i);
    m_OneFrameKeys.set(i);
}

void Input::EndFrame()
{
    // A one-frame press counts as released by the next frame, so pressing again then is a new press.
    m_Keys &= ~m_OneFrameKeys;
    m_OneFrameKeys.reset();
    m_PreviousKeys = m_Keys;
    for (int32_t b = 0; b < s_MouseButtons; ++b)
    {
        m_PreviousButtons[b] = m_Buttons[b];
    }
    m_Touches.clear();
    m_Scroll = Vector2{};
}

} // namespace engine
