/*
 * Plays touches and mouse input through the event system frame by frame and checks which objects
 * receive which pointer events, in which order. Recorder components append lines to one list in
 * the fixture, so order is checked across objects as well as within one, while buttons just count
 * their clicks. An event starts at the topmost graphic under the pointer and climbs to the nearest
 * object that handles it. The later tests change the scene while a pointer is down or from inside
 * a handler, where the event system must not hold on to what is gone.
 */
#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using engine::PointerEventData;
using engine::SceneObject;
using engine::TouchPhase;
using engine::Vector2;
using Lines = std::vector<std::string>;

// Writes every pointer event it hears as "name.Event".
class PointerRecorder : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerClickHandler,
                        public engine::IPointerEnterHandler,
                        public engine::IPointerExitHandler,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler
{
public:
    // Keeps a reference to the list and does not own it, so several recorders can write into the
    // same one.
    explicit PointerRecorder(Lines& lines) : m_Lines(lines) {}

    void OnPointerDown(PointerEventData&) override { Add("Down"); }
    void OnPointerUp(PointerEventData&) override { Add("Up"); }
    void OnPointerClick(PointerEventData&) override { Add("Click"); }
    void OnPointerEnter(PointerEventData&) override { Add("Enter"); }
    void OnPointerExit(PointerEventData&) override { Add("Exit"); }
    void OnBeginDrag(PointerEventData&) override { Add("BeginDrag"); }
    void OnDrag(PointerEventData&) override { Add("Drag"); }
    void OnEndDrag(PointerEventData&) override { Add("EndDrag"); }

private:
    void Add(const std::string& what) { m_Lines.push_back(GetSceneObject()->name() + "." + what); }

    Lines& m_Lines;
};

// Hears only the pointer coming and going.
class HoverRecorder : public engine::Component,
                      public engine::IPointerEnterHandler,
                      public engine::IPointerExitHandler
{
public:
    // There is no press or drag handler here, so an object with this component hears a finger pass
    // over it without taking part in the press.
    explicit HoverRecorder(Lines& lines) : m_Lines(lines) {}

    void OnPointerEnter(PointerEventData&) override
    {
        m_Lines.push_back(GetSceneObject()->name() + ".Enter");
    }
    void OnPointerExit(PointerEventData&) override { m_Lines.push_back(GetSceneObject()->name() + ".Exit"); }

private:
    Lines& m_Lines;
};

class EventSystemTest : public uitest::UiTest
{
protected:
    EventSystemTest()
    {
        m_EventSystem = m_World.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
        m_Canvas = MakeCanvas("Canvas");
    }

    // The listener refers to the caller's counter, so the counter must outlive the last click on
    // the button.
    engine::Button* MakeButton(const std::string& name, SceneObject* parent, Vector2 position, Vector2 size,
                               int& clicks)
    {
        SceneObject* object = MakeImage(name, parent, position, size);
        auto* button = object->AddComponent<engine::Button>();
        button->onClick().AddListener([&clicks] { ++clicks; });
        return button;
    }

    engine::EventSystem* m_EventSystem = nullptr;
    SceneObject* m_Canvas = nullptr;
    Lines m_Lines;
};

// The button spans x 440 to 640 and y 910 to 1010, so x 900 is clearly beside it.
TEST_F(EventSystemTest, AButtonClicksOnlyWhenReleasedOverIt)
{
    int clicks = 0;
    engine::Button* button = MakeButton("BtnOk", m_Canvas, {0, 0}, {200, 100}, clicks);
    EXPECT_EQ(engine::EventSystem::current(), m_EventSystem);

    Tap({540, 960});
    EXPECT_EQ(clicks, 1);

    // Pressed on it, released beside it: no click.
    TouchFrame(TouchPhase::Began, {540, 960});
    TouchFrame(TouchPhase::Ended, {900, 960});
    EXPECT_EQ(clicks, 1);

    // Pressed beside it, released on it: no click either.
    TouchFrame(TouchPhase::Began, {900, 960});
    TouchFrame(TouchPhase::Ended, {540, 960});
    EXPECT_EQ(clicks, 1);

    // Sliding off and back on before the release still clicks.
    TouchFrame(TouchPhase::Began, {540, 960});
    TouchFrame(TouchPhase::Moved, {900, 960});
    // The place of the release decides, together with the object that was pressed; the trip to 900
    // in between leaves the press intact.
    TouchFrame(TouchPhase::Ended, {540, 960});
    EXPECT_EQ(clicks, 2);

    button->SetInteractable(false);
    Tap({540, 960});
    EXPECT_EQ(clicks, 2);
    // The button's own flag is restored first, so that the group alone can be what stops the next
    // tap.
    button->SetInteractable(true);
    button->GetSceneObject()->AddComponent<engine::CanvasGroup>()->SetInteractable(false);
    Tap({540, 960});
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, EventsGoToTheNearestHandlerAboveTheHitGraphic)
{
    SceneObject* panel = MakeImage("Panel", m_Canvas, {0, 0}, {400, 400});
    panel->AddComponent<PointerRecorder>(m_Lines);
    // A label on the panel takes the hit; the panel handles it.
    MakeImage("Label", panel, {0, 0}, {100, 100});

    Tap({540, 960});
    // A finger has no place once it is lifted, so the tap ends with an Exit. The click comes after
    // Up and before that.
    EXPECT_EQ(m_Lines, (Lines{"Panel.Enter", "Panel.Down", "Panel.Up", "Panel.Click", "Panel.Exit"}));
}

