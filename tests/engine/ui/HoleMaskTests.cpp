/*
 * Puts a full-screen mask on a canvas above two buttons and checks where its hole lies, which
 * areas it dims and which touches it lets through. The drawn hole and the area that passes touches
 * are separate states: opening over an element sets both, while other calls change the passing
 * alone. Most checks tap a point and compare click counters to see who took the tap. The last test
 * leaves the mask aside and tries a raycast filter on a form. Rectangles are in reference pixels
 * of a 1080 by 1920 screen with y pointing up.
 */
#include "engine/camera/Camera.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/HoleMask.h"
#include "engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using engine::HoleMask;
using engine::Rect;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

// Counts the taps the mask itself takes.
class MaskClicks : public engine::Component, public engine::IPointerClickHandler
{
public:
    // Sits on the mask object, so a tap the mask catches raises a counter of its own and can be
    // told from a tap that hit nothing.
    explicit MaskClicks(int& clicks) : m_Clicks(clicks) {}
    void OnPointerClick(engine::PointerEventData&) override { ++m_Clicks; }

private:
    int& m_Clicks;
};

// A screen with two buttons under a full-screen mask on a canvas above them.
class HoleMaskTest : public uitest::UiTest
{
protected:
    HoleMaskTest()
    {
        m_World.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
        SceneObject* screen = MakeCanvas("Screen");
        m_Target = MakeButton("Target", screen, {0, 0}, {200, 100}, m_TargetClicks);
        m_Other = MakeButton("Other", screen, {0, 400}, {200, 100}, m_OtherClicks);

        // Order 10 puts the overlay above the screen canvas. The mask has no size of its own and
        // gets the full screen from its anchors, which run from 0 to 1.
        SceneObject* overlay = MakeCanvas("Overlay", 10, nullptr, true);
        m_MaskObject = MakeRect("Mask", overlay, {0, 0}, {0, 0})->GetSceneObject();
        auto* rect = static_cast<engine::RectTransform*>(m_MaskObject->GetTransform());
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        m_Mask = m_MaskObject->AddComponent<HoleMask>();
        m_MaskObject->AddComponent<MaskClicks>(m_MaskClicks);
    }

    engine::RectTransform* MakeButton(const std::string& name, SceneObject* parent, Vector2 position,
                                      Vector2 size, int& clicks)
    {
        SceneObject* object = MakeImage(name, parent, position, size);
        object->AddComponent<engine::Button>()->onClick().AddListener([&clicks] { ++clicks; });
        // The cast is unchecked, so it relies on MakeImage giving the object a RectTransform.
        return static_cast<engine::RectTransform*>(object->GetTransform());
    }

    // Who took one tap at the point: "target", "other", "mask" or "".
    std::string TapAt(Vector2 point)
    {
        const int target = m_TargetClicks;
        const int other = m_OtherClicks;
        const int mask = m_MaskClicks;
        Tap(point);
        std::string who;
        // Names are appended and not chosen, so a tap taken twice would read "targetmask" and fail
        // the comparison. An empty result means that none of the three counters moved.
        who += m_TargetClicks != target ? "target" : "";
        who += m_OtherClicks != other ? "other" : "";
        who += m_MaskClicks != mask ? "mask" : "";
        return who;
    }

    engine::RectTransform* m_Target = nullptr;
    engine::RectTransform* m_Other = nullptr;
    SceneObject* m_MaskObject = nullptr;
    HoleMask* m_Mask = nullptr;
    int m_TargetClicks = 0;
    int m_OtherClicks = 0;
    int m_MaskClicks = 0;
};

constexpr Vector2 kInsideTarget{540, 960};
// Target ends at x 640, so nothing lies under this point except the mask.
constexpr Vector2 kBesideTarget{700, 960};
constexpr Vector2 kOnOther{540, 1360};

TEST_F(HoleMaskTest, TheHoleOverAnElementIsItsScreenRectangleAtAnyScale)
{
    m_Mask->OpenOver(*m_Target);
    ASSERT_TRUE(m_Mask->hole().has_value());
    // The corner is the centre less half the size: 540 - 100 = 440 and 960 - 50 = 910.
    EXPECT_EQ(*m_Mask->hole(), Rect(440, 910, 200, 100));

    // A scaled and mirrored element: the hole is what the screen shows of it.
    m_Target->SetLocalScale({-0.5f, 2.0f, 1.0f});
    m_Mask->OpenOver(*m_Target);
    // The size becomes 200 * 0.5 = 100 by 100 * 2 = 200 around the same centre. The negative scale
    // must not lead to a negative width.
    EXPECT_EQ(*m_Mask->hole(), Rect(490, 860, 100, 200));

    // Nothing to show: no hole.
    m_Mask->SetHole(Rect(100, 100, 0, 50));
    EXPECT_FALSE(m_Mask->hole().has_value());
}

