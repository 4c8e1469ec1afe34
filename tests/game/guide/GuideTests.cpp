/*
 * Runs the guide and its overlay form inside a small test application and checks what the player
 * could reach, what is saved and what is logged. The fixture builds a form with two clickable
 * buttons, feeds in touches, steps frames and counts clicks. Most guide tests replace the step
 * sequences with short ones that end at once, hold for ever or wait on a form, then enter the
 * guide from a chosen saved step. Results are read back from the saved step id, the list of
 * started steps and the analytics file. The guide is one shared instance, so it has to be left
 * before the world it works in is torn down.
 */
#include "engine/host/StandInHostActivity.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/HoleMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ArenaInfo.h"
#include "game/data/records/ClubInfo.h"
#include "game/frame/GameController.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/MobileSDKComponent.h"
#include "game/guide/Guide.h"
#include "game/guide/GuideForm.h"
#include "game/guide/GuideStep.h"
#include "tests/game/ui/FormTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Pavondel2
{
namespace
{

// A step that waits for ever.
engine::Sequence Hold()
{
    // The condition is false on each check, so a step using this stays the current one until the
    // guide is left. Tests put it where the chain of steps should stop.
    co_await engine::WaitUntil([] { return false; });
}

// A form with a target button in the middle of the screen and another above it.
class TargetForm : public UGuiForm
{
};

// The base name of this path matches the name given to WriteTemplate in SetUp; change both
// together.
constexpr const char* kTargetForm = "Assets/Game/UI/Test_TargetForm.json";

// Fixture for guide tests. It counts the clicks that reach each button, so a test can tell whether
// a tap went through the overlay or was kept by it.
class GuideTest : public formtest::TestTemplateFixture
{
protected:
    void SetUp() override
    {
        // The registered name is the same string as the component type in the template below,
        // which is how the loaded object gets its TargetForm logic.
        engine::ComponentRegistry::Register<TargetForm>("Test_TargetForm");
        // The root stretches over its whole parent: anchors 0 to 1 with no extra size. The tap
        // points and the expected hole further down are worked out from the button sizes and the
        // offset of 400 given here, so a change here moves those too.
        WriteTemplate("Test_TargetForm", R"({"name": "TargetForm", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
            {"type": "Canvas"}, {"type": "Test_TargetForm"}], "children": [
            {"name": "BtnTarget", "components": [
                {"type": "RectTransform", "fields": {"sizeDelta": [200, 100]}},
                {"type": "Image"}, {"type": "Button"}]},
            {"name": "BtnOther", "components": [
                {"type": "RectTransform", "fields": {"anchoredPosition": [0, 400], "sizeDelta": [200, 100]}},
                {"type": "Image"}, {"type": "Button"}]}]})");
        // A quest form that is not a form, so opening it fails.
        WriteTemplate("TaskForm", R"({"name": "NotAForm"})");
        formtest::TestTemplateFixture::SetUp();
        // The analytics lines go to a file in this test's own folder, where GuideEvents reads them
        // back. The host is in place before the SDK component is added.
        auto host = std::make_unique<engine::StandInHostActivity>(m_Folder.Path() / "analytics.jsonl");
        engine::HostActivity::SetInstance(std::move(host));
        GameEntry::MobileSDK = m_Launcher->AddComponent<MobileSDKComponent>();
        m_App->GetWorld().CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
        Frame();
    }

    void TearDown() override
    {
        if (Guide::HasInstance())
        {
            // The guide goes first, while the UI, the launcher and the form it may be pointing at
            // still exist. The check before it avoids making an instance just to leave it.
            Guide::Instance()->OnLeave();
        }
        // The component belongs to the launcher, so the global pointer is cleared before the base
        // fixture takes the rest down.
        GameEntry::MobileSDK = nullptr;
        GameController::DestroyInstance();
        engine::HostActivity::SetInstance(nullptr);
        formtest::TestTemplateFixture::TearDown();
    }

    // Opens the target form; its serial id.
    int OpenTargetForm()
    {
        const std::optional<int> serial = GameEntry::UI->OpenUIForm(kTargetForm, "Default");
        EXPECT_TRUE(serial);
        // The form is not taken as present right after the call; frames are run until the UI
        // reports its serial id.
        FramesUntil([&] { return GameEntry::UI->HasUIForm(*serial); });
        framework::UIForm* form = GameEntry::UI->GetUIForm(*serial);
        m_Target = form != nullptr ? dynamic_cast<TargetForm*>(form->Logic()) : nullptr;
        EXPECT_NE(m_Target, nullptr);
        if (m_Target != nullptr)
        {
            // The listeners capture the fixture and add to its counters. They sit on this form, so
            // opening a second target form would give it listeners of its own.
            Part<engine::Button>(*m_Target, "BtnTarget")->onClick().AddListener([this] { ++m_TargetClicks; });
            Part<engine::Button>(*m_Target, "BtnOther")->onClick().AddListener([this] { ++m_OtherClicks; });
        }
        return serial.value_or(0);
    }

    GuideForm* OpenGuideForm() { return Open<GuideForm>(UIFormId::GuideForm); }

    engine::RectTransform& TargetRect() const
    {
        // Dereferences m_Target, so OpenTargetForm must have succeeded before.
        return *dynamic_cast<engine::RectTransform*>(
            Part<engine::Button>(*m_Target, "BtnTarget")->GetSceneObject()->GetTransform());
    }

    // A finger down and up at a reference screen point.
    void Tap(engine::Vector2 point)
    {
        // Press and release are fed in separate frames, each followed by a frame that handles it.
        // By the time Tap returns the click has been delivered, and a test can compare counters
        // straight away.
        engine::Input::Writer().AddTouch({0, point, {}, engine::TouchPhase::Began});
        Frame();
        engine::Input::Writer().AddTouch({0, point, {}, engine::TouchPhase::Ended});
        Frame();
    }

    std::vector<std::string> GuideEvents() const
    {
        std::vector<std::string> out;
        for (const std::string& line : clubtest::AnalyticsLines(m_Folder.Path()))
        {
            // The closing quote is part of the search text, so a longer name that merely starts
            // with QZ_Guide does not match. The file is read from its beginning on each call, so
            // the result holds all guide events of the test so far, not just the new ones.
            if (line.find("QZ_Guide\"") != std::string::npos)
            {
                out.push_back(line);
            }
        }
        return out;
    }

    // A guide entered at the saved step, with every step's sequence replaced by one that records that
    // it ran and then does what body says.
    Guide* EnterWithSteps(int savedStep, std::function<engine::Sequence(GuideStep&)> body)
    {
        // The saved step and the replacements must be set before OnEnter, because entering picks
        // up the saved step and may start its sequence.
        SettingExtension::SetStepId(savedStep);
        Guide* guide = Guide::Instance();
        for (int step = 0; step < Guide::StepCount; ++step)
        {
            guide->SetStepEntry(step, GuideEntry{});
            // The wrapper is a plain function, not a coroutine: it records the id when the guide
            // asks for the sequence, then hands on the one body returns. A step therefore counts
            // as started even if its sequence never gets far.
            guide->SetStepSequence(step,
                                   [this, body](GuideStep& s) -> engine::Sequence
                                   {
                                       m_Started.push_back(s.StepId());
                                       return body(s);
                                   });
        }
        guide->OnEnter();
        return guide;
    }

    // Holds the analytics file for one test.
    testsupport::TempFolder m_Folder;
    // Not owned; usable while the form opened by OpenTargetForm is still there.
    TargetForm* m_Target = nullptr;
    int m_TargetClicks = 0;
    int m_OtherClicks = 0;
    // Step ids in the order their sequences were asked for. Entering the guide again does not
    // empty it, so a test either clears it or expects the earlier ids too.
    std::vector<int> m_Started;
};

