/*
 * Checks where rectangles end up on a 1080 x 1920 screen, comparing them with numbers worked out
 * by hand. The tests build a canvas, nest rectangles under it through setters or a template, and
 * read the outcome back as screen rectangles, corners, offsets or hit tests. Y grows upwards, so
 * the x and y of a screen rectangle are its bottom-left corner. A child is placed from its
 * parent's rectangle, so a change to a parent shifts the numbers expected below it.
 */
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

// Positions go through chained float arithmetic, hence the tolerance of 0.001. Each component has
// its own EXPECT, so a failure shows which one is off and the test still goes on.
void ExpectRect(const Rect& actual, const Rect& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

class RectTransformTest : public uitest::UiTest
{
};

struct LayoutCase
{
    // Used twice: as the trace text of a failing case and as the name of the object made for it.
    const char* what;
    Vector2 anchorMin;
    Vector2 anchorMax;
    Vector2 pivot;
    // Offset of the pivot from the anchor point. In "top-right corner" the anchor is (500, 500),
    // so (-5, -5) puts the pivot at (495, 495), and a 60 x 40 box hanging from its top-right pivot
    // starts at (435, 455).
    Vector2 anchoredPosition;
    // Added to the span between the anchors, so it is the plain size only when both anchors
    // coincide. Stretched across the 400 x 200 parent, (-40, -20) leaves 360 x 180.
    Vector2 sizeDelta;
    // On the reference screen, inside a 400 x 200 parent whose bottom-left corner is at (100, 300).
    Rect screen;
};

TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheRectangleInItsParent)
{
    const LayoutCase cases[] = {
        {"centre point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {250, 375, 100, 50}},
        {"centre point moved",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, -20},
         {100, 50},
         {260, 355, 100, 50}},
        {"bottom-left pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50}, {300, 400, 100, 50}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {60, 40}, {435, 455, 60, 40}},
        {"stretch all", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 300, 400, 200}},
        {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {120, 310, 360, 180}},
        {"stretch wide, top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {100, 470, 400, 30}},
        {"stretch tall, pivot left", {0, 0}, {0, 1}, {0, 0.5f}, {20, 0}, {50, 0}, {120, 300, 50, 200}},
    };
    engine::SceneObject* canvas = MakeCanvas("Canvas");
    RectTransform* parent = MakeRect("Parent", canvas, {0, 0}, {400, 200});
    // MakeRect centres its rectangle on the parent. With pivot and anchors all at (0, 0), the
    // anchored position below becomes the bottom-left corner itself, which the expected numbers
    // are counted from.
    parent->SetPivot({0, 0});
    parent->SetAnchorMin({0, 0});
    parent->SetAnchorMax({0, 0});
    parent->SetAnchoredPosition({100, 300});
    for (const LayoutCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        RectTransform* rect = MakeRect(c.what, parent->GetSceneObject(), {0, 0}, {0, 0});
        rect->SetAnchorMin(c.anchorMin);
        rect->SetAnchorMax(c.anchorMax);
        rect->SetPivot(c.pivot);
        rect->SetSizeDelta(c.sizeDelta);
        rect->SetAnchoredPosition(c.anchoredPosition);
        ExpectRect(rect->GetScreenRect(), c.screen);
        // The screen rectangle alone would not show whether the position reads back as it was set
        // under these anchors and this pivot.
        EXPECT_NEAR(rect->anchoredPosition().x, c.anchoredPosition.x, 1e-3f);
        EXPECT_NEAR(rect->anchoredPosition().y, c.anchoredPosition.y, 1e-3f);
    }
}

TEST_F(RectTransformTest, RootCanvasCoversTheReferenceScreen)
{
    engine::SceneObject* canvas = MakeCanvas("Canvas");
    auto* rect = static_cast<RectTransform*>(canvas->GetTransform());
    ExpectRect(rect->GetScreenRect(), {0, 0, 1080, 1920});
    const auto corners = rect->GetWorldCorners();
    // The corners run clockwise from the bottom left: bottom left, top left, top right, bottom
    // right.
    EXPECT_EQ(corners[0].XY(), Vector2(0, 0));
    EXPECT_EQ(corners[1].XY(), Vector2(0, 1920));
    EXPECT_EQ(corners[2].XY(), Vector2(1080, 1920));
    EXPECT_EQ(corners[3].XY(), Vector2(1080, 0));
}

TEST_F(RectTransformTest, ChildrenKeepTheirAnchorsWhenTheParentChangesSize)
{
    engine::SceneObject* canvas = MakeCanvas("Canvas");
    RectTransform* panel = MakeRect("Panel", canvas, {0, 0}, {400, 200});
    RectTransform* corner = MakeRect("Corner", panel->GetSceneObject(), {0, 0}, {20, 20});
    // Pinned to the panel's top-right corner, whereas the fill below stretches with the panel and
    // the inner box hangs from the fill's bottom left. A resize therefore has to pass through two
    // levels to reach the inner box.
    corner->SetAnchorMin({1, 1});
    corner->SetAnchorMax({1, 1});
    corner->SetPivot({1, 1});
    corner->SetAnchoredPosition({-10, -10});
    RectTransform* fill = MakeRect("Fill", panel->GetSceneObject(), {0, 0}, {0, 0});
    fill->SetAnchorMin({0, 0});
    fill->SetAnchorMax({1, 1});
    RectTransform* inner = MakeRect("Inner", fill->GetSceneObject(), {0, 0}, {10, 10});
    inner->SetAnchorMin({0, 0});
    inner->SetAnchorMax({0, 0});
    inner->SetPivot({0, 0});

    // Sets a final size, not a size delta. The panel's anchors meet in one point here, so the two
    // would be equal.
    panel->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 600);
    panel->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 300);

    // The panel grew about its centre (540, 960).
    ExpectRect(panel->GetScreenRect(), {240, 810, 600, 300});
    // The panel's top-right corner is now (840, 1110). Ten pixels in from it is (830, 1100), and
    // the 20 x 20 box ends there.
    ExpectRect(corner->GetScreenRect(), {810, 1080, 20, 20});
    ExpectRect(fill->GetScreenRect(), {240, 810, 600, 300});
    // Only its place follows the fill; its anchors coincide, so it stays 10 x 10.
    ExpectRect(inner->GetScreenRect(), {240, 810, 10, 10});
    EXPECT_EQ(corner->anchoredPosition(), Vector2(-10, -10));
}

