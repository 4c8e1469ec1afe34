/*
 * Turns the SDL events waiting at each Poll into the Input's keys, buttons, scroll, pointer and
 * touches. Motion and the left button pass through m_Touches in reference coordinates, and the
 * resulting touches are added once the queue is empty. Quit and focus go to the current
 * Application when there is one. A key release may be carried to the next Poll in
 * m_ReleaseNextPoll, so Poll is meant to run once per frame.
 */
#include "engine/backends/sdl/SdlInput.h"

#include "engine/app/Application.h"
#include "engine/backends/sdl/SdlWindow.h"

#include <SDL.h>
#include <algorithm>
#include <optional>

namespace engine::sdl
{

namespace
{
std::optional<Key> KeyOf(SDL_Keycode code)
{
    switch (code)
    {
    case SDLK_ESCAPE:
    // The Back button of an Android device arrives as this key.
    case SDLK_AC_BACK:
        return Key::Escape;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Return;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_DELETE:
        return Key::Delete;
    case SDLK_UP:
        return Key::UpArrow;
    case SDLK_DOWN:
        return Key::DownArrow;
    case SDLK_LEFT:
        return Key::LeftArrow;
    case SDLK_RIGHT:
        return Key::RightArrow;
    default:
        return std::nullopt;
    }
}

// The Input's numbering differs from SDL's, where middle is 2 and right is 3. Poll ignores the -1
// of further buttons.
int32_t ButtonIndex(Uint8 button)
{
    switch (button)
    {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}
} // namespace

void SdlInput::Poll(Input& input)
{
    // Done before new events are read, so a key pressed again in this poll ends up down.
    for (Key key : m_ReleaseNextPoll)
    {
        input.SetKey(key, false);
    }
    m_ReleaseNextPoll.clear();
    std::vector<Key> pressedNow;

    // Taken once per poll, so all mouse events of one batch are converted alike.
    const ReferenceViewport viewport = m_Window.WindowViewport();
    auto toReference = [&](int x, int y) {
        return viewport.ToReference({static_cast<float>(x), static_cast<float>(y)});
    };
    Application* application = Application::Current();

    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
    {
        switch (event.type)
        {
        case SDL_QUIT:
            if (application != nullptr)
            {
                application->RequestQuit();
            }
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && application != nullptr)
            {
                application->SetFocus(true);
            }
            else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            {
                // Done with or without an Application: a button let go while another window has
                // the focus may not be reported here.
                m_Touches.Cancel();
                if (application != nullptr)
                {
                    application->SetFocus(false);
                }
            }
            break;
        case SDL_MOUSEMOTION:
            m_Touches.MoveTo(toReference(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        {
            const int32_t button = ButtonIndex(event.button.button);
            if (button >= 0)
            {
                input.SetMouseButton(button, true);
            }
            // Only the left button acts as a finger; the others reach the Input as mouse buttons
            // alone.
            if (button == 0)
            {
                m_Touches.Press(toReference(event.button.x, event.button.y));
            }
            break;
        }
        case SDL_MOUSEBUTTONUP:
        {
            const int32_t button = ButtonIndex(event.button.button);
            if (button >= 0)
            {
                input.SetMouseButton(button, false);
            }
            if (button == 0)
            {
                m_Touches.Release(toReference(event.button.x, event.button.y));
            }
            break;
        }
        case SDL_MOUSEWHEEL:
        {
            const float steps = event.wheel.preciseY;
            input.AddMouseScrollDelta({event.wheel.preciseX, steps});
            m_Touches.Wheel(steps);
            break;
        }
        case SDL_KEYDOWN:
            // A held key sends further key-downs marked as repeats; only the first one is a press.
            if (event.key.repeat == 0)
            {
                if (const std::optional<Key> key = KeyOf(event.key.keysym.sym))
                {
                    input.SetKey(*key, true);
                    pressedNow.push_back(*key);
                }
            }
            break;
        case SDL_KEYUP:
            if (const std::optional<Key> key = KeyOf(event.key.keysym.sym))
            {
                // With down and up in one batch, releasing at once would hide the press from the
                // frame. A quick tap on Space is therefore down for this frame and goes up at the
                // start of the next Poll.
                if (std::find(pressedNow.begin(), pressedNow.end(), *key) != pressedNow.end())
                {
                    m_ReleaseNextPoll.push_back(*key);
                }
                else
                {
                    input.SetKey(*key, false);
                }
            }
            break;
        default:
            break;
        }
    }

    // Read after the queue is empty, so the frame sees the last position rather than one from the
    // middle of the batch.
    input.SetMousePosition(m_Touches.Position());
    for (const Touch& touch : m_Touches.EndFrame())
    {
        input.AddTouch(touch);
    }
}

} // namespace engine::sdl