// The target is 200 x 100 around the screen centre (540, 960), so it spans x 440 to 640 and y 910
// to 1010.
constexpr engine::Vector2 kInsideTarget{540, 960};
// At x 700 this is 60 past the button's right edge of 640, at the same height.
constexpr engine::Vector2 kBesideTarget{700, 960};
// The other button is centred 400 above the middle: 960 + 400 = 1360.
constexpr engine::Vector2 kOnOther{540, 1360};

engine::Sequence EndAtOnce(GuideStep& step)
{
    // The step is reported as finished from within its own sequence, before that sequence has
    // returned.
    step.End();
    co_return;
}

// ---- The overlay ----

TEST_F(GuideTest, TheOverlayLetsTouchesThroughOnlyWhereItsStateSays)
{
    OpenTargetForm();
    GuideForm* guide = OpenGuideForm();
    ASSERT_NE(guide, nullptr);
    // Above every ordinary form, whatever its group.
    EXPECT_EQ(guide->Depth(), GuideForm::GuideDepth + guide->OriginalDepth());
    // Together with the two button counters this shows where each tap landed: each tap should
    // raise exactly one of them, or none once the overlay's action is gone.
    int overlayTaps = 0;
    guide->SubscribeClickAction([&] { ++overlayTaps; });

    // Fresh: everything is taken.
    Tap(kInsideTarget);
    EXPECT_EQ(m_TargetClicks, 0);
    EXPECT_EQ(overlayTaps, 1);

    // A hole over the button: exactly the button's rectangle on a 1080 x 1920 screen.
    guide->EnableMask(true);
    // The expected hole is the centre less half the size: 540 - 100 = 440 and 960 - 50 = 910, then
    // width 200 and height 100.
    guide->HitRect(TargetRect(), m_Target->GetTransform());
    ASSERT_TRUE(guide->ImgMask->hole().has_value());
    EXPECT_EQ(*guide->ImgMask->hole(), engine::Rect(440, 910, 200, 100));
    Tap(kInsideTarget);
    Tap(kBesideTarget);
    EXPECT_EQ(m_TargetClicks, 1);
    EXPECT_EQ(overlayTaps, 2);

    // Passing stopped: the hole still shows, the tap stays on the overlay.
    guide->StopPassEvent();
    EXPECT_TRUE(guide->ImgMask->hole().has_value());
    Tap(kInsideTarget);
    EXPECT_EQ(m_TargetClicks, 1);
    EXPECT_EQ(overlayTaps, 3);

    // Forced through: also where the mask is dark.
    guide->ForcePassEvent();
    Tap(kOnOther);
    EXPECT_EQ(m_OtherClicks, 1);
    EXPECT_EQ(overlayTaps, 3);

    // Closed and opened again: no hole, clear mask, passing off, no action.
    guide->Close();
    // Gives the closing form time to go before it is opened again. The pointer is then fetched
    // anew rather than reused.
    Frames(2);
    guide = OpenGuideForm();
    ASSERT_NE(guide, nullptr);
    EXPECT_FALSE(guide->ImgMask->hole().has_value());
    EXPECT_EQ(guide->ImgMask->color().a, 0.0f);
    EXPECT_FALSE(guide->PassEvent());
    Tap(kInsideTarget);
    // Both counters keep their old values: the new overlay takes the tap, but the action
    // subscribed before closing no longer runs.
    EXPECT_EQ(m_TargetClicks, 1);
    EXPECT_EQ(overlayTaps, 3);
}