// The blocker has no handler, but it still ends the search: a press climbs through the parents of
// the graphic that was hit and does not fall through to graphics behind it.
TEST_F(EventSystemTest, TheTopmostGraphicTakesThePress)
{
    SceneObject* below = MakeImage("Below", m_Canvas, {0, 0}, {400, 400});
    below->AddComponent<PointerRecorder>(m_Lines);
    SceneObject* popup = MakeCanvas("Popup", 5);
    MakeImage("Blocker", popup, {0, 0}, {1080, 1920});

    Tap({540, 960});
    EXPECT_TRUE(m_Lines.empty());
    EXPECT_TRUE(m_EventSystem->RaycastAll({540, 960}).front().gameObject->name() == "Blocker");

    // A popup that lets pointers through no longer shields what is below.
    popup->AddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false);
    Tap({540, 960});
    EXPECT_EQ(m_Lines, (Lines{"Below.Enter", "Below.Down", "Below.Up", "Below.Click", "Below.Exit"}));
}

TEST_F(EventSystemTest, DraggingPastTheThresholdDragsAndStillClicksTheSameObject)
{
    SceneObject* knob = MakeImage("Knob", m_Canvas, {0, 0}, {400, 400});
    knob->AddComponent<PointerRecorder>(m_Lines);

    TouchDrag({540, 960}, {600, 960}, 2);
    // Two steps of 30 pixels give two Drag events, and the first of them already passes the
    // threshold, so BeginDrag and Drag come from the same step. The click survives because the
    // object pressed is also the one dragged, and EndDrag follows it.
    EXPECT_EQ(m_Lines, (Lines{"Knob.Enter", "Knob.Down", "Knob.BeginDrag", "Knob.Drag", "Knob.Drag",
                              "Knob.Up", "Knob.Click", "Knob.EndDrag", "Knob.Exit"}));

    // Short of the threshold there is no drag.
    m_Lines.clear();
    // The finger moves 5 pixels in total, which counts as a tap that was not quite still.
    TouchDrag({540, 960}, {545, 960}, 2);
    EXPECT_EQ(m_Lines, (Lines{"Knob.Enter", "Knob.Down", "Knob.Up", "Knob.Click", "Knob.Exit"}));
}

// The button handles the press, but the drag goes to the scroll view above it. Once those two
// differ, the drag takes the click away from the button.
TEST_F(EventSystemTest, DraggingAListCancelsTheButtonItStartedOn)
{
    SceneObject* view = MakeImage("View", m_Canvas, {0, 0}, {600, 600});
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    engine::RectTransform* content = MakeRect("Content", view, {0, 0}, {600, 1200});
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    int clicks = 0;
    MakeButton("Item", content->GetSceneObject(), {0, 0}, {600, 100}, clicks);

    TouchDrag({540, 960}, {540, 1060}, 4);
    EXPECT_EQ(clicks, 0);
    // The content can move, being 1200 high in a view of 600, and it follows the finger's full 100
    // pixels, including the part spent on reaching the threshold.
    EXPECT_NEAR(content->anchoredPosition().y, 100.0f, 1e-3f);

    // Any speed left from the drag would carry the item on. Stopped, its centre lies at 960 + 100
    // = 1060, where the next tap goes.
    scroll->StopMovement();
    Tap({540, 1060});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, TheMouseHoversAndClicks)
{
    SceneObject* a = MakeImage("A", m_Canvas, {-200, 0}, {100, 100});
    a->AddComponent<PointerRecorder>(m_Lines);
    SceneObject* b = MakeImage("B", m_Canvas, {200, 0}, {100, 100});
    b->AddComponent<PointerRecorder>(m_Lines);
    // The mouse is written to the input state directly. Its position and button persist between
    // frames, so a step here sets just what changes.
    auto& input = engine::Input::Writer();

    input.SetMousePosition({340, 960});
    Frame();
    EXPECT_TRUE(m_EventSystem->IsPointerOverGameObject());
    input.SetMousePosition({740, 960});
    Frame();
    input.SetMouseButton(0, true);
    Frame();
    input.SetMouseButton(0, false);
    Frame();
    input.SetMousePosition({540, 500});
    Frame();
    EXPECT_FALSE(m_EventSystem->IsPointerOverGameObject());
    // Unlike a lifted finger, the mouse stays where it is after the button is released, so B.Exit
    // comes from the move to (540, 500) and not from the release.
    EXPECT_EQ(m_Lines, (Lines{"A.Enter", "A.Exit", "B.Enter", "B.Down", "B.Up", "B.Click", "B.Exit"}));
}