TEST_F(HoleMaskTest, TheHoleOverAWorldBoxIsWhereTheCameraShowsIt)
{
    SceneObject* cameraObject = m_World.CreateObject("Main Camera");
    cameraObject->GetTransform()->SetLocalPosition({2, -1, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // 1 world unit is 100 reference pixels; the camera's centre at the screen's.
    camera->SetOrthographicSize(9.6f);

    // The box is given as centre and size, so it covers x 2 to 4 and y 0.5 to 1.5. Seen from the
    // camera at (2, -1) that starts 0 right and 1.5 up, which gives the corner (540, 1110) and a
    // size of 200 by 100.
    const engine::Bounds box({3, 1, 0}, {2, 1, 0});
    const Rect rect = HoleMask::ScreenRectOf(*camera, box);
    EXPECT_NEAR(rect.x, 540 + 100 * (3 - 1 - 2), 0.01f);
    EXPECT_NEAR(rect.y, 960 + 100 * (1 - 0.5f + 1), 0.01f);
    EXPECT_NEAR(rect.width, 200, 0.01f);
    EXPECT_NEAR(rect.height, 100, 0.01f);

    // A camera set to another screen size still gives reference pixels.
    camera->SetPixelSize(540, 960);
    // The point is the camera's own centre, at (270, 480) in its 540 by 960 pixels, and it has to
    // come back as the centre of the reference screen.
    const Vector2 point = HoleMask::ScreenPointOf(*camera, {2, -1, 0});
    EXPECT_NEAR(point.x, 540, 0.01f);
    EXPECT_NEAR(point.y, 960, 0.01f);

    m_Mask->OpenOver(*camera, box);
    // The point (590, 1160) is inside the hole, and neither button is there, so the tap passes and
    // nobody takes it.
    EXPECT_EQ(TapAt({540 + 50, 960 + 200}), "");
    EXPECT_EQ(TapAt(kInsideTarget), "mask");
}

TEST_F(HoleMaskTest, TheDimCoversTheMaskLessTheHole)
{
    struct Case
    {
        const char* name;
        std::optional<Rect> hole;
        size_t pieces;
        // This is the part of the hole that lies on the screen. The hole at (-100, 1870) measures
        // 300 by 100 but shows just 200 by 50 of it.
        float holeArea;
    };
    const std::vector<Case> cases = {
        {"no hole", std::nullopt, 1, 0},
        {"hole inside", Rect(440, 910, 200, 100), 4, 200 * 100},
        {"hole on the left edge", Rect(0, 910, 200, 100), 3, 200 * 100},
        {"hole in a corner", Rect(0, 0, 200, 100), 2, 200 * 100},
        {"hole partly off screen", Rect(-100, 1870, 300, 100), 2, 200 * 50},
        {"hole off screen", Rect(2000, 100, 50, 50), 1, 0},
        {"hole over everything", Rect(-10, -10, 1100, 1940), 0, 1080 * 1920},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.hole)
        {
            m_Mask->SetHole(*c.hole);
        }
        else
        {
            // The cases share one mask, so a case without a hole has to remove whatever is open.
            m_Mask->ClearHole();
        }
        const std::vector<Rect> pieces = m_Mask->DimmedRects();
        // A hole in the middle leaves a piece on each of its four sides, and a side that touches
        // or passes the screen edge drops out: 3 at an edge, 2 in a corner, 0 when the screen is
        // covered.
        EXPECT_EQ(pieces.size(), c.pieces);
        float area = 0.0f;
        for (const Rect& piece : pieces)
        {
            area += piece.width * piece.height;
            if (c.hole)
            {
                // No piece reaches into the hole.
                const bool apart = piece.xMax() <= c.hole->xMin() || piece.xMin() >= c.hole->xMax() ||
                                   piece.yMax() <= c.hole->yMin() || piece.yMin() >= c.hole->yMax();
                EXPECT_TRUE(apart) << piece.x << "," << piece.y << " " << piece.width << "x" << piece.height;
            }
        }
        // No piece may enter the hole, so the sum has to be the screen less the hole; a gap or an
        // overlap between pieces would shift it.
        EXPECT_FLOAT_EQ(area, 1080.0f * 1920.0f - c.holeArea);
    }
}

TEST_F(HoleMaskTest, TouchesPassOnlyWhereThePassingSays)
{
    struct Case
    {
        const char* name;
        // This is a plain function pointer, so the lambdas cannot capture and are handed the mask
        // and the target instead.
        void (*setUp)(HoleMask&, engine::RectTransform&);
        const char* inside;
        const char* beside;
        const char* onOther;
    };
    const std::vector<Case> cases = {
        {"fresh mask", [](HoleMask&, engine::RectTransform&) {}, "mask", "mask", "mask"},
        {"hole over the target", [](HoleMask& m, engine::RectTransform& t) { m.OpenOver(t); }, "target",
         "mask", "mask"},
        {"hole shown, passing stopped",
         [](HoleMask& m, engine::RectTransform& t)
         {
             m.OpenOver(t);
             // Comes after OpenOver, so it takes back the passing while the hole stays open.
             m.CatchAll();
         },
         "mask", "mask", "mask"},
        {"pass all, still dark",
         [](HoleMask& m, engine::RectTransform& t)
         {
             m.OpenOver(t);
             m.PassAll();
         },
         "target", "", "other"},
        {"pass inside a fixed rectangle",
         [](HoleMask& m, engine::RectTransform&) { m.PassInside(Rect(440, 1310, 200, 100)); }, "mask", "mask",
         "other"},
        {"reset after a hole",
         [](HoleMask& m, engine::RectTransform& t)
         {
             m.OpenOver(t);
             m.Reset();
         },
         "mask", "mask", "mask"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Without this a case would inherit the hole and the passing of the one before.
        m_Mask->Reset();
        c.setUp(*m_Mask, *m_Target);
        EXPECT_EQ(TapAt(kInsideTarget), c.inside);
        // When this tap passes it meets nothing, so "" stands for passed and "mask" for caught.
        EXPECT_EQ(TapAt(kBesideTarget), c.beside);
        EXPECT_EQ(TapAt(kOnOther), c.onOther);
    }
    // A transparent mask still catches.
    m_Mask->Reset();
    m_Mask->SetColor({0, 0, 0, 0});
    EXPECT_EQ(TapAt(kInsideTarget), "mask");
}

TEST_F(HoleMaskTest, ThePassAreaFollowsItsElementAndATargetThatVanishedLocksNothing)
{
    m_Mask->OpenOver(*m_Target);
    // The element moves after the hole was made: touches follow it, the drawn hole stays.
    m_Target->SetAnchoredPosition({0, -400});
    // Target is now centred on y 960 - 400 = 560, outside the drawn hole, and still gets the
    // touch.
    EXPECT_EQ(TapAt({540, 560}), "target");
    EXPECT_EQ(TapAt(kInsideTarget), "mask");
    EXPECT_EQ(*m_Mask->hole(), Rect(440, 910, 200, 100));

    // Hidden: every touch goes through.
    m_Target->GetSceneObject()->SetActive(false);
    // With its element hidden the mask has no area to limit touches to, and it lets them through
    // rather than lock the screen.
    EXPECT_FALSE(m_Mask->PassArea().has_value());
    EXPECT_EQ(TapAt(kOnOther), "other");
    m_Target->GetSceneObject()->SetActive(true);
    // The mask kept its element while that was hidden, so the limit returns with it.
    EXPECT_EQ(TapAt(kOnOther), "mask");

    // Destroyed and freed: the same, and nothing is read from the freed element.
    m_World.Destroy(m_Target->GetSceneObject());
    // Frees the object right away, so the checks below run against an element that no longer
    // exists. From here on m_Target must not be used.
    m_World.FlushDestroyed();
    EXPECT_FALSE(m_Mask->PassArea().has_value());
    EXPECT_EQ(TapAt(kBesideTarget), "");
    EXPECT_EQ(TapAt(kOnOther), "other");
}

// A filter on a form's root decides for every graphic of the form, not past the form's canvas.
class SideFilter : public engine::Component, public engine::IRaycastFilter
{
public:
    // The comparison is strict, so a point at x 540 is already refused.
    bool IsRaycastLocationValid(Vector2 point) const override { return point.x < 540; }
};

TEST_F(HoleMaskTest, AFilterDecidesForTheGraphicsBelowItUpToTheirCanvas)
{
    // The mask would otherwise catch the taps that the filter is meant to let through to the
    // screen below.
    m_MaskObject->SetActive(false);
    SceneObject* form = MakeCanvas("Form", 20, nullptr, true);
    form->AddComponent<SideFilter>();
    int panelClicks = 0;
    MakeButton("Panel", form, {0, 0}, {1080, 1920}, panelClicks);
    // TapAt does not know the panel's counter, so it reports "", and panelClicks shows who took
    // the tap.
    EXPECT_EQ(TapAt({300, 960}), "");
    EXPECT_EQ(panelClicks, 1);
    // The filter refuses x 540 for the whole panel, so the tap goes on to the canvas below, where
    // Target is.
    EXPECT_EQ(TapAt(kInsideTarget), "target");
    EXPECT_EQ(panelClicks, 1);

    // Under a canvas that sorts on its own, the filter above it is not asked.
    SceneObject* inner = MakeCanvas("Inner", 30, form->GetTransform(), true);
    int innerClicks = 0;
    MakeButton("InnerButton", inner, {0, 0}, {200, 100}, innerClicks);
    // The form's filter would refuse this point as well, yet the button takes the tap, because the
    // search for filters ends at the inner canvas.
    EXPECT_EQ(TapAt(kInsideTarget), "");
    EXPECT_EQ(innerClicks, 1);
}

} // namespace
