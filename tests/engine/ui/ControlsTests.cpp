/*
 * Drives toggles, sliders and a scroll list through simulated touches and through their setters,
 * and checks the resulting state together with the events their listeners heard. The fixture
 * supplies the event system and a canvas, and the scroll fixture adds a long list in a shorter
 * view. Touches land on screen points, with (540, 960) as the centre of the canvas, so the
 * expected values follow from the geometry of the control. Engine time is shared between tests, so
 * the test that advances it relies on the fixture to reset it afterwards.
 */
#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using engine::SceneObject;
using engine::TouchPhase;
using engine::Vector2;

class ControlsTest : public uitest::UiTest
{
protected:
    ControlsTest()
    {
        m_World.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
        m_Canvas = MakeCanvas("Canvas");
    }
    // The fling test moves the static clock with BeginFrame, and without the reset the next test
    // would start with that time and frame length.
    ~ControlsTest() override { engine::Time::Reset(); }

    // The listener is added last, so nothing that happens while the toggle is wired up is
    // recorded. It copies the name but refers to the caller's vector, which has to live as long as
    // the toggle can still change. A change is written as the name with "+" for on and "-" for
    // off.
    engine::Toggle* MakeToggle(const std::string& name, Vector2 position, engine::ToggleGroup* group,
                               std::vector<std::string>& heard)
    {
        SceneObject* object = MakeImage(name, m_Canvas, position, {100, 100});
        auto* toggle = object->AddComponent<engine::Toggle>();
        SceneObject* check = MakeImage(name + "Check", object, {0, 0}, {50, 50});
        toggle->SetGraphic(check->GetComponent<engine::Image>());
        toggle->SetGroup(group);
        toggle->onValueChanged().AddListener([&heard, name](bool on)
                                             { heard.push_back(name + (on ? "+" : "-")); });
        return toggle;
    }

    SceneObject* m_Canvas = nullptr;
};

TEST_F(ControlsTest, ListenersCanBeRemovedEvenWhileTheEventRuns)
{
    engine::UIEvent<int> event;
    std::vector<std::string> heard;
    // The first listener refers to this variable rather than copying it, so by the time Invoke
    // runs it sees the id assigned further down and not 0.
    int second = 0;
    const int first = event.AddListener(
        [&](int v)
        {
            heard.push_back("first " + std::to_string(v));
            // Removing a later one before its turn keeps it from being called.
            event.RemoveListener(second);
        });
    second = event.AddListener([&](int v) { heard.push_back("second " + std::to_string(v)); });
    event.AddListener([&](int v) { heard.push_back("third " + std::to_string(v)); });
    event.Invoke(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "third 1"}));
    EXPECT_TRUE(event.RemoveListener(first));
    // An id that is already gone is not an error; the result just says that nothing was removed.
    EXPECT_FALSE(event.RemoveListener(first));
    event.RemoveAllListeners();
    event.Invoke(2);
    EXPECT_EQ(event.ListenerCount(), 0);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(ControlsTest, AToggleGroupKeepsOneOn)
{
    auto* group = m_Canvas->AddComponent<engine::ToggleGroup>();
    std::vector<std::string> heard;
    engine::Toggle* a = MakeToggle("A", {-200, 0}, group, heard);
    engine::Toggle* b = MakeToggle("B", {0, 0}, group, heard);
    engine::Toggle* c = MakeToggle("C", {200, 0}, group, heard);
    // The group's first update turns the first toggle on when none is.
    Frame();
    EXPECT_TRUE(a->isOn());
    EXPECT_TRUE(a->graphic()->enabled());
    EXPECT_FALSE(b->graphic()->enabled());

    Tap({540, 960});
    EXPECT_FALSE(a->isOn());
    EXPECT_TRUE(b->isOn());
    EXPECT_FALSE(a->graphic()->enabled());
    EXPECT_TRUE(b->graphic()->enabled());
    // The one that is on stays on when clicked again.
    Tap({540, 960});
    EXPECT_TRUE(b->isOn());
    // The old toggle reports before the new one, and the second tap on B adds no line because its
    // value did not change.
    EXPECT_EQ(heard, (std::vector<std::string>{"A+", "A-", "B+"}));

    // The group rule still applies on the silent path: B goes off as well, and neither of them
    // notifies, so the count stays at 3.
    c->SetIsOnWithoutNotify(true);
    EXPECT_FALSE(b->isOn());
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_EQ(group->ActiveToggles(), (std::vector<engine::Toggle*>{c}));

    group->SetAllowSwitchOff(true);
    // The point 540 + 200 = 740 is on C, the one that is on, so with switching off allowed this
    // tap leaves the group with none on.
    Tap({740, 960});
    EXPECT_FALSE(group->AnyTogglesOn());

    // A toggle leaving the group no longer turns the others off.
    c->SetGroup(nullptr);
    a->SetIsOn(true);
    c->SetIsOn(true);
    EXPECT_TRUE(a->isOn());
}

