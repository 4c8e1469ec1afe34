/*
 * Checks an orthographic camera's mapping between pixels and world units, its view test on boxes,
 * its limits on settings and the choice of a world's main camera. The fixture builds a fresh world
 * with one camera at (2, 3, -10), and the expected numbers follow from that position and a
 * half-height of 9.6. Clamping a view to a boundary is a static function, so its test needs no
 * world.
 */
#include "engine/camera/Camera.h"
#include "engine/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using engine::Bounds;
using engine::Camera;
using engine::Vector2;
using engine::Vector3;

// The base SetUp runs before the world gets its camera. At 9.6 the view reaches 9.6 units up and
// down from the centre and 9.6 * 0.5625 = 5.4 to each side.
class CameraTest : public enginetest::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        engine::SceneObject* object = m_World.CreateObject("Camera");
        object->GetTransform()->SetPosition({2.0f, 3.0f, -10.0f});
        m_Camera = object->AddComponent<Camera>();
        // 10.8 x 19.2 world units on the 1080 x 1920 screen: 100 pixels a world unit.
        m_Camera->SetOrthographicSize(9.6f);
    }

    engine::World m_World;
    // Points into m_World and is valid only while its object lives, so a test that destroys the
    // object must clear it.
    Camera* m_Camera = nullptr;
};

// EXPECT_NEAR doesn't stop the test, so one call can report all three components. Floats from 1024
// to 2048 lie about 1.2e-4 apart, so for pixel values of that size the tolerance amounts to an
// exact match.
void ExpectNear(const Vector3& expected, const Vector3& actual)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-4f);
    EXPECT_NEAR(expected.y, actual.y, 1e-4f);
    EXPECT_NEAR(expected.z, actual.z, 1e-4f);
}

