#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/BICamera.h"
#include "support/TestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace Pavondel2
{
namespace
{
using engine::Bounds;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

constexpr float Frame = 1.0f / 30.0f;
// The authored half-height: 10.8 x 19.2 world units on the reference screen.
constexpr float Size = 9.6f;

void ExpectNear(const Vector3& expected, const Vector3& actual, float tolerance = 1e-3f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

class BICameraTest : public ::testing::Test
{
protected:
    BICameraTest()
    {
        engine::World::SetCurrent(&m_World);
        engine::Input::Reset();
        engine::Time::Reset();
    }
    ~BICameraTest() override
    {
        engine::Input::Reset();
        m_World.Clear();
        engine::World::SetCurrent(nullptr);
        engine::Time::Reset();
    }

    BICamera* MakeCamera(Vector2 screen = {1080.0f, 1920.0f}, Vector3 position = {0.0f, 0.0f, -10.0f})
    {
        engine::SceneObject* object = m_World.CreateObject("Main Camera");
        object->GetTransform()->SetPosition(position);
        auto* camera = object->AddComponent<engine::Camera>();
        camera->SetOrthographicSize(Size);
        camera->SetPixelSize(screen.x, screen.y);
        return object->AddComponent<BICamera>();
    }

    // A camera in a club 40 x 60 units large, framed at the origin.
    BICamera* MakeClubCamera()
    {
        BICamera* camera = MakeCamera();
        camera->DefaultOrthographicSize(Bounds({0.0f, 0.0f, 0.0f}, {40.0f, 60.0f, 0.0f}));
        return camera;
    }

    void Step(float delta = Frame)
    {
        engine::Time::BeginFrame(delta);
        m_World.RunUpdate();
        m_World.RunSequences();
        m_World.RunLateUpdate();
        m_World.RunEndOfFrame();
        m_World.FlushDestroyed();
        engine::Input::Writer().EndFrame();
    }

    void Touch(TouchPhase phase, Vector2 position, Vector2 delta = {}, int32_t finger = 0)
    {
        engine::Input::Writer().AddTouch({finger, position, delta, phase});
    }

    // A one-finger drag of moves equal steps, one a frame, then the finger lifts where it stopped.
    void Drag(Vector2 from, Vector2 step, int moves)
    {
        Touch(TouchPhase::Began, from);
        Step();
        Vector2 at = from;
        for (int i = 0; i < moves; ++i)
        {
            at += step;
            Touch(TouchPhase::Moved, at, step);
            Step();
        }
        Touch(TouchPhase::Ended, at);
        Step();
    }

    // Two fingers on the horizontal middle line, each moved outwards by spread pixels this frame.
    void PinchFrame(float gap, float spread)
    {
        Touch(TouchPhase::Moved, {540.0f - gap / 2.0f, 960.0f}, {-spread, 0.0f}, 0);
        Touch(TouchPhase::Moved, {540.0f + gap / 2.0f, 960.0f}, {spread, 0.0f}, 1);
        Step();
    }

    // A screen-overlay form with a button-sized image at its centre.
    void MakeFormButton(Vector2 centre, Vector2 size)
    {
        m_World.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
        engine::SceneObject* form = m_World.CreateObject("Form");
        auto* rect = form->AddComponent<engine::RectTransform>();
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({1.0f, 1.0f});
        rect->SetSizeDelta({0.0f, 0.0f});
        form->AddComponent<engine::Canvas>();
        engine::SceneObject* button = m_World.CreateObject("Button", form->GetTransform());
        auto* buttonRect = button->AddComponent<engine::RectTransform>();
        buttonRect->SetSizeDelta(size);
        buttonRect->SetAnchoredPosition(centre - Vector2{540.0f, 960.0f});
        button->AddComponent<engine::Image>();
    }

    static Vector3 At(BICamera* camera) { return camera->CachedTransform()->position(); }

    engine::World m_World;
};

TEST_F(BICameraTest, FitsTallScreensByWidthAndSetsUpItsLimits)
{
    struct Case
    {
        Vector2 screen;
        float size;
        float raisedBy;
    };
    // 1080 x 2340: 0.5625 / (1080 / 2340) = 1.21875.
    const Case cases[] = {
        {{1080.0f, 1920.0f}, Size, 0.0f},
        {{1080.0f, 2340.0f}, Size * 1.21875f, Size * 0.21875f},
        {{1440.0f, 1920.0f}, Size, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.screen.y);
        BICamera* camera = MakeCamera(c.screen, {0.0f, 1.0f, -10.0f});
        EXPECT_NEAR(c.size, camera->CurrentCamera()->orthographicSize(), 1e-4f);
        EXPECT_NEAR(1.0f + c.raisedBy, At(camera).y, 1e-4f);
        const float aspect = c.screen.x / c.screen.y;
        EXPECT_NEAR(2.0f * c.size * aspect, camera->CameraSize().x, 1e-4f);
        EXPECT_NEAR(2.0f * c.size, camera->CameraSize().y, 1e-4f);
        // Until the club is shown the boundary is the view itself, and zoom allows 1.3 x.
        EXPECT_EQ(camera->CameraSize().x, camera->Boundary().size.x);
        EXPECT_EQ(camera->CameraSize().y, camera->Boundary().size.y);
        EXPECT_NEAR(c.size, camera->OrthographicSize().x, 1e-4f);
        EXPECT_NEAR(c.size * 1.3f, camera->OrthographicSize().y, 1e-4f);
        m_World.Clear();
    }
}

TEST_F(BICameraTest, SetPositionKeepsTheViewInsideTheClub)
{
    BICamera* camera = MakeClubCamera();
    // 1.15 x the smallest size: the view is 12.42 x 22.08 in a 40 x 60 club.
    const Vector2 view = camera->CameraSize();
    ASSERT_NEAR(22.08f, view.y, 1e-3f);
    const float maxX = 20.0f - view.x / 2.0f;
    const float maxY = 30.0f - view.y / 2.0f;
    struct Case
    {
        Vector3 to;
        Vector3 expected;
    };
    const Case cases[] = {
        {{3.0f, -4.0f, 7.0f}, {3.0f, -4.0f, 7.0f}},
        {{100.0f, 100.0f, -10.0f}, {maxX, maxY, -10.0f}},
        {{-100.0f, -100.0f, -10.0f}, {-maxX, -maxY, -10.0f}},
        {{maxX, -maxY, -10.0f}, {maxX, -maxY, -10.0f}},
    };
    for (const Case& c : cases)
    {
        camera->SetPosition(c.to);
        ExpectNear(c.expected, At(camera));
    }

    struct Framing
    {
        const char* name;
        void (BICamera::*move)();
        Vector3 expected;
    };
    const Framing framings[] = {
        {"LeftBottom", &BICamera::MoveToLeftBottom, {-maxX, -maxY, -10.0f}},
        {"Bottom", &BICamera::MoveToBottom, {0.0f, -maxY, -10.0f}},
        {"MidTop", &BICamera::MoveToMidTop, {0.0f, maxY, -10.0f}},
        {"MidRight", &BICamera::MoveToMidRight, {maxX, 0.0f, -10.0f}},
    };
    for (const Framing& f : framings)
    {
        SCOPED_TRACE(f.name);
        (camera->*f.move)();
        ExpectNear(f.expected, At(camera));
    }
    ExpectNear({-maxX, -maxY, -10.0f}, camera->GetLeftBottomPosition());
    ExpectNear({-view.x / 2.0f, -maxY, -10.0f}, camera->GetMidBottomPosition());
}

TEST_F(BICameraTest, ZoomStaysWithinItsLimitsAndPullsTheViewInside)
{
    BICamera* camera = MakeClubCamera();
    EXPECT_NEAR(Size * 1.15f, camera->CurrentCamera()->orthographicSize(), 1e-4f);
    EXPECT_NEAR(Size * 1.5f, camera->OrthographicSize().y, 1e-4f);

    camera->Zoom(-100.0f);
    EXPECT_NEAR(Size, camera->CurrentCamera()->orthographicSize(), 1e-4f);
    camera->Zoom(100.0f);
    EXPECT_NEAR(Size * 1.5f, camera->CurrentCamera()->orthographicSize(), 1e-4f);
    EXPECT_NEAR(2.0f * Size * 1.5f, camera->CameraSize().y, 1e-4f);

    // At the top edge when zoomed in, zooming out pushes the camera down so the view still fits.
    camera->Zoom(-100.0f);
    camera->MoveToMidTop();
    ASSERT_NEAR(30.0f - Size, At(camera).y, 1e-4f);
    camera->Zoom(2.0f);
    EXPECT_NEAR(30.0f - (Size + 2.0f), At(camera).y, 1e-4f);

    // Pinching in: the fingers close, the half-height grows by 0.02 a pixel.
    const float before = camera->CurrentCamera()->orthographicSize();
    PinchFrame(400.0f, -50.0f);
    EXPECT_NEAR(before + 100.0f * 0.02f, camera->CurrentCamera()->orthographicSize(), 1e-4f);
    PinchFrame(400.0f, 25.0f);
    EXPECT_NEAR(before + 1.0f, camera->CurrentCamera()->orthographicSize(), 1e-4f);
    // Pinching far beyond the limits still ends at them.
    for (int i = 0; i < 20; ++i)
    {
        PinchFrame(400.0f, -200.0f);
    }
    EXPECT_NEAR(Size * 1.5f, camera->CurrentCamera()->orthographicSize(), 1e-4f);
}

TEST_F(BICameraTest, DragPansWithTheFingerAndCoastsToAStop)
{
    BICamera* camera = MakeClubCamera();
    const float unitsPerPixel = camera->CameraSize().y / 1920.0f;
    // Right by 30 pixels a frame for three frames: the scene follows the finger, so the camera goes left.
    Touch(TouchPhase::Began, {540.0f, 960.0f});
    Step();
    for (int i = 1; i <= 3; ++i)
    {
        Touch(TouchPhase::Moved, {540.0f + 30.0f * static_cast<float>(i), 960.0f}, {30.0f, 0.0f});
        Step();
        EXPECT_NEAR(-90.0f * unitsPerPixel * static_cast<float>(i) / 3.0f, At(camera).x, 1e-4f);
    }
    Touch(TouchPhase::Ended, {630.0f, 960.0f});
    Step();

    // Coasting: each frame the speed keeps 0.0001 ^ (1/30), about 74 %, until below 1 unit a second.
    const float keep = std::pow(0.0001f, Frame);
    ASSERT_NEAR(0.7356f, keep, 1e-3f);
    std::vector<float> steps;
    float last = At(camera).x;
    for (int i = 0; i < 60; ++i)
    {
        Step();
        steps.push_back(At(camera).x - last);
        last = At(camera).x;
    }
    ASSERT_LT(steps[0], 0.0f);
    EXPECT_NEAR(keep, steps[1] / steps[0], 1e-3f);
    EXPECT_NEAR(keep, steps[2] / steps[1], 1e-3f);
    // It comes to rest: its last step was still at 1 unit a second or more, and one more decay would
    // have taken it below.
    EXPECT_EQ(0.0f, steps.back());
    size_t moving = 0;
    while (moving < steps.size() && steps[moving] != 0.0f)
    {
        ++moving;
    }
    ASSERT_GT(moving, 2u);
    const float lastSpeed = std::abs(steps[moving - 1]) / Frame;
    EXPECT_GE(lastSpeed, 1.0f - 1e-3f);
    EXPECT_LT(lastSpeed * keep, 1.0f + 1e-3f);
}

TEST_F(BICameraTest, FramesWithNoElapsedTimeNeverBreakThePosition)
{
    BICamera* camera = MakeClubCamera();
    Touch(TouchPhase::Began, {540.0f, 960.0f});
    Step(0.0f);
    Touch(TouchPhase::Moved, {600.0f, 960.0f}, {60.0f, 0.0f});
    Step(0.0f);
    Touch(TouchPhase::Ended, {600.0f, 960.0f});
    Step(0.0f);
    Step(0.0f);
    const Vector3 at = At(camera);
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
    // The pan itself still happened; there was just no speed to coast with.
    EXPECT_NEAR(-60.0f * camera->CameraSize().y / 1920.0f, at.x, 1e-4f);
    Step();
    EXPECT_EQ(at, At(camera));
}

TEST_F(BICameraTest, TouchesOnAFormOrWhileFollowingDoNotPan)
{
    BICamera* camera = MakeClubCamera();
    MakeFormButton({540.0f, 400.0f}, {300.0f, 120.0f});

    // Starting on the button does nothing to the camera.
    Drag({540.0f, 400.0f}, {40.0f, 40.0f}, 5);
    ExpectNear({0.0f, 0.0f, -10.0f}, At(camera));

    // A drag that wanders onto the form stops panning there, but panned until then.
    Touch(TouchPhase::Began, {540.0f, 700.0f});
    Step();
    for (float y : {600.0f, 500.0f, 400.0f})
    {
        Touch(TouchPhase::Moved, {540.0f, y}, {0.0f, -100.0f});
        Step();
    }
    EXPECT_NEAR(200.0f * camera->CameraSize().y / 1920.0f, At(camera).y, 1e-3f);
    Touch(TouchPhase::Ended, {540.0f, 400.0f});
    Step();
    // Two fingers with one on the form do not zoom.
    const float size = camera->CurrentCamera()->orthographicSize();
    Touch(TouchPhase::Moved, {540.0f, 400.0f}, {0.0f, -30.0f}, 0);
    Touch(TouchPhase::Moved, {540.0f, 1400.0f}, {0.0f, 30.0f}, 1);
    Step();
    EXPECT_EQ(size, camera->CurrentCamera()->orthographicSize());

    // Following: touches are ignored and the camera closes 10 % of the gap a frame.
    for (int i = 0; i < 30; ++i)
    {
        Step();
    }
    engine::SceneObject* target = m_World.CreateObject("Car");
    target->GetTransform()->SetPosition({5.0f, 2.0f, 0.0f});
    const Vector3 from = At(camera);
    camera->FollowTarget(target);
    Touch(TouchPhase::Began, {540.0f, 1200.0f});
    Step();
    ExpectNear({from.x + (5.0f - from.x) * 0.1f, from.y + (2.0f - from.y) * 0.1f, -10.0f}, At(camera));
    Touch(TouchPhase::Moved, {900.0f, 1200.0f}, {360.0f, 0.0f});
    Step();
    EXPECT_GT(At(camera).x, from.x);

    // A followed object that is destroyed ends the following; touches work again.
    engine::World::Destroy(target);
    Step();
    Step();
    EXPECT_EQ(nullptr, camera->FollowTargetObject());
    const Vector3 stopped = At(camera);
    Drag({540.0f, 1200.0f}, {0.0f, 60.0f}, 1);
    EXPECT_LT(At(camera).y, stopped.y);

    // Switched-off gestures do nothing either.
    camera->SetDisableGesture(true);
    const Vector3 still = At(camera);
    Drag({540.0f, 1200.0f}, {50.0f, 0.0f}, 3);
    EXPECT_EQ(still, At(camera));
}

// Awaits the camera's move from a component of its own, as the tutorial does.
class MoveWaiter : public engine::Component
{
public:
    bool Done = false;
    void Wait(BICamera* camera) { StartSequence(Run(camera)); }

private:
    engine::Sequence Run(BICamera* camera)
    {
        co_await camera->WaitForManualMoveCompleted();
        Done = true;
    }
};

TEST_F(BICameraTest, ScriptedMoveGoesThroughClampedTargetsThenReportsDone)
{
    BICamera* camera = MakeClubCamera();
    auto* waiter = m_World.CreateObject("Tutorial")->AddComponent<MoveWaiter>();
    const float maxX = 20.0f - camera->CameraSize().x / 2.0f;

    // 30 units a second: one unit a frame. The second target lies outside the club.
    Step();
    camera->MoveTo(30.0f, {{3.0f, 0.0f, 0.0f}, {100.0f, 0.0f, 0.0f}});
    waiter->Wait(camera);
    EXPECT_TRUE(camera->ManualMoving());
    // The first step is taken at once, before any frame.
    EXPECT_NEAR(1.0f, At(camera).x, 1e-4f);
    Step();
    Step();
    ExpectNear({3.0f, 0.0f, -10.0f}, At(camera));
    int frames = 0;
    while (camera->ManualMoving() && frames < 100)
    {
        Step();
        ++frames;
    }
    EXPECT_FALSE(camera->ManualMoving());
    ExpectNear({maxX, 0.0f, -10.0f}, At(camera));
    EXPECT_NEAR(std::ceil(maxX - 3.0f), static_cast<float>(frames), 1.0f);
    Step();
    EXPECT_TRUE(waiter->Done);

    // A new move replaces the one under way; following ends it.
    camera->MoveTo(30.0f, {{-maxX, 0.0f, 0.0f}});
    camera->MoveTo(30.0f, {{maxX - 5.0f, 0.0f, 0.0f}});
    for (int i = 0; i < 10; ++i)
    {
        Step();
    }
    ExpectNear({maxX - 5.0f, 0.0f, -10.0f}, At(camera));
    EXPECT_FALSE(camera->ManualMoving());
    camera->MoveTo(1.0f, {{0.0f, 0.0f, 0.0f}});
    camera->FollowTarget(nullptr);
    EXPECT_FALSE(camera->ManualMoving());
}

TEST_F(BICameraTest, ADisabledCameraEndsItsMoveSoNobodyWaitsForEver)
{
    BICamera* camera = MakeClubCamera();
    auto* waiter = m_World.CreateObject("Tutorial")->AddComponent<MoveWaiter>();
    camera->MoveTo(1.0f, {{8.0f, 0.0f, 0.0f}});
    waiter->Wait(camera);
    Step();
    camera->GetSceneObject()->SetActive(false);
    EXPECT_FALSE(camera->ManualMoving());
    Step();
    EXPECT_TRUE(waiter->Done);

    // While inactive a move cannot start, so it is not reported as under way.
    testsupport::LogCapture log;
    camera->MoveTo(1.0f, {{8.0f, 0.0f, 0.0f}});
    EXPECT_FALSE(camera->ManualMoving());
}

TEST_F(BICameraTest, ResetCameraCentresAndLocksTheView)
{
    BICamera* camera = MakeClubCamera();
    camera->SetPosition({5.0f, 5.0f, -10.0f});
    camera->ResetCamera();
    ExpectNear({0.0f, 0.0f, -10.0f}, At(camera));
    EXPECT_NEAR(Size, camera->CurrentCamera()->orthographicSize(), 1e-4f);
    Drag({540.0f, 960.0f}, {60.0f, 60.0f}, 4);
    for (int i = 0; i < 10; ++i)
    {
        Step();
    }
    ExpectNear({0.0f, 0.0f, -10.0f}, At(camera));

    // ChangeOrthographicSize leaves the view size (and so the clamping) alone.
    const Vector2 view = camera->CameraSize();
    camera->ChangeOrthographicSize(12.0f);
    EXPECT_EQ(12.0f, camera->CurrentCamera()->orthographicSize());
    EXPECT_EQ(view, camera->CameraSize());
}

} // namespace
} // namespace Pavondel2