TEST_F(GuideTest, TheTipIsTypedOutOverOneSecondAndThePanelMovesBetweenBottomAndTop)
{
    GuideForm* guide = OpenGuideForm();
    ASSERT_NE(guide, nullptr);
    guide->PlayAnimationGuideShow(GuideForm::GuidePosition::Top);
    EXPECT_TRUE(guide->PanelGuide->ActiveSelf());
    // The same transform is watched through both moves. At the top it is anchored to the upper
    // edge and offset down by 800; at the bottom it is anchored to the lower edge and raised by
    // 10.
    const auto* panel = dynamic_cast<engine::RectTransform*>(guide->PanelGuide->GetTransform());
    EXPECT_EQ(panel->anchorMin(), engine::Vector2(0.0f, 1.0f));
    EXPECT_EQ(panel->anchoredPosition(), engine::Vector2(0.0f, -800.0f));
    guide->MoveGuide(GuideForm::GuidePosition::Bottom);
    EXPECT_EQ(panel->anchorMax(), engine::Vector2(0.0f, 0.0f));
    EXPECT_EQ(panel->anchoredPosition(), engine::Vector2(0.0f, 10.0f));

    const std::string whole = LocalizationExtension::Translate("Guide2");
    // If the term had no translation and came back as its own key, the checks below would only be
    // comparing the key with itself.
    ASSERT_NE(whole, "Guide2");
    engine::Tween typing = guide->ChangeTip("Guide2");
    // At 30 frames a second, 15 frames are half of the typing second, so the text must be neither
    // empty nor complete.
    Frames(15);
    const std::string half = guide->TxtTip->text();
    EXPECT_FALSE(half.empty());
    EXPECT_LT(half.size(), whole.size());
    // The shown part has to be a true beginning of the whole text, compared byte for byte, not
    // just something shorter.
    EXPECT_EQ(whole.compare(0, half.size(), half), 0);
    EXPECT_TRUE(FramesUntil([&] { return typing.IsComplete(); }, 30));
    EXPECT_EQ(guide->TxtTip->text(), whole);
}

