/*
 * These tests cover how a line through a list of points is cut into sprite segments. The geometry
 * test feeds point pairs straight to SegmentBetween. The fixture test builds a SpriteLine in a
 * real World, gives it world-space points, and reads the result back from the corners its segment
 * renderers report. The same line is then shortened and lengthened, so the later checks depend on
 * the earlier calls.
 */
#include "engine/render/SpriteLine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{
using engine::Vector3;

TEST(SpriteLineGeometry, SegmentSitsBetweenItsEndsAndTurnsTowardTheSecond)
{
    struct Case
    {
        Vector3 a, b;
        Vector3 center;
        float length, angle;
    };
    // The angle runs counterclockwise from the x axis within a half turn each way: straight left
    // is 180, and the (1, -1) diagonal is -45 with length sqrt(2).
    const Case cases[] = {
        {{0, 0}, {2, 0}, {1, 0}, 2.0f, 0.0f},        {{1, 1}, {1, 4}, {1, 2.5f}, 3.0f, 90.0f},
        {{0, 0}, {-3, 0}, {-1.5f, 0}, 3.0f, 180.0f}, {{0, 0}, {1, -1}, {0.5f, -0.5f}, 1.41421f, -45.0f},
        {{2, 2}, {2, 2}, {2, 2}, 0.0f, 0.0f}, // a point: no length, no turn
    };
    for (const Case& c : cases)
    {
        const engine::LineSegment s = engine::SegmentBetween(c.a, c.b);
        EXPECT_NEAR(s.Center.x, c.center.x, 1e-4f);
        EXPECT_NEAR(s.Center.y, c.center.y, 1e-4f);
        EXPECT_NEAR(s.Length, c.length, 1e-4f);
        EXPECT_NEAR(s.AngleDegrees, c.angle, 1e-3f);
    }
}

class SpriteLineTest : public ::testing::Test
{
protected:
    SpriteLineTest() { engine::World::SetCurrent(&m_World); }
    ~SpriteLineTest() override
    {
        // The world is emptied while it is still the current one, and the global pointer is
        // dropped before m_World itself goes.
        m_World.Clear();
        engine::World::SetCurrent(nullptr);
    }
    engine::World m_World;
};

// Each segment's sprite, drawn with its pivot in the middle, ends exactly on the two points it joins,
// also under a moved and scaled parent; a shorter line hides the segments it no longer needs.
TEST_F(SpriteLineTest, SegmentsJoinThePointsInWorldSpaceAndShorterLinesHideTheRest)
{
    engine::SceneObject* parent = m_World.CreateObject("Field");
    parent->GetTransform()->SetLocalPosition({1, 2, 0});
    parent->GetTransform()->SetLocalScale({2, 2, 1});
    engine::SceneObject* object = m_World.CreateObject("Line", parent->GetTransform());
    auto* line = object->AddComponent<engine::SpriteLine>();
    line->SetWidth(0.25f);
    const std::vector<Vector3> points = {{0, 0}, {3, 4}, {3, 0}};
    line->SetPositions(points);
    ASSERT_EQ(line->segmentCount(), 2);

    auto sprite = std::make_shared<engine::Sprite>();
    sprite->Size = {100, 100};
    sprite->Pivot = {0.5f, 0.5f};
    for (int i = 0; i < 2; ++i)
    {
        auto* renderer = line->segment(i)->GetComponent<engine::SpriteRenderer>();
        renderer->SetSprite(sprite);
        Vector3 corners[4];
        renderer->GetWorldCorners(corners);
        // Corners 0 and 3 bound the edge at the segment's start, 1 and 2 the edge at its end, so
        // each midpoint must land on a joined point.
        const Vector3 start = (corners[0] + corners[3]) * 0.5f;
        const Vector3 end = (corners[1] + corners[2]) * 0.5f;
        EXPECT_NEAR(start.x, points[i].x, 1e-3f) << i;
        EXPECT_NEAR(start.y, points[i].y, 1e-3f) << i;
        EXPECT_NEAR(end.x, points[i + 1].x, 1e-3f) << i;
        EXPECT_NEAR(end.y, points[i + 1].y, 1e-3f) << i;
        const Vector3 across = corners[3] - corners[0];
        // The squared length is compared: 0.25 x 2 = 0.5 across, and 0.5 squared is 0.25.
        EXPECT_NEAR(across.x * across.x + across.y * across.y, 0.25f, 1e-3f) << "width 0.25 x scale 2";
    }

    // Fetched while index 1 is still in use, to recognise the same object after the line has
    // shrunk and grown again.
    engine::SceneObject* second = line->segment(1);
    line->SetPositions({{0, 0}, {1, 0}});
    EXPECT_EQ(line->segmentCount(), 1);
    EXPECT_FALSE(second->ActiveSelf());
    // A single point has nothing to join, so no segment is left.
    line->SetPositions({{0, 0}});
    EXPECT_EQ(line->segmentCount(), 0);
    line->SetPositions(points);
    EXPECT_EQ(line->segmentCount(), 2);
    EXPECT_EQ(line->segment(1), second) << "segments are reused";
    EXPECT_TRUE(second->ActiveSelf());
}

} // namespace