// Outer spans x 340 to 740, Inner 590 to 690 and Beside 90 to 190. The points are therefore on
// Outer alone, on Inner within Outer, on Outer again and on Beside. Moving between parent and
// child sends nothing to the parent, and when both are left at once the child would go first.
TEST_F(EventSystemTest, EnterAndExitReachEveryObjectComeIntoOrLeft)
{
    SceneObject* outer = MakeImage("Outer", m_Canvas, {0, 0}, {400, 400});
    outer->AddComponent<HoverRecorder>(m_Lines);
    SceneObject* inner = MakeImage("Inner", outer, {100, 0}, {100, 100});
    inner->AddComponent<HoverRecorder>(m_Lines);
    SceneObject* beside = MakeImage("Beside", m_Canvas, {-400, 0}, {100, 100});
    beside->AddComponent<HoverRecorder>(m_Lines);

    // Into the inner one (the outer is still entered), out to beside both, then lifted.
    TouchFrame(TouchPhase::Began, {440, 960});
    TouchFrame(TouchPhase::Moved, {640, 960});
    TouchFrame(TouchPhase::Moved, {440, 960});
    TouchFrame(TouchPhase::Moved, {140, 960});
    TouchFrame(TouchPhase::Ended, {140, 960});
    EXPECT_EQ(m_Lines, (Lines{"Outer.Enter", "Inner.Enter", "Inner.Exit", "Outer.Exit", "Beside.Enter",
                              "Beside.Exit"}));
}

// Panel ends at y 1160 and Other starts at 1210, so the finger reaches Other after Panel is gone.
// Panel gets no Exit or Up, and Other gets no Up or Click, because the press did not start on it.
TEST_F(EventSystemTest, AnObjectDestroyedWhilePressedIsForgotten)
{
    SceneObject* panel = MakeImage("Panel", m_Canvas, {0, 0}, {400, 400});
    panel->AddComponent<PointerRecorder>(m_Lines);
    SceneObject* other = MakeImage("Other", m_Canvas, {0, 300}, {100, 100});
    other->AddComponent<PointerRecorder>(m_Lines);

    TouchFrame(TouchPhase::Began, {540, 960});
    engine::World::Destroy(panel);
    TouchFrame(TouchPhase::Stationary, {540, 960});
    TouchFrame(TouchPhase::Moved, {540, 1260});
    TouchFrame(TouchPhase::Ended, {540, 1260});
    EXPECT_EQ(m_Lines, (Lines{"Panel.Enter", "Panel.Down", "Other.Enter", "Other.Exit"}));
}

TEST_F(EventSystemTest, AClickHandlerMayCloseItsOwnForm)
{
    SceneObject* form = MakeCanvas("Form", 1);
    int clicks = 0;
    engine::Button* close = MakeButton("BtnClose", form, {0, 0}, {200, 100}, clicks);
    // The counter was added first and has run by the time this listener destroys the form, the
    // button and the event being invoked along with it.
    close->onClick().AddListener([form] { engine::World::Destroy(form); });

    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    Frame();
    // With the form gone the same point must not reach the old button, so the count stays at 1.
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

// Left spans x 140 to 340 and Right 740 to 940. The first number of a touch is the finger's id,
// which ties its frames together and keeps the two presses apart.
TEST_F(EventSystemTest, AHandlerMayTurnTheEventSystemOffAndTwoFingersWorkApart)
{
    int left = 0;
    int right = 0;
    MakeButton("Left", m_Canvas, {-300, 0}, {200, 200}, left);
    engine::Button* off = MakeButton("Right", m_Canvas, {300, 0}, {200, 200}, right);

    auto& input = engine::Input::Writer();
    input.AddTouch({0, {240, 960}, {}, TouchPhase::Began});
    input.AddTouch({1, {840, 960}, {}, TouchPhase::Began});
    Frame();
    input.AddTouch({0, {240, 960}, {}, TouchPhase::Ended});
    // The second finger has to be given again as resting, so that it is still down while the first
    // one is lifted.
    input.AddTouch({1, {840, 960}, {}, TouchPhase::Stationary});
    Frame();
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 0);

    // The handler switches the system off while that system is still working through the touch
    // that caused the click.
    off->onClick().AddListener([this] { m_EventSystem->SetEnabled(false); });
    TouchFrame(TouchPhase::Ended, {840, 960}, 1);
    EXPECT_EQ(right, 1);
    // A disabled system is no longer the current one, and the tap that follows finds nobody to
    // deliver it.
    EXPECT_EQ(engine::EventSystem::current(), nullptr);
    Tap({240, 960});
    EXPECT_EQ(left, 1);
}

} // namespace