TEST_F(RectTransformTest, LocalPositionAndAnchoredPositionMoveTogether)
{
    engine::SceneObject* canvas = MakeCanvas("Canvas");
    RectTransform* rect = MakeRect("Box", canvas, {0, 0}, {100, 100});
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    // The anchor is the screen's top-left corner (0, 1920), so the centre pivot lands at (100,
    // 1820).
    rect->SetAnchoredPosition({100, -100});
    // A tween moves the local position; the anchored position follows.
    rect->SetLocalPosition(rect->localPosition() + engine::Vector3(5, 7, 0));
    // The move of (5, 7) takes the pivot to (105, 1827), which is (105, -93) from the anchor. Half
    // the size less on each axis gives the corner (55, 1777) below.
    EXPECT_EQ(rect->anchoredPosition(), Vector2(105, -93));
    ExpectRect(rect->GetScreenRect(), {55, 1777, 100, 100});
}

TEST_F(RectTransformTest, OffsetsMoveOneCornerOnly)
{
    engine::SceneObject* canvas = MakeCanvas("Canvas");
    RectTransform* rect = MakeRect("Box", canvas, {0, 0}, {0, 0});
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    // Offsets run from the anchors to the matching corners. Setting the second must leave the
    // first corner in place: 1080 - 10 - 30 is 1040 wide and 1920 - 20 - 40 is 1860 high.
    rect->SetOffsetMin({10, 20});
    rect->SetOffsetMax({-30, -40});
    ExpectRect(rect->GetScreenRect(), {10, 20, 1040, 1860});
    EXPECT_EQ(rect->offsetMin(), Vector2(10, 20));
    EXPECT_EQ(rect->offsetMax(), Vector2(-30, -40));
}

TEST_F(RectTransformTest, ScaledAndRotatedRectanglesAreHitWhereTheyAreDrawn)
{
    engine::SceneObject* canvas = MakeCanvas("Canvas");
    RectTransform* rect = MakeRect("Box", canvas, {0, 0}, {200, 100});
    rect->SetLocalScale({2, 2, 1});
    ExpectRect(rect->GetScreenRect(), {340, 860, 400, 200});
    // Just inside the doubled box, which ends at (740, 1060). At scale 1 it ends at (640, 1010)
    // and the point would miss.
    EXPECT_TRUE(rect->ContainsScreenPoint({735, 1055}));
    rect->SetLocalScale({1, 1, 1});
    rect->SetLocalEulerAngles({0, 0, 90});
    // Turned a quarter: now 100 wide and 200 tall about the centre.
    EXPECT_TRUE(rect->ContainsScreenPoint({540, 1050}));
    // 90 right of the centre: inside the unturned box, which reaches 100, but outside the turned
    // one, which reaches 50.
    EXPECT_FALSE(rect->ContainsScreenPoint({630, 960}));
    const Vector2 local = rect->ScreenToLocalPoint({540, 1050});
    // The local point has the rotation undone: 90 above the centre on screen lies 90 along the
    // box's own x axis.
    EXPECT_NEAR(local.x, 90, 1e-3f);
    EXPECT_NEAR(local.y, 0, 1e-3f);
}

TEST_F(RectTransformTest, TemplatesDescribeRectanglesAndACanvasRootFillsTheScreen)
{
    const engine::Template form = engine::Template::Parse(R"({
        "name": "Form",
        "components": [
            { "type": "RectTransform", "fields": { "sizeDelta": [10, 10] } },
            { "type": "Canvas", "fields": { "sortingOrder": 30, "overrideSorting": true } }
        ],
        "children": [ {
            "name": "BtnClose",
            "position": [999, 999, 4],
            "components": [ { "type": "RectTransform", "fields": {
                "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                "anchoredPosition": [-20, -30], "sizeDelta": [120, 80] } } ]
        } ]
    })",
                                                          "Form.json");
    engine::SceneObject* root = engine::Instantiate(form, m_World);
    ASSERT_NE(root, nullptr);
    auto* canvas = root->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder(), 30);
    EXPECT_TRUE(canvas->overrideSorting());
    auto* rootRect = dynamic_cast<RectTransform*>(root->GetTransform());
    ASSERT_NE(rootRect, nullptr);
    // The canvas overrides the root's sizeDelta of 10 x 10 from the template.
    ExpectRect(rootRect->GetScreenRect(), {0, 0, 1080, 1920});
    auto* button = dynamic_cast<RectTransform*>(root->GetTransform()->Find("BtnClose"));
    ASSERT_NE(button, nullptr);
    // The pivot sits at (1080 - 20, 1920 - 30) = (1060, 1890), and the 120 x 80 size is taken off
    // that. The 999s in "position" have no effect on x and y.
    ExpectRect(button->GetScreenRect(), {940, 1810, 120, 80});
    // Anchors say nothing about depth, so z still comes from "position".
    EXPECT_EQ(button->localPosition().z, 4.0f);
}

} // namespace