TEST_F(ControlsTest, ASliderClampsAndRoundsItsValue)
{
    SceneObject* object = MakeImage("Slider", m_Canvas, {0, 0}, {400, 40});
    auto* slider = object->AddComponent<engine::Slider>();
    slider->SetMinValue(10);
    slider->SetMaxValue(20);
    // The value was not set here, yet it reads 10, because it is kept inside the range when the
    // range changes.
    EXPECT_EQ(slider->value(), 10.0f);
    std::vector<float> heard;
    slider->onValueChanged().AddListener([&](float v) { heard.push_back(v); });

    struct Case
    {
        float set;
        bool whole;
        float expected;
    };
    // The first three cases show clamping, the last three rounding. Halves go to the even
    // neighbour: 12.5 gives 12, but 13.5 gives 14. Whole numbers are switched on while the value
    // is 10, so the switch itself changes nothing and adds no event to the list.
    const Case cases[] = {{15.25f, false, 15.25f}, {25, false, 20},   {-3, false, 10},
                          {12.5f, true, 12},       {13.5f, true, 14}, {19.6f, true, 20}};
    for (const Case& c : cases)
    {
        slider->SetWholeNumbers(c.whole);
        slider->SetValue(c.set);
        EXPECT_EQ(slider->value(), c.expected) << c.set;
    }
    EXPECT_EQ(heard, (std::vector<float>{15.25f, 20, 10, 12, 14, 20}));
    // The value is at 20, so (20 - 10) / (20 - 10) = 1.
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1.0f);
    slider->SetValueWithoutNotify(11);
    EXPECT_EQ(heard.size(), 6u);
}

TEST_F(ControlsTest, PressingAndDraggingASliderSetsItsValueAndMovesTheFill)
{
    SceneObject* object = MakeImage("Slider", m_Canvas, {0, 0}, {400, 40});
    auto* slider = object->AddComponent<engine::Slider>();
    // Anchors from 0 to 1 with no extra size make the area as large as the slider. The fill lies
    // inside it, so the slider can show its value by moving the fill's right anchor alone.
    engine::RectTransform* area = MakeRect("FillArea", object, {0, 0}, {0, 0});
    area->SetAnchorMin({0, 0});
    area->SetAnchorMax({1, 1});
    engine::RectTransform* fill = MakeRect("Fill", area->GetSceneObject(), {0, 0}, {0, 0});
    fill->SetAnchorMin({0, 0});
    fill->SetAnchorMax({1, 1});
    slider->SetFillRect(fill);
    // The fill is brought in line with the value 0 as soon as it is assigned, before a frame has
    // run.
    EXPECT_EQ(fill->anchorMax().x, 0.0f);

    // The slider runs from x 340 to 740.
    TouchFrame(TouchPhase::Began, {440, 960});
    // A press is enough to set the value, without a drag: (440 - 340) / 400 = 0.25, and the fill
    // is 0.25 * 400 = 100 wide.
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.25f);
    EXPECT_FLOAT_EQ(fill->GetScreenRect().width, 100.0f);
    TouchFrame(TouchPhase::Moved, {640, 960});
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    // Beyond the end it stays at the end.
    TouchFrame(TouchPhase::Moved, {1000, 960});
    TouchFrame(TouchPhase::Ended, {1000, 960});
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);

    slider->SetInteractable(false);
    // This tap would have set 0.25 on a slider that still took input.
    Tap({440, 960});
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
}

// The content is 1800 high in a view of 600, so it can travel 1800 - 600 = 1200. Its anchors and
// pivot are at the top, so an anchored y of 0 shows the start of the list, and 1200 shows its end.
class ScrollTest : public ControlsTest
{
protected:
    ScrollTest()
    {
        SceneObject* view = MakeImage("View", m_Canvas, {0, 0}, {600, 600});
        m_Scroll = view->AddComponent<engine::ScrollRect>();
        m_Content = MakeRect("Content", view, {0, 0}, {600, 1800});
        // A list laid out from the top of the view.
        m_Content->SetAnchorMin({0, 1});
        m_Content->SetAnchorMax({1, 1});
        m_Content->SetPivot({0.5f, 1});
        // The anchors already stretch across the view, and the size delta is added to that width.
        // Leaving 600 from MakeRect would make the content 1200 wide.
        m_Content->SetSizeDelta({0, 1800});
        m_Content->SetAnchoredPosition({0, 0});
        m_Scroll->SetContent(m_Content);
        m_Scroll->SetHorizontal(false);
    }

