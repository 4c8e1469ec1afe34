/*
 * Checks the arithmetic that carries window points to the reference screen and the little state
 * machine that turns mouse input into touches; no window or SDL event is involved. For
 * MouseTouches, calls such as Press, MoveTo and Wheel gather input, and each EndFrame returns the
 * touches of that frame and moves on to the next state. The number of EndFrame calls is therefore
 * part of what each test checks.
 */
#include "engine/backends/sdl/MouseTouches.h"
#include "engine/backends/sdl/ReferenceViewport.h"

#include <gtest/gtest.h>

namespace
{
using engine::TouchPhase;
using engine::Vector2;
using engine::sdl::MouseTouches;
using engine::sdl::ReferenceViewport;

TEST(ReferenceViewport, FitsTheReferenceScreenWithBars)
{
    struct Case
    {
        int w, h;
        float x, y, scale;
    };
    // The scale is the smaller of w / 1080 and h / 1920, and what is left over is split into two
    // equal bars. For 1080 x 1080 the scale is 1080 / 1920 = 0.5625, the picture is 607.5 wide,
    // and each bar is (1080 - 607.5) / 2 = 236.25.
    const Case cases[] = {
        {540, 960, 0.0f, 0.0f, 0.5f},         // the default window: exact fit
        {1080, 1080, 236.25f, 0.0f, 0.5625f}, // too wide: bars left and right
        {1080, 2400, 0.0f, 240.0f, 1.0f},     // too tall: bars above and below
        {0, 0, 0.0f, 0.0f, 1.0f},             // a minimised window divides by nothing
    };
    for (const Case& c : cases)
    {
        const ReferenceViewport v = ReferenceViewport::Fit(c.w, c.h);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_FLOAT_EQ(v.Scale, c.scale);
        EXPECT_FLOAT_EQ(v.X, c.x);
        EXPECT_FLOAT_EQ(v.Y, c.y);
    }
}

TEST(ReferenceViewport, ReferenceIsYUpFromTheBottomLeft)
{
    // At scale 1 the picture fills window rows 240 to 2160, so row 2160 is reference y 0.
    const ReferenceViewport v = ReferenceViewport::Fit(1080, 2400);
    // The window's top-left pixel inside the picture is the reference's top-left corner.
    EXPECT_EQ(v.ToReference({0.0f, 240.0f}), (Vector2{0.0f, 1920.0f}));
    EXPECT_EQ(v.ToReference({1080.0f, 2160.0f}), (Vector2{1080.0f, 0.0f}));
    // Going to the window and back must give the same point: y 456 becomes row 240 + 1920 - 456 =
    // 1704 and returns to 456.
    const Vector2 p{123.0f, 456.0f};
    const Vector2 back = v.ToReference(v.ToTarget(p));
    EXPECT_FLOAT_EQ(back.x, p.x);
    EXPECT_FLOAT_EQ(back.y, p.y);
}

// Keeps just the phases, in touch order, so a test can compare a whole frame in one line and check
// the number of touches with it.
std::vector<TouchPhase> Phases(const std::vector<engine::Touch>& touches)
{
    std::vector<TouchPhase> phases;
    for (const auto& t : touches)
    {
        phases.push_back(t.phase);
    }
    return phases;
}

TEST(MouseTouches, AClickInsideOneFrameStillBeginsAndEnds)
{
    MouseTouches mouse;
    mouse.Press({100.0f, 200.0f});
    mouse.Release({100.0f, 200.0f});
    // The release is held back one frame. Began and Ended can't share a frame, as a touch has one
    // phase per frame.
    const auto first = mouse.EndFrame();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].phase, TouchPhase::Began);
    EXPECT_EQ(first[0].position, (Vector2{100.0f, 200.0f}));
    EXPECT_EQ(Phases(mouse.EndFrame()), std::vector<TouchPhase>{TouchPhase::Ended});
    EXPECT_TRUE(mouse.EndFrame().empty());
}

