/*
 * Pushes made-up events through SDL's own queue and checks what the engine reports once they are
 * polled. A test queues its events first; each Frame then polls them into Input, runs the test's
 * checks and closes the frame. Input is static state shared by all tests in the process, so the
 * fixture resets it before and after each one.
 */
#include "engine/app/Application.h"
#include "engine/backends/sdl/SdlInput.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/input/Input.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
using engine::Input;
using engine::Key;
using engine::TouchPhase;

// A window on SDL's dummy video driver (no display needed), 540 x 960: half the reference size.
class SdlInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before the window is made, as SDL reads the variable when its video starts.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        m_Window = engine::sdl::SdlWindow::Create("test", 540, 960, error);
        ASSERT_NE(m_Window, nullptr) << error;
        // Making a window queues events of its own, such as focus and size changes. They are
        // pumped in and thrown away, so the first poll of a test sees just what the test pushed.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        Input::Reset();
        m_Input = std::make_unique<engine::sdl::SdlInput>(*m_Window);
    }
    void TearDown() override { Input::Reset(); }

    void Push(SDL_Event event)
    {
        // SDL copies the event into its queue, so the local event may go out of scope at once.
        event.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&event);
    }
    // Takes window pixels, y down. It fills the button part of the event union, so the type must
    // be a button press or release.
    void Mouse(Uint32 type, int x, int y)
    {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    void KeyEvent(Uint32 type, SDL_Keycode code)
    {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        Push(e);
    }
    // One frame's poll, then the frame's end.
    void Frame(const std::function<void()>& during = {})
    {
        // The checks run between poll and EndFrame because a state such as "went down this frame"
        // is gone after the frame ends. A failed ASSERT inside the callback leaves just the
        // callback, so EndFrame still runs.
        m_Input->Poll(Input::Writer());
        if (during)
        {
            during();
        }
        Input::Writer().EndFrame();
    }

    // Handed to neither the window nor the input, yet the polls change its focus and quit state.
    engine::Application m_Application;
    std::unique_ptr<engine::sdl::SdlWindow> m_Window;
    std::unique_ptr<engine::sdl::SdlInput> m_Input;
};

TEST_F(SdlInputTest, TheMouseIsAFingerInReferencePixels)
{
    // Half scale doubles the point: x 270 * 2 = 540, y (960 - 240) * 2 = 1440.
    Mouse(SDL_MOUSEBUTTONDOWN, 270, 240);
    Frame(
        [&]
        {
            ASSERT_EQ(Input::TouchCount(), 1);
            EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
            // Window y down at half scale; reference y up.
            EXPECT_EQ(Input::GetTouch(0).position, (engine::Vector2{540.0f, 1440.0f}));
            EXPECT_TRUE(Input::GetMouseButtonDown(0));
        });
    Mouse(SDL_MOUSEBUTTONUP, 280, 240);
    Frame(
        [&]
        {
            ASSERT_EQ(Input::TouchCount(), 1);
            EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
            EXPECT_EQ(Input::GetTouch(0).position, (engine::Vector2{560.0f, 1440.0f}));
        });
    Frame([&] { EXPECT_EQ(Input::TouchCount(), 0); });
}

TEST_F(SdlInputTest, EscapeIsTheBackKeyEvenWhenTappedWithinAFrame)
{
    // Both events wait in the queue for the same poll. The press must still show in that frame,
    // and the key must be up by the next.
    KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE);
    KeyEvent(SDL_KEYUP, SDLK_ESCAPE);
    Frame([&] { EXPECT_TRUE(Input::GetKeyDown(Key::Back)); });
    Frame([&] { EXPECT_FALSE(Input::GetKey(Key::Back)); });
}

TEST_F(SdlInputTest, FocusAndClosingReachTheApplication)
{
    // The same event is pushed twice with its kind changed between; the queue holds copies, so the
    // change can't reach the first one.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    Frame();
    EXPECT_FALSE(m_Application.HasFocus());
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Push(focus);
    Frame();
    EXPECT_TRUE(m_Application.HasFocus());

    EXPECT_FALSE(m_Application.IsQuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    Frame();
    EXPECT_TRUE(m_Application.IsQuitRequested());
}
} // namespace