    engine::ScrollRect* m_Scroll = nullptr;
    engine::RectTransform* m_Content = nullptr;
};

TEST_F(ScrollTest, ContentIsClampedToCoverTheViewport)
{
    EXPECT_FLOAT_EQ(m_Scroll->verticalNormalizedPosition(), 1.0f);
    // Pulling the top of the list down is refused.
    TouchDrag({540, 960}, {540, 760}, 4);
    EXPECT_FLOAT_EQ(m_Content->anchoredPosition().y, 0.0f);
    // Pushing it up moves it, up to its bottom.
    TouchDrag({540, 700}, {540, 1100}, 4);
    EXPECT_FLOAT_EQ(m_Content->anchoredPosition().y, 400.0f);
    // The normalized position counts from the bottom: 1 - 400 / 1200 is about 0.667.
    EXPECT_NEAR(m_Scroll->verticalNormalizedPosition(), 0.6666667f, 1e-5f);
    // The finger travels 900, which would bring y to 1300, so the clamp holds it at 1200.
    TouchDrag({540, 700}, {540, 1600}, 4);
    EXPECT_FLOAT_EQ(m_Content->anchoredPosition().y, 1200.0f);
    EXPECT_NEAR(m_Scroll->verticalNormalizedPosition(), 0.0f, 1e-5f);
    // Sideways the list does not move.
    EXPECT_FLOAT_EQ(m_Content->anchoredPosition().x, 0.0f);

    m_Scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(m_Content->anchoredPosition().y, 600.0f);

    // A content that shrinks below the viewport goes back to its place at the next update.
    m_Content->SetSizeDelta({0, 300});
    Frame();
    EXPECT_FLOAT_EQ(m_Content->anchoredPosition().y, 0.0f);
    // With nothing left to scroll the position reads 0, although y is 0 as well, which for the
    // long list meant 1.
    EXPECT_FLOAT_EQ(m_Scroll->verticalNormalizedPosition(), 0.0f);
}

TEST_F(ScrollTest, AFlungListGlidesSlowsAndStopsAtItsEnd)
{
    std::vector<Vector2> heard;
    m_Scroll->onValueChanged().AddListener([&](Vector2 p) { heard.push_back(p); });
    const auto timedTouch = [&](TouchPhase phase, Vector2 position)
    {
        // The frame length has to be set before the frame runs, because speed and glide are worked
        // out from it during the frame.
        engine::Time::BeginFrame(1.0f / 30.0f);
        TouchFrame(phase, position);
    };
    timedTouch(TouchPhase::Began, {540, 700});
    for (int i = 1; i <= 6; ++i)
    {
        timedTouch(TouchPhase::Moved, {540, 700.0f + 30.0f * static_cast<float>(i)});
    }
    timedTouch(TouchPhase::Ended, {540, 880});
    // The finger moves 30 pixels in 1/30 of a second, about 900 a second. The loose bound leaves
    // room for how the scroll derives its speed from that.
    EXPECT_GT(m_Scroll->velocity().y, 300.0f);
    const float released = m_Content->anchoredPosition().y;

    // A huge start value lets the first step pass the check that a step is shorter than the one
    // before.
    float previousStep = 1e9f;
    float previous = released;
    for (int i = 0; i < 10; ++i)
    {
        engine::Time::BeginFrame(1.0f / 30.0f);
        Frame();
        const float step = m_Content->anchoredPosition().y - previous;
        EXPECT_GT(step, 0.0f);
        EXPECT_LT(step, previousStep);
        previousStep = step;
        previous = m_Content->anchoredPosition().y;
    }
    for (int i = 0; i < 600; ++i)
    {
        engine::Time::BeginFrame(1.0f / 30.0f);
        Frame();
    }
    // This is an exact comparison, so the speed must be set to zero at some point within these 20
    // seconds and not merely approach it.
    EXPECT_EQ(m_Scroll->velocity(), Vector2());
    EXPECT_LE(m_Content->anchoredPosition().y, 1200.0f);
    EXPECT_FALSE(heard.empty());
}

} // namespace
