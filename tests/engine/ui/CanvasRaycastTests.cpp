/*
 * Builds small canvas trees and checks two readings of them: the graphics collected for drawing,
 * listed back to front, and the graphics hit at a screen point, listed topmost first. The fixture
 * turns both into lists of object names, so one comparison covers content and order. The tests
 * change sorting orders, active and enabled flags and canvas groups, then read again without
 * running a frame, so a change has to show at once. Positions are offsets from the centre of a
 * 1080 by 1920 screen, which puts an image at {0, 0} around the point (540, 960).
 */
#include "engine/input/EventSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGraphics.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using engine::SceneObject;
using engine::Vector2;

class CanvasRaycastTest : public uitest::UiTest
{
protected:
    CanvasRaycastTest()
    {
        m_EventSystem = m_World.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
    }

    std::vector<std::string> DrawOrder()
    {
        std::vector<std::string> names;
        for (const engine::DrawnGraphic& drawn : engine::ui::CollectGraphics(m_World))
        {
            names.push_back(drawn.graphic->GetSceneObject()->name());
        }
        return names;
    }

    // Asks the event system directly, so no touch or frame is needed. The topmost graphic comes
    // first, the reverse of DrawOrder.
    std::vector<std::string> HitsAt(Vector2 point)
    {
        std::vector<std::string> names;
        for (const engine::RaycastResult& hit : m_EventSystem->RaycastAll(point))
        {
            names.push_back(hit.gameObject->name());
        }
        return names;
    }

    engine::EventSystem* m_EventSystem = nullptr;
};

using Names = std::vector<std::string>;

// The images share one rectangle, so a single point hits the whole stack and nothing but the order
// can differ. Low at -5 comes first with the nested canvas at its place among the children, then
// the override at 3, then the two canvases at 10 in the order they were made.
TEST_F(CanvasRaycastTest, CanvasesDrawBySortingOrderAndNestedOnesWithTheirParentUnlessTheyOverride)
{
    SceneObject* high = MakeCanvas("High", 10);
    MakeImage("HighImage", high, {0, 0}, {100, 100});
    SceneObject* low = MakeCanvas("Low", -5);
    MakeImage("LowImage", low, {0, 0}, {100, 100});
    SceneObject* nested = MakeCanvas("Nested", 100, low->GetTransform());
    MakeImage("NestedImage", nested, {0, 0}, {100, 100});
    MakeImage("LowAfterNested", low, {0, 0}, {100, 100});
    SceneObject* overriding = MakeCanvas("Overriding", 3, low->GetTransform(), true);
    MakeImage("OverridingImage", overriding, {0, 0}, {100, 100});
    SceneObject* tie = MakeCanvas("Tie", 10);
    MakeImage("TieImage", tie, {0, 0}, {100, 100});

    // Back to front; the nested canvas's order 100 means nothing without override.
    EXPECT_EQ(DrawOrder(), (Names{"LowImage", "NestedImage", "LowAfterNested", "OverridingImage", "HighImage",
                                  "TieImage"}));
    EXPECT_EQ(nested->GetComponent<engine::Canvas>()->EffectiveSortingOrder(), -5);
    EXPECT_EQ(overriding->GetComponent<engine::Canvas>()->EffectiveSortingOrder(), 3);
    EXPECT_EQ(HitsAt({540, 960}), (Names{"TieImage", "HighImage", "OverridingImage", "LowAfterNested",
                                         "NestedImage", "LowImage"}));

    // Moving a form up is a change of its sorting order.
    low->GetComponent<engine::Canvas>()->SetSortingOrder(20);
    // At 20 the content of Low passes the canvases at 10, and LowAfterNested is the last of it to
    // be drawn, so it leads the hits.
    EXPECT_EQ(HitsAt({540, 960}).front(), "LowAfterNested");
}