TEST(MouseTouches, ADragMovesWithDeltasThenEnds)
{
    MouseTouches mouse;
    mouse.Press({10.0f, 10.0f});
    EXPECT_EQ(Phases(mouse.EndFrame()), std::vector<TouchPhase>{TouchPhase::Began});
    mouse.MoveTo({40.0f, 50.0f});
    const auto moved = mouse.EndFrame();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].phase, TouchPhase::Moved);
    // The delta is taken from the position of the frame before: (40 - 10, 50 - 10).
    EXPECT_EQ(moved[0].deltaPosition, (Vector2{30.0f, 40.0f}));
    // A held button with no new motion still reports its touch.
    EXPECT_EQ(Phases(mouse.EndFrame()), std::vector<TouchPhase>{TouchPhase::Stationary});
    mouse.Release({45.0f, 50.0f});
    const auto ended = mouse.EndFrame();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].phase, TouchPhase::Ended);
    // The final touch takes the release point, even though no move to it was reported.
    EXPECT_EQ(ended[0].position, (Vector2{45.0f, 50.0f}));
    // Motion without the button is no touch.
    mouse.MoveTo({0.0f, 0.0f});
    EXPECT_TRUE(mouse.EndFrame().empty());
}

TEST(MouseTouches, TheWheelPinchesTwoFingersAroundThePointer)
{
    MouseTouches mouse;
    // The wheel has no position of its own; the pinch is centred on where the pointer was last
    // moved.
    mouse.MoveTo({500.0f, 900.0f});
    mouse.Wheel(2.0f);
    const auto began = mouse.EndFrame();
    ASSERT_EQ(Phases(began), (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Began}));
    const float startSpread = began[1].position.x - began[0].position.x;
    EXPECT_FLOAT_EQ(startSpread, MouseTouches::PinchStartSpread);
    EXPECT_FLOAT_EQ((began[0].position.x + began[1].position.x) * 0.5f, 500.0f);

    // The wheel turn shows one frame late. The first frame puts both fingers down at the starting
    // spread, and this one widens it by two steps, so readers of the touches see a change and not
    // just a wide start.
    const auto spread = mouse.EndFrame();
    ASSERT_EQ(Phases(spread), (std::vector<TouchPhase>{TouchPhase::Moved, TouchPhase::Moved}));
    EXPECT_FLOAT_EQ(spread[1].position.x - spread[0].position.x,
                    startSpread + 2.0f * MouseTouches::PinchStepSpread);

    mouse.Wheel(-1.0f);
    const auto closer = mouse.EndFrame();
    EXPECT_LT(closer[1].position.x - closer[0].position.x, spread[1].position.x - spread[0].position.x);

    // Idle frames lift the fingers.
    std::vector<TouchPhase> last;
    // Exactly this many frames without the wheel: the last of them ends both fingers, and the
    // frame after it is empty.
    for (int i = 0; i < MouseTouches::PinchIdleFrames; ++i)
    {
        last = Phases(mouse.EndFrame());
    }
    EXPECT_EQ(last, (std::vector<TouchPhase>{TouchPhase::Ended, TouchPhase::Ended}));
    EXPECT_TRUE(mouse.EndFrame().empty());
}

TEST(MouseTouches, LosingFocusCancelsAHeldTouch)
{
    MouseTouches mouse;
    mouse.Press({10.0f, 10.0f});
    // The touch has to have begun in an earlier frame for this case, so the cancel meets a finger
    // that is already down.
    mouse.EndFrame();
    mouse.Cancel();
    EXPECT_EQ(Phases(mouse.EndFrame()), std::vector<TouchPhase>{TouchPhase::Canceled});
    EXPECT_TRUE(mouse.EndFrame().empty());
    // A release that comes after the cancel starts nothing.
    mouse.Release({10.0f, 10.0f});
    EXPECT_TRUE(mouse.EndFrame().empty());
}
} // namespace