TEST_F(CameraTest, ScreenAndWorldPointsMapBothWays)
{
    EXPECT_NEAR(m_Camera->aspect(), 0.5625f, 1e-6f);
    EXPECT_EQ((Vector2{10.8f, 19.2f}), m_Camera->ViewSize());
    struct Case
    {
        Vector3 screen;
        Vector3 world;
    };
    // The z of a screen point is the distance in front of the camera: 10 from z -10 gives world z
    // 0, and 0 gives the camera's own plane. In the last row 640 is 100 pixels right of the centre
    // at 540, so x goes from 2 to 3.
    const Case cases[] = {
        {{540.0f, 960.0f, 10.0f}, {2.0f, 3.0f, 0.0f}},
        {{0.0f, 0.0f, 10.0f}, {2.0f - 5.4f, 3.0f - 9.6f, 0.0f}},
        {{1080.0f, 1920.0f, 0.0f}, {2.0f + 5.4f, 3.0f + 9.6f, -10.0f}},
        {{640.0f, 960.0f, 10.0f}, {3.0f, 3.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        ExpectNear(c.world, m_Camera->ScreenToWorldPoint(c.screen));
        ExpectNear(c.screen, m_Camera->WorldToScreenPoint(c.world));
    }

    // A wider screen shows more world width at the same half-height.
    m_Camera->SetPixelSize(1440.0f, 1920.0f);
    // The aspect is now 1440 / 1920 = 0.75, so the half-width is 9.6 * 0.75 = 7.2.
    ExpectNear({2.0f + 7.2f, 3.0f, 0.0f}, m_Camera->ScreenToWorldPoint({1440.0f, 960.0f, 10.0f}));
}

TEST_F(CameraTest, FrustumTestFindsBoxesInsideTheView)
{
    // The view spans x -3.4 .. 7.4, y -6.6 .. 12.6, z -9.7 .. 990.
    struct Case
    {
        const char* what;
        Bounds box;
        bool visible;
    };
    // A box is a centre and a full size. Touching counts as visible: -3.9 + 0.5 = -3.4 lies on the
    // left edge, while -4.0 + 0.5 = -3.5 falls short of it. The largest box has its corners
    // outside the view, so a test of corners alone would miss it.
    const Case cases[] = {
        {"in the middle", {{2.0f, 3.0f, 0.0f}, {1.0f, 1.0f, 0.0f}}, true},
        {"straddling the right edge", {{7.6f, 3.0f, 0.0f}, {1.0f, 1.0f, 0.0f}}, true},
        {"touching the left edge", {{-3.9f, 3.0f, 0.0f}, {1.0f, 1.0f, 0.0f}}, true},
        {"left of the view", {{-4.0f, 3.0f, 0.0f}, {1.0f, 1.0f, 0.0f}}, false},
        {"above the view", {{2.0f, 13.2f, 0.0f}, {1.0f, 1.0f, 0.0f}}, false},
        {"below the view", {{2.0f, -7.2f, 0.0f}, {1.0f, 1.0f, 0.0f}}, false},
        {"behind the camera", {{2.0f, 3.0f, -12.0f}, {1.0f, 1.0f, 1.0f}}, false},
        {"beyond the far plane", {{2.0f, 3.0f, 1000.0f}, {1.0f, 1.0f, 1.0f}}, false},
        {"larger than the view", {{2.0f, 3.0f, 0.0f}, {100.0f, 100.0f, 0.0f}}, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.visible, m_Camera->IsVisible(c.box)) << c.what;
    }
}

TEST(CameraClamp, KeepViewInsideAlignsTheViewWithTheBoundary)
{
    const Bounds boundary = Bounds::FromMinMax({-10.0f, -20.0f, 0.0f}, {10.0f, 20.0f, 0.0f});
    const Vector2 view{8.0f, 10.0f};
    struct Case
    {
        const char* what;
        Vector3 in;
        Vector2 view;
        Vector3 out;
    };
    // The view is a full size, so 8 x 10 keeps the centre within x -6 .. 6 and y -15 .. 15, and z
    // passes through unchanged. A view 30 wide can't fit in 20: its low edge goes to -10, which
    // puts the centre at -10 + 15 = 5.
    const Case cases[] = {
        {"inside stays", {1.0f, 2.0f, -10.0f}, view, {1.0f, 2.0f, -10.0f}},
        {"past the low edges", {-9.0f, -30.0f, -10.0f}, view, {-6.0f, -15.0f, -10.0f}},
        {"past the high edges", {9.0f, 18.0f, -10.0f}, view, {6.0f, 15.0f, -10.0f}},
        {"exactly on the low edge", {-6.0f, -15.0f, 0.0f}, view, {-6.0f, -15.0f, 0.0f}},
        {"a view wider than the boundary keeps its low edge on it",
         {0.0f, 0.0f, 0.0f},
         {30.0f, 10.0f},
         {5.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        // ExpectNear reports its own lines, so the trace tells which case failed.
        SCOPED_TRACE(c.what);
        ExpectNear(c.out, Camera::KeepViewInside(c.in, c.view, boundary));
    }
}

// A refused call keeps the earlier value and logs one warning, hence four for the four calls. The
// near plane of 0.3 is the default, as the fixture doesn't set it.
TEST_F(CameraTest, DegenerateSettingsAreRefusedWithAWarning)
{
    m_Camera->SetOrthographicSize(0.0f);
    m_Camera->SetOrthographicSize(-3.0f);
    m_Camera->SetPixelSize(0.0f, 1920.0f);
    m_Camera->SetClipPlanes(5.0f, 1.0f);
    EXPECT_FLOAT_EQ(9.6f, m_Camera->orthographicSize());
    EXPECT_FLOAT_EQ(0.5625f, m_Camera->aspect());
    EXPECT_FLOAT_EQ(0.3f, m_Camera->nearClipPlane());
    EXPECT_EQ(4u, LoggedAt(engine::LogLevel::Warning, "Camera:"));
}

} // namespace

TEST_F(CameraTest, TheMainCameraIsTheFirstMadeThatIsOnInItsWorld)
{
    EXPECT_EQ(Camera::Main(m_World), m_Camera);
    Camera* second = m_World.CreateObject("Second")->AddComponent<Camera>();
    engine::World other;
    Camera* elsewhere = other.CreateObject("Elsewhere")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(m_World), m_Camera);
    EXPECT_EQ(Camera::Main(other), elsewhere);

    // Switched off, on an inactive object or destroyed, a camera gives way to the next one made.
    m_Camera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(m_World), second);
    m_Camera->SetEnabled(true);
    // The first camera is main again once it is back on, so the order of making counts and not the
    // order of switching on.
    EXPECT_EQ(Camera::Main(m_World), m_Camera);
    m_Camera->GetSceneObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(m_World), second);
    m_Camera->GetSceneObject()->SetActive(true);
    EXPECT_EQ(Camera::Main(m_World), m_Camera);
    engine::World::DestroyImmediate(m_Camera->GetSceneObject());
    m_Camera = nullptr;
    EXPECT_EQ(Camera::Main(m_World), second);
    // No frame runs after Destroy, yet the camera must already be passed over, just as after
    // DestroyImmediate.
    engine::World::Destroy(second->GetSceneObject());
    EXPECT_EQ(Camera::Main(m_World), nullptr);
    EXPECT_EQ(Camera::Main(other), elsewhere);
}