// ---- The step table ----

TEST_F(GuideTest, EachStepRunsOnceFromTheSavedStepAndAdvancesTheSaveAndAnalytics)
{
    // Steps 3 to 7 end at once and step 8 holds, so six sequences start and five steps finish.
    Guide* guide = EnterWithSteps(3, [](GuideStep& s) { return s.StepId() < 8 ? EndAtOnce(s) : Hold(); });
    EXPECT_EQ(guide->StepId(), 3);
    ASSERT_TRUE(FramesUntil([&] { return m_Started.size() == 6; }));
    // Extra frames after the sixth start, so that a step started twice or a step past 8 would show
    // up in the list.
    Frames(5);
    // One sequence per step, one step after the other.
    EXPECT_EQ(m_Started, (std::vector<int>{3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(SettingExtension::GetStepId(), 8);
    const std::vector<std::string> events = GuideEvents();
    // One event for each finished step, 3 to 7. The first carries 4: an event names the step
    // reached, not the one just finished.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_NE(events.front().find("\"QZ_status\":\"4\""), std::string::npos) << events.front();
}

TEST_F(GuideTest, StepNineIsSkippedAndTwentyOrMoreStartNothing)
{
    struct Case
    {
        int saved;
        int after;
        std::vector<int> started;
        size_t events;
    };
    // From 9 the guide moves to 10 without running anything, 10 ends at once and 11 holds: two
    // starts, and two events, for reaching 10 and 11. From 20 and 25 nothing starts and the step
    // id stays as saved.
    const std::vector<Case> cases = {
        {9, 11, {10, 11}, 2},
        {20, 20, {}, 0},
        {25, 25, {}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.saved);
        m_Started.clear();
        // The event file keeps growing over the cases, so each case counts only what it added.
        const size_t before = GuideEvents().size();
        Guide* guide = EnterWithSteps(c.saved,
                                      [this](GuideStep& s) -> engine::Sequence
                                      { return s.StepId() == 10 ? EndAtOnce(s) : Hold(); });
        Frames(30);
        EXPECT_EQ(guide->StepId(), c.after);
        EXPECT_EQ(m_Started, c.started);
        EXPECT_EQ(GuideEvents().size() - before, c.events);
        // Leaves the guide so that the next case enters afresh from its own saved step.
        guide->OnLeave();
    }
    // Skipping 9 announces 10.
    EXPECT_NE(GuideEvents().front().find("\"QZ_status\":\"10\""), std::string::npos);
}

TEST_F(GuideTest, AStepWithoutItsSequenceYetIsLeftAloneAndNotAdvanced)
{
    SettingExtension::SetStepId(14);
    Guide* guide = Guide::Instance();
    guide->SetStepEntry(14, GuideEntry{});
    // An empty function stands for a step that has no sequence. The guide must stay on 14 without
    // guiding, and must not treat the step as done and save 15.
    guide->SetStepSequence(14, {});
    guide->OnEnter();
    Frames(10);
    EXPECT_EQ(guide->StepId(), 14);
    EXPECT_FALSE(guide->Guiding());
    EXPECT_EQ(SettingExtension::GetStepId(), 14);
}

TEST_F(GuideTest, AnInterruptedStepRunsAgainFromItsBeginningAndTheSaveNeverGoesBack)
{
    Guide* guide = EnterWithSteps(2, [](GuideStep&) { return Hold(); });
    ASSERT_TRUE(FramesUntil([&] { return !m_Started.empty(); }));
    EXPECT_EQ(m_Started, (std::vector<int>{2}));
    EXPECT_TRUE(guide->Guiding());

    // The game closes mid-step and starts again.
    guide->OnLeave();
    EXPECT_EQ(guide->StepId(), -1);
    EXPECT_FALSE(guide->Guiding());
    Frames(2);
    // Entered again without setting the steps anew: the replaced sequences survive OnLeave, and
    // the step to run comes from the saved value, which is still 2.
    guide->OnEnter();
    ASSERT_TRUE(FramesUntil([&] { return m_Started.size() == 2; }));
    EXPECT_EQ(m_Started, (std::vector<int>{2, 2}));
    EXPECT_EQ(SettingExtension::GetStepId(), 2);

    // Something else moved the saved step on meanwhile: finishing step 2 keeps it where it is.
    guide->OnLeave();
    m_Started.clear();
    guide = EnterWithSteps(2,
                           [](GuideStep& s) -> engine::Sequence
                           {
                               if (s.StepId() == 2)
                               {
                                   // The saved step jumps to 7 before step 2 ends. Ending would
                                   // lead to 3, but 7 is further, so the save stays at 7 and the
                                   // guide goes on from there.
                                   SettingExtension::SetStepId(7);
                               }
                               return s.StepId() == 2 ? EndAtOnce(s) : Hold();
                           });
    ASSERT_TRUE(FramesUntil([&] { return m_Started.size() == 2; }));
    EXPECT_EQ(SettingExtension::GetStepId(), 7);
    EXPECT_EQ(guide->StepId(), 7);
    EXPECT_EQ(m_Started, (std::vector<int>{2, 7}));
}

// ---- Hands and the overlay in a step ----

TEST_F(GuideTest, HandsAreReusedAndTheLeavingGuideLeavesNoneBehind)
{
    OpenTargetForm();
    bool moved = false;
    Guide* guide =
        EnterWithSteps(0,
                       [&](GuideStep& s) -> engine::Sequence
                       {
                           // The inner lambda is a coroutine and captures nothing. The closure is
                           // a temporary that is gone once the call returns, while parameters live
                           // on in the coroutine's own frame, so the target is passed as an
                           // argument. The step and the flag are passed by reference and must
                           // outlive the sequence.
                           return [](GuideStep& step, TargetForm* target, bool& done) -> engine::Sequence
                           {
                               step.ShowHand(target->GetTransform(), {100, 100, 0});
                               co_await engine::NextFrame();
                               step.ShowHand(target->GetTransform(), {300, 300, 0});
                               co_await engine::NextFrame();
                               step.ReturnHand();
                               // Third showing: the first two follow each other without a return,
                               // this one comes after a return. One made hand must serve all
                               // three, and it is in use at the end, so the pool is empty.
                               step.ShowHand(target->GetTransform(), {500, 500, 0});
                               done = true;
                               co_await Hold();
                           }(s, m_Target, moved);
                       });
    ASSERT_TRUE(FramesUntil([&] { return moved; }, 30));
    EXPECT_EQ(guide->MadeHandCount(), 1);
    EXPECT_EQ(guide->PooledHandCount(), 0);
    guide->OnLeave();
    Frames(1);
    EXPECT_EQ(guide->PooledHandCount(), 0);
    // The hand was shown on the target form, which outlives the guide here, so the form's tree is
    // searched for a leftover.
    EXPECT_EQ(engine::ui::FindInTree(*m_Target->GetSceneObject(), "U_GuideHand"), nullptr);
}

// The step of a test: opens the overlay, shows the target button of the target form and waits for
// the target form's other form to open while the button stays there.
engine::Sequence SpotlightAndWait(GuideStep& step, TargetForm* target, UIFormId waitFor)
{
    co_await step.OpenOverlay();
    step.EnableMask(true);
    auto* button = engine::ui::FindComponentInTree<engine::Button>(*target->GetSceneObject(), "BtnTarget");
    auto* rect = dynamic_cast<engine::RectTransform*>(button->GetTransform());
    step.SpotlightElement(*rect, *target->GetTransform(), rect->position());
    // The wait has two ways out: the form opens, or the condition turns false because the button
    // is no longer active. The last argument is the name the error message gives the vanished
    // target.
    co_await step.WaitForFormOpen(
        waitFor, [button] { return button->GetSceneObject()->ActiveInHierarchy(); }, "the target button");
    // In both tests using this step the wait fails, and the saved step must then still be 1, so a
    // failed wait must not count as a finished step.
    step.End();
}

TEST_F(GuideTest, ATargetThatVanishesEndsTheWaitWithAnErrorAndLetsTouchesThrough)
{
    OpenTargetForm();
    testsupport::LogCapture log;
    Guide* guide = EnterWithSteps(1, [this](GuideStep& s)
                                  { return SpotlightAndWait(s, m_Target, UIFormId::SettingForm); });
    ASSERT_TRUE(FramesUntil([] { return UIExtension::HasUIForm(*GameEntry::UI, UIFormId::GuideForm); }));
    // The overlay being open does not yet mean the step has placed its hole; two more frames let
    // the sequence go on to the wait.
    Frames(2);
    // While the button is there, only it is reachable.
    Tap(kOnOther);
    EXPECT_EQ(m_OtherClicks, 0);

    // The target goes away: the step ends, the overlay goes, nothing is advanced.
    Part<engine::Button>(*m_Target, "BtnTarget")->GetSceneObject()->SetActive(false);
    Frames(3);
    EXPECT_FALSE(guide->Guiding());
    EXPECT_FALSE(UIExtension::HasUIForm(*GameEntry::UI, UIFormId::GuideForm));
    EXPECT_EQ(SettingExtension::GetStepId(), 1);
    const std::vector<std::string> errors = log.At(engine::LogLevel::Error);
    // Exactly one error: the vanished target is reported once, not again on each frame.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("the target button is gone"), std::string::npos) << errors[0];
    Tap(kOnOther);
    EXPECT_EQ(m_OtherClicks, 1);

    // Not at once again, but later in the run.
    EXPECT_EQ(m_Started, (std::vector<int>{1}));
    // Waits out the retry delay at 30 frames a second, plus 5 frames to spare. The button is still
    // off, but the second start is recorded as soon as the sequence is asked for.
    Frames(static_cast<int>(Guide::FailedStepRetrySeconds * 30) + 5);
    EXPECT_EQ(m_Started, (std::vector<int>{1, 1}));
}

TEST_F(GuideTest, AFormThatFailsToOpenEndsTheWait)
{
    OpenTargetForm();
    testsupport::LogCapture log;
    // The quest form's template in this fixture is not a form: opening it fails.
    Guide* guide =
        EnterWithSteps(1, [this](GuideStep& s) { return SpotlightAndWait(s, m_Target, UIFormId::TaskForm); });
    ASSERT_TRUE(FramesUntil([] { return UIExtension::HasUIForm(*GameEntry::UI, UIFormId::GuideForm); }));
    // The test opens the form itself, in the player's place, while the step waits for it. The
    // target button stays active throughout, so the failed opening is what ends the wait.
    UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::TaskForm);
    ASSERT_TRUE(FramesUntil([&] { return !guide->Guiding(); }, 30));
    EXPECT_EQ(SettingExtension::GetStepId(), 1);
    EXPECT_FALSE(UIExtension::HasUIForm(*GameEntry::UI, UIFormId::GuideForm));
    EXPECT_FALSE(log.At(engine::LogLevel::Error).empty());
}

TEST_F(GuideTest, TheFirstStepsArenaIsTheOneBuiltOnTheFirstPlotWhateverItsKind)
{
    auto club = std::make_unique<ClubInfo>();
    club->Id = 1;
    // The club exists here but has not been handed to the controller, so there is no arena to find
    // and the result is null.
    EXPECT_EQ(Guide::FirstBuiltArena(), nullptr);
    ArenaInfo arena = ArenaInfo::Create(0, ArenaType::Sword);
    club->Arenas.push_back(arena);
    GameController::Instance().SetClubInfo(std::move(club));
    ASSERT_NE(Guide::FirstBuiltArena(), nullptr);
    EXPECT_EQ(Guide::FirstBuiltArena()->Type, ArenaType::Sword);
    // Points at the arena held by the club, not at the local one, so a level written through it is
    // what FirstBuiltArenaLevel reads back.
    ArenaInfo* first = Guide::FirstBuiltArena();
    if (AttributeInfo* income = first->GetAttributeInfo(3))
    {
        income->Level = 6;
        EXPECT_EQ(Guide::FirstBuiltArenaLevel(3), 6);
    }
    // An attribute id the arena does not have gives level 0 rather than a failure.
    EXPECT_EQ(Guide::FirstBuiltArenaLevel(99), 0);
}

TEST_F(GuideTest, EveryTipTheStepsTypeReadsInBothLanguages)
{
    std::vector<std::string> terms;
    // Every tip but 14 and 15, which no step shows.
    for (int id = 1; id <= 61; ++id)
    {
        if (id != 14 && id != 15)
        {
            terms.push_back("Guide" + std::to_string(id));
        }
    }
    for (const char* language : {"Chinese-Simplified", "Chinese Traditional"})
    {
        GameEntry::Localization->SetLanguage(language);
        for (const std::string& term : terms)
        {
            // A missing term is recognised by the marker in the translated text. The check does
            // not stop the test, so one run lists all missing terms and the language is still set
            // back at the end.
            EXPECT_EQ(LocalizationExtension::Translate(term).find("<NoKey>"), std::string::npos)
                << term << " in " << language;
        }
    }
    GameEntry::Localization->SetLanguage("Chinese-Simplified");
}

} // namespace
} // namespace Pavondel2