TEST_F(CanvasRaycastTest, OnlyRaycastTargetsInsideTheirRectanglesAreHit)
{
    SceneObject* canvas = MakeCanvas("Canvas");
    // The centre is at x 540 - 200 = 340, so the image spans x 290 to 390 and y 910 to 1010. The
    // three made next lie on the same spot and later in the tree, so they would come ahead of Left
    // if they counted.
    MakeImage("Left", canvas, {-200, 0}, {100, 100});
    SceneObject* label = MakeImage("Label", canvas, {-200, 0}, {100, 100});
    label->GetComponent<engine::Image>()->SetRaycastTarget(false);
    SceneObject* hidden = MakeImage("Hidden", canvas, {-200, 0}, {100, 100});
    hidden->SetActive(false);
    SceneObject* disabled = MakeImage("Disabled", canvas, {-200, 0}, {100, 100});
    disabled->GetComponent<engine::Image>()->SetEnabled(false);

    EXPECT_EQ(HitsAt({340, 960}), (Names{"Left"}));
    // Edges count as inside; a pixel beyond does not.
    EXPECT_EQ(HitsAt({290, 1010}), (Names{"Left"}));
    EXPECT_TRUE(HitsAt({289, 960}).empty());
    EXPECT_TRUE(HitsAt({540, 960}).empty());

    // Graphics outside any canvas are drawn but never hit.
    SceneObject* loose = m_World.CreateObject("Loose");
    loose->AddComponent<engine::RectTransform>();
    loose->AddComponent<engine::Image>();
    EXPECT_EQ(DrawOrder().front(), "Loose");
    EXPECT_TRUE(HitsAt({50, 50}).empty());
}

TEST_F(CanvasRaycastTest, CanvasGroupsFadeAndBlockTheirSubtree)
{
    SceneObject* canvas = MakeCanvas("Canvas");
    MakeImage("Back", canvas, {0, 0}, {400, 400});
    SceneObject* panel = MakeImage("Panel", canvas, {0, 0}, {300, 300});
    auto* group = panel->AddComponent<engine::CanvasGroup>();
    SceneObject* inner = MakeImage("Inner", panel, {0, 0}, {100, 100});
    auto* innerGroup = inner->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0.5f);
    innerGroup->SetAlpha(0.5f);

    for (const engine::DrawnGraphic& drawn : engine::ui::CollectGraphics(m_World))
    {
        const std::string& name = drawn.graphic->GetSceneObject()->name();
        // Alphas multiply down the tree: Back has no group and keeps 1, Panel has its own 0.5, and
        // Inner gets 0.5 * 0.5 = 0.25.
        EXPECT_FLOAT_EQ(drawn.groupAlpha, name == "Back" ? 1.0f : name == "Panel" ? 0.5f : 0.25f) << name;
    }
    EXPECT_FLOAT_EQ(engine::CanvasGroup::EffectiveAlpha(*inner), 0.25f);

    group->SetBlocksRaycasts(false);
    // Inner's own group still blocks, but the setting of the group above it carries down, so both
    // let the pointer through to Back.
    EXPECT_EQ(HitsAt({540, 960}), (Names{"Back"}));
    // A disabled group does not count.
    group->SetEnabled(false);
    EXPECT_EQ(HitsAt({540, 960}), (Names{"Inner", "Panel", "Back"}));

    group->SetEnabled(true);
    group->SetBlocksRaycasts(true);
    group->SetInteractable(false);
    EXPECT_FALSE(engine::CanvasGroup::IsInteractable(*inner));
    // The canvas lies above the group, and a group acts downwards from its own object.
    EXPECT_TRUE(engine::CanvasGroup::IsInteractable(*canvas));
}

TEST_F(CanvasRaycastTest, ADisabledCanvasHidesItsContent)
{
    SceneObject* canvas = MakeCanvas("Canvas");
    MakeImage("Image", canvas, {0, 0}, {100, 100});
    canvas->GetComponent<engine::Canvas>()->SetEnabled(false);
    EXPECT_TRUE(DrawOrder().empty());
    EXPECT_TRUE(HitsAt({540, 960}).empty());
}

} // namespace
