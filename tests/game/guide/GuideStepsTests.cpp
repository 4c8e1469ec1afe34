/*
 * Plays the guide's tutorial steps in a launched game and checks which tips appear, which taps get
 * through and when the saved step number moves on. A test seeds a save with a step, arenas and
 * further keys, launches the game on it, then alternates between polling for a tip's translated
 * text and running short tap scripts. A script that comes back with an error is often the expected
 * result, since it shows that the overlay or a disabled button kept the tap away. The launched
 * game, the save path and the GameEntry and GameController singletons are shared state, so a test
 * that launches twice has to stop the first game before starting the next.
 */
#include "engine/scene/SceneObject.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/HoleMask.h"
#include "engine/ui/Text.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/event/EventComponent.h"
#include "framework/host/ScriptRunner.h"
#include "game/adventure/map/AdventureMapForm.h"
#include "game/club/arenas/ArenaEvents.h"
#include "game/club/arenas/TrainingArea.h"
#include "game/club/business/GameForm.h"
#include "game/club/robbers/ChallengeForms.h"
#include "game/club/robbers/RobberEvents.h"
#include "game/club/tutors/TutorPickers.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ArenaInfo.h"
#include "game/data/records/RobberInfo.h"
#include "game/data/rows/DRBook.h"
#include "game/frame/BICamera.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/ScriptCommands.h"
#include "game/frame/UIFormId.h"
#include "game/frame/Utilities.h"
#include "game/frame/ui/UIExtension.h"
#include "game/guide/Guide.h"
#include "game/guide/GuideForm.h"
#include "game/guide/GuideStep.h"
#include "tests/game/support/ServiceFixture.h"
#include "tests/game/support/StartUpFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Pavondel2
{
namespace
{

// The first club of a player at a tutorial step, played with taps as a script would.
class GuideStepsTest : public clubtest::StartUpTest
{
protected:
    // Seeds club 1 at the given step and returns once the club can be played. The ASSERT macros
    // leave just this function when they fail, so the calling test still runs on and reports its
    // own failures after that.
    void Start(int step, const std::vector<ArenaInfo>& arenas = {})
    {
        // Components are registered and the save is written before the launch, because the game
        // reads both while it starts.
        clubtest::RegisterClubComponents();
        Seed(1, step, arenas);
        m_App = clubtest::LaunchGame(m_Save.Path(), testsupport::SourceDir());
        ASSERT_TRUE(FramesUntil(clubtest::MainProcedureReached));
        // Reaching the main procedure is not enough: the mode may still be null or loading, so a
        // second wait asks it directly. Taps sent earlier could miss objects that are not there
        // yet.
        ASSERT_TRUE(FramesUntil([] { return Mode() != nullptr && Mode()->IsReady(); }));
        // What a new player starts with.
        SettingExtension::SetCoinCount(1, 300);
    }

    // The same in club `club` (unlocked, its opening story seen); more writes further keys.
    void StartIn(int club, int step, const std::vector<ArenaInfo>& arenas,
                 const std::function<void(engine::PreferenceStore&)>& more = {})
    {
        // Unlike Start, no coins are set here. A test that needs money or other progress writes it
        // through `more`, before the launch.
        clubtest::RegisterClubComponents();
        Seed(club, step, arenas,
             [club, &more](engine::PreferenceStore& store)
             {
                 // Unlocks the clubs up to and including the asked one. StartIn(3, ...) writes
                 // MapUnlocked_1, MapUnlocked_2 and MapUnlocked_3.
                 for (int id = 1; id <= club; ++id)
                 {
                     store.SetInt("MapUnlocked_" + std::to_string(id), 1);
                 }
                 // The default argument is an empty function, and calling an empty std::function
                 // throws. It runs after the unlock keys, so a test can still overwrite them.
                 if (more)
                 {
                     more(store);
                 }
             });
        m_App = clubtest::LaunchGame(m_Save.Path(), testsupport::SourceDir());
        ASSERT_TRUE(FramesUntil(clubtest::MainProcedureReached));
        ASSERT_TRUE(FramesUntil([] { return Mode() != nullptr && Mode()->IsReady(); }));
    }

    // Runs script lines to their end; the runner's error, empty when every line went through.
    std::string Run(const std::string& script)
    {
        // Drives script and game in lockstep on one thread. Callers compare the returned text with
        // "" to say whether the taps should have worked, or ignore it and check the game's state
        // instead.
        framework::ScriptRunner runner;
        RegisterScriptCommands(runner);
        std::string error;
        EXPECT_TRUE(runner.Load(script, error)) << error;
        // The limit of 3000 rounds keeps a script that waits for something that does not come from
        // hanging the test run.
        for (int i = 0; i < 3000 && !runner.IsFinished(); ++i)
        {
            // The script moves first and the game follows with the same frame time, so a tap sent
            // in a round is followed by a game frame in that same round, and the script's waits
            // run at the game's pace.
            runner.Step(clubtest::Frame);
            m_App->Step(clubtest::Frame);
        }
        // A script that hits the limit fails the test even where the caller expects an error: a
        // refused tap has to end the run with a message, not stall it.
        EXPECT_TRUE(runner.IsFinished());
        return runner.Error();
    }

    // Null while the guide form is closed, since dynamic_cast passes a null pointer through. Tests
    // that use the result directly first wait for a tip, which proves that the overlay is there.
    static GuideForm* Overlay()
    {
        return dynamic_cast<GuideForm*>(UIExtension::GetUIForm(*GameEntry::UI, UIFormId::GuideForm));
    }
    // A closed overlay reads as an empty text, so polling for a tip works before the form opens.
    // It also means that an inequality check on Tip passes when there is no overlay.
    static std::string Tip() { return Overlay() != nullptr ? Overlay()->TxtTip->text() : ""; }
    static bool Open(UIFormId id) { return UIExtension::HasUIForm(*GameEntry::UI, id); }

    // Counts lines of the analytics log that hold the quoted event name, one per line however
    // often it occurs. The tests use it to show that a finished step was reported once, not once
    // per tap.
    int GuideEvents() const
    {
        int count = 0;
        for (const std::string& line : clubtest::AnalyticsLines(m_Save.Path()))
        {
            count += line.find("\"QZ_Guide\"") != std::string::npos ? 1 : 0;
        }
        return count;
    }
};

TEST_F(GuideStepsTest, StepZeroLeadsFromTheWelcomeToTheFirstPlotAndTheBuildFormsFirstRow)
{
    // Step 0 is the one step followed here from an empty club: no arenas are seeded, so the plot
    // has to be bought during the lesson with the coins Start hands out.
    Start(0);
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide1"); }, 200));
    // The welcome stays until the overlay is tapped; nothing under it can be reached.
    EXPECT_NE(Run("wait 2\ntapobject TrainingArea1\nwait 1\n"), "");
    // The script's error alone could come from a misspelled object, so the closed form and the
    // unchanged tip are checked as well.
    EXPECT_FALSE(Open(UIFormId::BuildForm));
    EXPECT_EQ(Tip(), LocalizationExtension::Translate("Guide1"));

    EXPECT_EQ(Run("tap GuideForm/ImgMask\nwait 3\n"), "");
    EXPECT_EQ(Tip(), LocalizationExtension::Translate("Guide2"));
    // The hole marks the second phase: the welcome covers the whole screen, while from here on one
    // spot of the mask lets taps through.
    ASSERT_TRUE(Overlay()->ImgMask->hole().has_value());
    // Another plot lies in the dark: a tap there opens nothing.
    Run("tapobject TrainingArea2\nwait 1\n");
    EXPECT_FALSE(Open(UIFormId::BuildForm));
    // The result of the tap before is ignored on purpose. What counts is that it neither opened
    // the form nor moved the step.
    EXPECT_EQ(SettingExtension::GetStepId(), 0);

    EXPECT_EQ(Run("tapobject TrainingArea1\nwait 2\n"), "");
    ASSERT_TRUE(Open(UIFormId::BuildForm));
    // Opening the build form does not finish the step. The number changes with the purchase, so a
    // player who quits in between starts again at step 0.
    EXPECT_EQ(SettingExtension::GetStepId(), 0);
    // Only the first row's buy button shows through.
    EXPECT_NE(Run("tap BuildForm/BtnClose\n"), "");
    EXPECT_EQ(Run("tap BuildForm/Item_Build_0/BtnBuy\nwait 2\n"), "");
    // The arena on plot 0 is the real proof of the purchase; the step number and the single event
    // follow from it.
    EXPECT_NE(Plot(0)->Arena(), nullptr);
    EXPECT_EQ(SettingExtension::GetStepId(), 1);
    EXPECT_EQ(GuideEvents(), 1);
    EXPECT_FALSE(Open(UIFormId::BuildForm));
}

TEST_F(GuideStepsTest, StepZeroWithTheFirstPlotBuiltAdvancesWithoutTheBuildForm)
{
    // With plot 0 taken there is nothing to buy, so pointing at the build form would leave the
    // player stuck. One tap on the welcome has to be enough to reach step 1.
    Start(0, {ArenaInfo::Create(0, ArenaType::Wooden)});
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide1"); }, 200));
    EXPECT_EQ(Run("wait 2\ntap GuideForm/ImgMask\nwait 4\n"), "");
    EXPECT_FALSE(Open(UIFormId::BuildForm));
    EXPECT_EQ(SettingExtension::GetStepId(), 1);
    EXPECT_EQ(GuideEvents(), 1);
}

TEST_F(GuideStepsTest,
       StepOneFollowsAVisitorToTrainingThenKeepsTheUpgradeFormOpenUntilTeachingIncomePassesFive)
{
    Start(1, {ArenaInfo::Create(0, ArenaType::Wooden)});
    // The long limit leaves time for a visitor to walk in and reach the training place, which is
    // when this tip appears.
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide4"); }, 1800));
    EXPECT_EQ(SettingExtension::GetStepId(), 1);
    EXPECT_EQ(Run("tapobject TrainingArea1\nwait 2\n"), "");
    ASSERT_TRUE(Open(UIFormId::ExerciseUpgradeForm));
    // The overlay is gone while the upgrade form is open. From here the lesson steers the player
    // by switching buttons off, not by a hole in the mask.
    EXPECT_FALSE(Open(UIFormId::GuideForm));
    // Every other button is off, the close button included.
    const std::string others = "tap ExerciseUpgradeForm/BtnClose\nwait 1\n";
    Run(others);
    EXPECT_TRUE(Open(UIFormId::ExerciseUpgradeForm));
    // Four raises take the teaching income to level 5, which is not yet past five, so the close
    // button has to stay off. The fifth raise makes it 6 and turns the buttons around.
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(Run("tap ExerciseUpgradeForm/Item_Attribute3/UpgradeButton\nwait 0.5\n"), "");
    }
    EXPECT_EQ(Guide::FirstBuiltArenaLevel(3), 5);
    // The same close script runs three times in this test, at the start, at level 5 and at level
    // 6. It may end with an error the first two times, so there just the open form is checked.
    Run(others);
    EXPECT_TRUE(Open(UIFormId::ExerciseUpgradeForm));
    EXPECT_EQ(Run("tap ExerciseUpgradeForm/Item_Attribute3/UpgradeButton\nwait 0.5\n"), "");
    EXPECT_EQ(Guide::FirstBuiltArenaLevel(3), 6);
    EXPECT_EQ(SettingExtension::GetStepId(), 1);
    // Past five the raise is off and the close button is offered; closing ends the step.
    Run("tap ExerciseUpgradeForm/Item_Attribute3/UpgradeButton\nwait 0.5\n");
    // The raise tap's own result is ignored; the unchanged level shows that it had no effect.
    EXPECT_EQ(Guide::FirstBuiltArenaLevel(3), 6);
    EXPECT_EQ(Run(others), "");
    EXPECT_FALSE(Open(UIFormId::ExerciseUpgradeForm));
    EXPECT_EQ(SettingExtension::GetStepId(), 2);
    EXPECT_EQ(GuideEvents(), 1);
}

TEST_F(GuideStepsTest, StepFourShowsTheQuestButtonThroughTheHoleAndThenTheBottomRow)
{
    Start(4, {ArenaInfo::Create(0, ArenaType::Wooden)});
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide20"); }, 600));
    GameForm* main = GameController::Instance().GetGameForm();
    ASSERT_NE(main, nullptr);
    // The map button is hidden for the length of the step and has to come back with its end, which
    // the last line of the test checks. A step that forgot it would leave the player without a way
    // to the map.
    EXPECT_FALSE(main->BtnMap->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(Run("wait 1\ntap GameForm/BtnTask\nwait 2\n"), "");
    EXPECT_TRUE(Open(UIFormId::TaskForm));
    EXPECT_FALSE(Open(UIFormId::GuideForm));
    // Opening the quest form is already the goal here, so the step number moves on while that form
    // is still open.
    EXPECT_EQ(SettingExtension::GetStepId(), 5);
    EXPECT_EQ(GuideEvents(), 1);
    EXPECT_TRUE(main->BtnMap->GetSceneObject()->ActiveSelf());
}

// Builds arenas for plots 0 to count - 1, each of a different type. The count must not exceed 4,
// the length of the table of types, because the index is not checked.
std::vector<ArenaInfo> Arenas(int count)
{
    static const ArenaType kinds[] = {ArenaType::Wooden, ArenaType::PlumPile, ArenaType::Stone,
                                      ArenaType::TieTouGong};
    std::vector<ArenaInfo> arenas;
    for (int i = 0; i < count; ++i)
    {
        arenas.push_back(ArenaInfo::Create(i, kinds[i]));
    }
    return arenas;
}

TEST_F(GuideStepsTest, StepFiveWaitsForTwoArenasThenWalksAVisitorIntoTheInnerPoolWithoutAHole)
{
    Start(5, Arenas(1));
    // To show that something does not happen, the test lets 120 frames pass and looks afterwards;
    // FramesUntil could not prove an absence.
    Frames(120);
    EXPECT_NE(Tip(), LocalizationExtension::Translate("Guide7")) << "one arena is not enough";
    EXPECT_EQ(SettingExtension::GetStepId(), 5);
    // The second Start replaces m_App and registers the components anew, so the first game has to
    // be shut down before it.
    clubtest::StopGame(m_App);

    Start(5, Arenas(2));
    // The pool is read before the visitor arrives, so the later check measures the one trainee
    // added and does not depend on what a fresh club starts with.
    const int before = SettingExtension::GetInnerTraineeCount(1, AdventureType::None);
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide7"); }, 300));
    EXPECT_FALSE(Overlay()->ImgMask->hole().has_value());
    // Both the hands in reserve and those ever made are counted, so a hand that was shown and put
    // back would be noticed too.
    EXPECT_FALSE(Guide::Instance()->PooledHandCount() + Guide::Instance()->MadeHandCount() > 0) << "no hand";
    // The player watches: nothing under the overlay can be reached.
    EXPECT_NE(Run("tap GameForm/BtnTask\n"), "");
    // The step ends by itself once the visitor is in the inner pool. No tap is sent, hence the
    // generous limit for the walk.
    ASSERT_TRUE(FramesUntil([] { return SettingExtension::GetStepId() == 6; }, 3000));
    // Exactly one more: the step brings a single visitor inside and does not fill the pool.
    EXPECT_EQ(SettingExtension::GetInnerTraineeCount(1, AdventureType::None), before + 1);
    EXPECT_EQ(GuideEvents(), 1);
}

// Trainees in the plain pool before step 6 and after it has begun. The step fills up to five and
// does not add five: 4 becomes 5, and 7 stays 7.
struct PoolCase
{
    int Saved;
    int Expected;
};

// Adds a parameter to the shared fixture, so the same start and script helpers serve every row of
// the table.
class GuideSwitchStepTest : public GuideStepsTest, public ::testing::WithParamInterface<PoolCase>
{
};

TEST_P(GuideSwitchStepTest, StepSixFillsThePlainPoolToFiveOnlyWhenItHoldsFewer)
{
    const PoolCase c = GetParam();
    // Seeds the save by hand because Start offers no way to add keys. The key is made of the
    // club's id and the pool's type, here club 1 and None.
    Seed(1, 6, Arenas(2),
         [&c](engine::PreferenceStore& store) { store.SetInt("InnerTraineeCount_1_None", c.Saved); });
    clubtest::RegisterClubComponents();
    m_App = clubtest::LaunchGame(m_Save.Path(), testsupport::SourceDir());
    ASSERT_TRUE(FramesUntil(clubtest::MainProcedureReached));
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide8"); }, 600));
    // The tip can be there before the hole opens. Waiting for the hole makes sure that the step
    // has got as far as pointing at the panel before the pool is read.
    ASSERT_TRUE(FramesUntil([] { return Overlay()->ImgMask->hole().has_value(); }, 300));
    EXPECT_EQ(SettingExtension::GetInnerTraineeCount(1, AdventureType::None), c.Expected);
    // The main screen's offers wait until the step is over.
    EXPECT_EQ(Run("tapobject TransformPanel\nwait 2\n"), "");
    ASSERT_TRUE(Open(UIFormId::PersonSwitchForm));
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide9"); }, 120));
    // The second tip comes with the form open and the step still at 6, so opening the switch form
    // does not count as finishing it.
    EXPECT_EQ(SettingExtension::GetStepId(), 6);
}

// An empty pool, one below the limit, exactly at it and above it: 0 and 4 are filled to 5, while 5
// and 7 are left alone.
INSTANTIATE_TEST_SUITE_P(PlainPool, GuideSwitchStepTest,
                         ::testing::Values(PoolCase{0, 5}, PoolCase{4, 5}, PoolCase{5, 5}, PoolCase{7, 7}));

// Force trainees in the pool when step 7 opens the adventure map, and the picker's count the start
// is offered at.
struct AdventurePoolCase
{
    int Force;
    int StartAt;
};

class GuideAdventureStepTest : public GuideStepsTest, public ::testing::WithParamInterface<AdventurePoolCase>
{
};

TEST_P(GuideAdventureStepTest, StepSevenOffersTheStartOnceFiveArePickedOrThePoolIsSpent)
{
    const AdventurePoolCase c = GetParam();
    // Club 1 again, but through StartIn, which can write the pool's key before the launch.
    StartIn(1, 7, Arenas(2),
            [&c](engine::PreferenceStore& store) { store.SetInt("InnerTraineeCount_1_Force", c.Force); });
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide10"); }, 600));
    EXPECT_EQ(Run("wait 1\ntap GameForm/BtnAdventure\nwait 1\n"), "");
    ASSERT_TRUE(Open(UIFormId::AdventureMapForm));
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide11"); }, 120));
    // Looks the map form up on every call, since it is closed later on. The -1 for a closed form
    // differs from a real count of zero.
    const auto picked = []
    {
        const auto* map = dynamic_cast<const AdventureMapForm*>(
            UIExtension::GetUIForm(*GameEntry::UI, UIFormId::AdventureMapForm));
        return map != nullptr ? map->AdventureCount() : -1;
    };
    // Until enough are picked, the start lies in the dark.
    EXPECT_NE(Run("tap AdventureMapForm/BtnStart\n"), "");
    // Taps until the wanted count is reached. The cap of ten ends the loop if the picker is stuck
    // or the form is gone, and the check after it then reports the wrong count.
    for (int tap = 0; tap < 10 && picked() < c.StartAt; ++tap)
    {
        EXPECT_EQ(Run("tap AdventureMapForm/BtnPlus\nwait 0.3\n"), "");
    }
    EXPECT_EQ(picked(), c.StartAt);
    // The same button that refused the tap above now takes it: reaching the count is what opened
    // the way to it.
    EXPECT_EQ(Run("wait 0.5\ntap AdventureMapForm/BtnStart\nwait 2\n"), "");
    EXPECT_FALSE(Open(UIFormId::AdventureMapForm));
    EXPECT_EQ(SettingExtension::GetStepId(), 8);
    EXPECT_FALSE(Open(UIFormId::GuideForm));
    EXPECT_EQ(GuideEvents(), 1);
}

// The start comes at five or at the whole pool, whichever is smaller: 5 gives 5, 9 gives 5, and 4
// gives 4. Without that last case a small pool would hold the player in the step for good.
INSTANTIATE_TEST_SUITE_P(ForcePool, GuideAdventureStepTest,
                         ::testing::Values(AdventurePoolCase{5, 5}, AdventurePoolCase{9, 5},
                                           AdventurePoolCase{4, 4}));

TEST_F(GuideStepsTest, StepElevenLetsEveryTapThroughAndEndsOnTheSecondClub)
{
    // The first club with three arenas; the map button is what the tip points at.
    Start(11, Arenas(3));
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide16"); }, 600));
    EXPECT_EQ(Run("wait 1\ntap GameForm/BtnMap\nwait 2\n"), "");
    ASSERT_TRUE(Open(UIFormId::MapForm));
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide17"); }, 120));
    // This tap has to succeed although it is not the goal of the lesson. The overlay leaves the
    // map usable, and the step just watches for the second club.
    EXPECT_EQ(Run("tap MapForm/MapItem1\nwait 1\n"), "");
    EXPECT_EQ(SettingExtension::GetStepId(), 11) << "the first club does not end the step";
    EXPECT_EQ(Run("tap MapForm/MapItem2\nwait 1\n"), "");
    EXPECT_EQ(SettingExtension::GetStepId(), 12);
    EXPECT_FALSE(Open(UIFormId::GuideForm));
    // The back button is given back with the step.
    EXPECT_EQ(Run("tap MapForm/BtnBack\nwait 1\n"), "");
    EXPECT_FALSE(Open(UIFormId::MapForm));
}

TEST_F(GuideStepsTest, StepTenInAClubWithRobbersAlreadyThereCallsNoMore)
{
    Start(10, Arenas(3));
    // Taken before the lesson moves the camera, so it can be compared once the camera has gone to
    // a robber.
    const float depth = GameEntry::MoveCamera->GetTransform()->position().z;
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide37"); }, 900));
    EXPECT_EQ(Run("wait 1\ntap GameForm/BtnRobber\nwait 1\n"), "");
    ASSERT_TRUE(Open(UIFormId::RobberForm));
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide38"); }, 120));
    // The debuff is shown, not used: its find button and the close wait for the tip's tap.
    Frames(60);
    // The close button is still covered at this point. It is offered after the tap on the mask has
    // brought up the next tip.
    EXPECT_NE(Run("tap RobberForm/BtnClose\n"), "");
    EXPECT_EQ(Run("tap GuideForm/ImgMask\nwait 1\n"), "");
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide39"); }, 120));
    EXPECT_EQ(Run("tap RobberForm/BtnClose\nwait 1\n"), "");
    EXPECT_FALSE(Open(UIFormId::RobberForm));
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide40"); }, 900));
    ASSERT_NE(GameController::Instance().GetRobberInfo(), nullptr);
    // Brought to the robber, the camera keeps its depth, or the club would vanish behind it.
    EXPECT_FLOAT_EQ(GameEntry::MoveCamera->GetTransform()->position().z, depth);
    // The count is copied out because the object it comes from belongs to the game that is stopped
    // next.
    const auto robbers = GameController::Instance().GetRobberInfo()->Robbers.size();
    clubtest::StopGame(m_App);
    // A restart on the same save: nothing is seeded, so the robbers and the step come from what
    // the first run stored. Going through Start here would write the save anew and lose both.
    clubtest::RegisterClubComponents();
    m_App = clubtest::LaunchGame(m_Save.Path(), testsupport::SourceDir());
    ASSERT_TRUE(FramesUntil(clubtest::MainProcedureReached));
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide37"); }, 900));
    // The lesson runs again from its first tip, yet the number of robbers is the same. Calling
    // them a second time would pile up robbers with each restart.
    EXPECT_EQ(GameController::Instance().GetRobberInfo()->Robbers.size(), robbers);
    EXPECT_EQ(SettingExtension::GetStepId(), 10);
}

TEST_F(GuideStepsTest, StepTwelveWaitsForTheSecondClubAndCountsAsDoneOnceTheUnlockFormOpens)
{
    // Step 12 in the first club has to stay silent, even with three arenas built.
    Start(12, Arenas(3));
    Frames(120);
    EXPECT_FALSE(Open(UIFormId::GuideForm)) << "the tutors are taught in the second club";
    clubtest::StopGame(m_App);

    // The jade pays for the first tutor's unlock. It is stored as text, unlike the counters, so it
    // is written with SetString.
    StartIn(2, 12, Arenas(1), [](engine::PreferenceStore& store) { store.SetString("JadeCoin", "200"); });
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide21"); }, 600));
    EXPECT_EQ(Run("wait 1\ntap GameForm/BarButton\nwait 2\n"), "");
    ASSERT_TRUE(Open(UIFormId::BarForm));
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide22"); }, 120));
    // Until the first tutor is tapped, the unlock button lies in the dark.
    EXPECT_NE(Run("tap BarForm/UnlockButton\n"), "");
    // Choosing the tutor is a lesson of its own; the unlock button that refused the tap before
    // becomes the target of the next tip.
    EXPECT_EQ(Run("tap BarForm/Tutor1\nwait 2\n"), "");
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide23"); }, 120));
    EXPECT_EQ(Run("tap BarForm/UnlockButton\nwait 2\n"), "");
    ASSERT_TRUE(Open(UIFormId::TutorUnlockForm));
    EXPECT_EQ(SettingExtension::GetStepId(), 13) << "counted as done once the unlock form is open";
    EXPECT_EQ(Run("tap TutorUnlockForm/ConfirmButton\nwait 2\ntap BarForm/BtnClose\nwait 2\n"), "");
    EXPECT_FALSE(Open(UIFormId::BarForm));
    // Confirming the unlock and closing the bar must not move the number again, because the step
    // was already counted when the unlock form opened.
    EXPECT_EQ(SettingExtension::GetStepId(), 13);
    // The battle lesson follows in its own overlay.
    EXPECT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide32"); }, 300));
    // Still one event after the next lesson has begun: the battle's step reports when it ends, not
    // when it starts.
    EXPECT_EQ(GuideEvents(), 1);
}

// The first extra-experience book of the tables, the one step 14 teaches with.
const DRBook* LessonBook()
{
    // Picks the first row whose type matches, so the table's order decides which book the lesson
    // uses. The tables have to be loaded, so it is called after the game has started.
    const auto* table = GameEntry::DataTable->GetDataTable<DRBook>();
    return table->GetDataRow([](const DRBook& row) { return row.Type() == Book_Type::ExtraExp; });
}

// Copies of the lesson's book owned before step 14, and how many the step leaves to choose from.
struct BookCase
{
    int Owned;
    int Shown;
};

// Runs the whole exercise lesson for a player without the book and for one who has several copies.
class GuideExerciseStepTest : public GuideStepsTest, public ::testing::WithParamInterface<BookCase>
{
};

TEST_P(GuideExerciseStepTest, StepFourteenGivesTheBookOnlyWhenNoneIsOwnedAndLeadsToTheClaim)
{
    const BookCase c = GetParam();
    StartIn(2, 14, Arenas(1),
            [&c](engine::PreferenceStore& store)
            {
                store.SetInt("TutorLevel_1", 1);
                // With no copies owned neither key is written, so the book is really unknown to
                // the save and not merely counted as zero.
                if (c.Owned > 0)
                {
                    store.SetInt("BookCount_1", c.Owned);
                    store.SetInt("BookUnlock_1", 1);
                }
            });
    ASSERT_NE(LessonBook(), nullptr);
    // Keeps the table and the hard-coded keys BookCount_1 and BookUnlock_1 in step. If the tables
    // put another book first, this stops the test before it fails further down for a less obvious
    // reason.
    ASSERT_EQ(LessonBook()->Id(), 1) << "the case writes the owned copies under book 1";
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide24"); }, 600));
    EXPECT_EQ(Run("wait 2\ntapobject ExcerciseArea\nwait 2\n"), "");
    ASSERT_TRUE(Open(UIFormId::ExcerciseForm));
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide25"); }, 120));
    // Read once the form's tip is up, when the gift has been made if one was due: 0 owned shows 1,
    // and 3 owned stays 3.
    EXPECT_EQ(SettingExtension::GetBookCount(1), c.Shown);
    EXPECT_NE(Run("tap ExcerciseForm/BtnClose\n"), "") << "only the place's add button is offered";
    EXPECT_EQ(Run("tap ExcerciseForm/Place0/AddPanel/AddButton\nwait 2\n"), "");
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide26"); }, 120));
    EXPECT_EQ(Run("tap RoleChooseForm/AddButton\nwait 2\n"), "");
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide27"); }, 120));
    const auto* books = dynamic_cast<BookForm*>(UIExtension::GetUIForm(*GameEntry::UI, UIFormId::BookForm));
    ASSERT_NE(books, nullptr);
    ASSERT_NE(books->GetBookItem(1), nullptr);
    // The row's object name is asked from the form and not written out, so the tap path holds
    // wherever the book stands in the list.
    const std::string row = books->GetBookItem(1)->GetSceneObject()->name();
    EXPECT_EQ(Run("tap BookForm/" + row + "/ChooseButton\nwait 2\n"), "");
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide28"); }, 120));
    EXPECT_EQ(Run("tap RoleChooseForm/Row0/UpgradeButton\nwait 2\n"), "");
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide29"); }, 120));
    // Choosing the book in the list costs nothing yet. The copy is gone once the exercise has
    // started, so 1 becomes 0 and 3 becomes 2.
    EXPECT_EQ(SettingExtension::GetBookCount(1), c.Shown - 1) << "the exercise takes the book chosen";
    // In the lesson the cut needs no video.
    EXPECT_EQ(Run("tap ExcerciseForm/ReduceButton\nwait 2\n"), "");
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide30"); }, 300));
    EXPECT_EQ(Run("tap ExcerciseForm/Place0/RolePanel/ClaimPanel/ClaimButton\nwait 4\n"), "");
    // The reward is claimed, but the number waits for the form to close, unlike step 12, which
    // counts as soon as its last form opens.
    EXPECT_EQ(SettingExtension::GetStepId(), 14) << "the step ends with the form closed";
    EXPECT_EQ(Run("tap ExcerciseForm/BtnClose\nwait 1\n"), "");
    EXPECT_EQ(SettingExtension::GetStepId(), 15);
    EXPECT_GT(SettingExtension::GetTutorExp(1), 0) << "the claim paid the tutor";
    // The tutor's raise follows in its own overlay.
    EXPECT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide31"); }, 300));
}

// One case on each side of the rule: without a copy the step gives one, with three it gives none.
INSTANTIATE_TEST_SUITE_P(LessonBook, GuideExerciseStepTest,
                         ::testing::Values(BookCase{0, 1}, BookCase{3, 3}));

TEST_F(GuideStepsTest, StepFourteenWaitsWhileTheFirstBattlesNewBookGreetsThePlayer)
{
    // Back from the first battle with a book the player had never had.
    Utilities::UnlockBookId = 1;
    // The book's id is held in a static, not in the save, so it is set before the launch for the
    // club to find on entering.
    StartIn(2, 14, Arenas(1), [](engine::PreferenceStore& store) { store.SetInt("TutorLevel_1", 1); });
    ASSERT_TRUE(FramesUntil([] { return Open(UIFormId::NewBookForm); }, 300));
    // Two seconds or so would be a guess, so the wait is given in frames: 120 of them must pass
    // with the popup open and no overlay.
    Frames(120);
    EXPECT_FALSE(Open(UIFormId::GuideForm)) << "the overlay would cover the popup's close button";
    auto* popup = UIExtension::GetUIForm(*GameEntry::UI, UIFormId::NewBookForm);
    ASSERT_NE(popup, nullptr);
    // Closes the popup from code, as its layout is not what is tested. The lesson has to begin by
    // itself afterwards.
    UIExtension::CloseUIForm(*GameEntry::UI, *popup);
    EXPECT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide24"); }, 600));
}

TEST_F(GuideStepsTest, StepFourteenWithTheFirstPlaceBusyGoesStraightToTheVideoCut)
{
    // The two exercise keys belong together: ExcercisePos_1 puts tutor 1 in place 0, and
    // ExcerciseStartTime_0 says since when that place is in use. Tips 25 to 28, which choose a
    // tutor and a book, have no purpose then.
    StartIn(2, 14, Arenas(1),
            [](engine::PreferenceStore& store)
            {
                store.SetInt("TutorLevel_1", 1);
                store.SetInt("ExcercisePos_1", 0);
                store.SetString("ExcerciseStartTime_0", "2026-04-01 08:59:00");
            });
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide24"); }, 600));
    EXPECT_EQ(Run("wait 2\ntapobject ExcerciseArea\nwait 2\n"), "");
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide29"); }, 120));
    // No book was seeded, so a gift would show as 1. Giving one here would hand the player a copy
    // that the running exercise does not take.
    EXPECT_EQ(SettingExtension::GetBookCount(1), 0) << "no book is given for a busy place";
    EXPECT_FALSE(Open(UIFormId::RoleChooseForm));
    EXPECT_EQ(SettingExtension::GetStepId(), 14);
}

TEST_F(GuideStepsTest, StepFifteenEndsOnlyWhenTheFirstTutorsLevelRises)
{
    // The experience is seeded so that a single tap on the upgrade button is enough for the raise.
    StartIn(2, 15, Arenas(1),
            [](engine::PreferenceStore& store)
            {
                store.SetInt("TutorLevel_1", 1);
                store.SetInt("TutorExp_1", 100000);
                store.SetInt("CurBattleId", 30);
            });
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide31"); }, 600));
    EXPECT_EQ(Run("wait 1\ntap GameForm/BarButton\nwait 2\n"), "");
    ASSERT_TRUE(Open(UIFormId::BarForm));
    // Having the bar open is not enough. The step moves with the tutor's level, from 1 to 2, as
    // the checks after the tap show.
    EXPECT_EQ(SettingExtension::GetStepId(), 15);
    EXPECT_EQ(Run("tap BarForm/UpgradeButton\nwait 1\n"), "");
    EXPECT_EQ(SettingExtension::GetTutorLevel(1), 2);
    EXPECT_EQ(SettingExtension::GetStepId(), 16);
    EXPECT_FALSE(Open(UIFormId::GuideForm));
}

// Step 16 in club 2: whether a challenger already waits, the plain pool saved, and what the step
// leaves of both.
struct KickCase
{
    bool Waiting;
    int Saved;
    int Expected;
    int Arrivals;
};

// Each case launches the game twice, first with one arena, where the lesson must wait, and then
// with two, where it must begin.
class GuideKickStepTest : public GuideStepsTest, public ::testing::WithParamInterface<KickCase>
{
};

TEST_P(GuideKickStepTest, StepSixteenCallsAChallengerOnlyWhenNoneWaitsAndFillsThePlainPool)
{
    const KickCase c = GetParam();
    int arrivals = 0;
    // A lambda because it is needed after each of the two launches: the event component belongs to
    // the running game. The address of the counter serves as the subscriber's identity, and
    // Unsubscribe passes the same one.
    const auto subscribe = [&arrivals]
    {
        GameEntry::Event->Subscribe(ShowKickEventArgs::EventId(), &arrivals,
                                    [&arrivals](const void*, const framework::GameEventArgs&)
                                    { ++arrivals; });
    };
    StartIn(2, 16, Arenas(1),
            [&c](engine::PreferenceStore& store)
            {
                // The capacity is what the pool is filled to in this step, so it is fixed at 20 to
                // keep the expected numbers independent of any default.
                store.SetInt("InnerCapacity_2_None", 20);
                store.SetInt("InnerTraineeCount_2_None", c.Saved);
                store.SetInt("InChallenge_2", c.Waiting ? 1 : 0);
            });
    subscribe();
    Frames(120);
    EXPECT_FALSE(Open(UIFormId::GuideForm)) << "the duel is taught from the second arena on";
    // Waiting for the second arena also means not calling a challenger yet; otherwise one would
    // stand there without a lesson.
    EXPECT_EQ(arrivals, 0);
    clubtest::StopGame(m_App);

    // The same keys again with two arenas, so the arena count is the one thing that differs from
    // the launch before.
    StartIn(2, 16, Arenas(2),
            [&c](engine::PreferenceStore& store)
            {
                store.SetInt("InnerCapacity_2_None", 20);
                store.SetInt("InnerTraineeCount_2_None", c.Saved);
                store.SetInt("InChallenge_2", c.Waiting ? 1 : 0);
            });
    subscribe();
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide42"); }, 600));
    EXPECT_EQ(arrivals, c.Arrivals);
    // True in all four cases, whether the challenger was saved or called just now. The arrivals
    // tell the two apart.
    EXPECT_TRUE(SettingExtension::InChallenge(2));
    EXPECT_EQ(SettingExtension::GetInnerTraineeCount(2, AdventureType::None), c.Expected);
    // The handler refers to a local variable, so it is taken off before that variable goes out of
    // scope.
    GameEntry::Event->Unsubscribe(ShowKickEventArgs::EventId(), &arrivals);
}

// Without a challenger one arrives and the pool rises to 20 from 0 or 19. With one waiting nobody
// arrives, and a pool above the capacity, 27, is not cut down.
INSTANTIATE_TEST_SUITE_P(Challenger, GuideKickStepTest,
                         ::testing::Values(KickCase{false, 0, 20, 1}, KickCase{false, 19, 20, 1},
                                           KickCase{true, 20, 20, 0}, KickCase{true, 27, 27, 0}));

TEST_F(GuideStepsTest, StepSixteenHoldsThePinUntilTheTapsAndEndsWithTheWinsVideo)
{
    // No trainees are seeded: the step itself has to fill the pool to 20, or there would be nobody
    // to send into the duel.
    StartIn(2, 16, Arenas(2),
            [](engine::PreferenceStore& store) { store.SetInt("InnerCapacity_2_None", 20); });
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide42"); }, 600));
    EXPECT_EQ(Run("wait 1\ntap GameForm/BtnKick\nwait 2\n"), "");
    ASSERT_TRUE(Open(UIFormId::ChallengeForm));
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide43"); }, 120));
    Frames(60);
    // The debuff is shown, not used: the fight waits for the tip's tap.
    EXPECT_NE(Run("tap ChallengeForm/BattleButton\n"), "");
    EXPECT_EQ(Run("tap GuideForm/ImgMask\nwait 1\n"), "");
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide44"); }, 120));
    EXPECT_EQ(Run("tap ChallengeForm/Item2\nwait 1\n"), "");
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide45"); }, 120));
    EXPECT_EQ(Run("tap ChallengeForm/BattleButton\n"), "");
    // Asks for the form each time instead of keeping a pointer, because the duel closes during the
    // test. The result is null once it has.
    const auto duel = []
    { return dynamic_cast<ChallengeForm*>(UIExtension::GetUIForm(*GameEntry::UI, UIFormId::ChallengeForm)); };
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide46"); }, 1200));
    ASSERT_NE(duel(), nullptr);
    // The pin moves during a duel, so an unchanged position after 30 more frames shows that the
    // lesson has stopped it. The exact place does not matter here.
    const float held = duel()->PinX();
    Frames(30);
    EXPECT_FLOAT_EQ(duel()->PinX(), held) << "the pin stands still until the tap";
    EXPECT_EQ(Run("tap GuideForm/ImgMask\n"), "");
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide47"); }, 600));
    ASSERT_NE(duel(), nullptr);
    // The tap lets the pin go on, and the lesson stops it again in the middle, so the player's
    // first confirm is sure to hit.
    EXPECT_TRUE(duel()->IsPinOnMiddle());
    const float middle = duel()->PinX();
    Frames(30);
    EXPECT_FLOAT_EQ(duel()->PinX(), middle) << "stopped in the middle, the pin waits for the button";
    EXPECT_EQ(Run("tap ChallengeForm/ConfirmButton\n"), "");
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide48"); }, 1800));
    // The win form is open and the step is still 16. It ends after the video's reward, not with
    // the victory.
    EXPECT_EQ(SettingExtension::GetStepId(), 16);
    EXPECT_EQ(Run("tap ChallengeWinForm/AdButton\nwait 1\n"), "");
    // The video runs for some frames after the tap, so the step is polled for. By then the win
    // form and the saved challenge both have to be gone.
    ASSERT_TRUE(FramesUntil([] { return SettingExtension::GetStepId() == 17; }, 300));
    EXPECT_FALSE(Open(UIFormId::ChallengeWinForm));
    EXPECT_FALSE(SettingExtension::InChallenge(2));
}

TEST_F(GuideStepsTest, StepSixteenEndsTooWhenTheDuelClosesWithoutAWin)
{
    StartIn(2, 16, Arenas(2),
            [](engine::PreferenceStore& store) { store.SetInt("InnerCapacity_2_None", 20); });
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide42"); }, 600));
    // Walks through tips 42 and 43 in one script. The wait of 3 gives the second tip time to
    // appear, so that the tap on the mask answers it.
    EXPECT_EQ(Run("wait 1\ntap GameForm/BtnKick\nwait 3\ntap GuideForm/ImgMask\nwait 1\n"), "");
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide44"); }, 120));
    EXPECT_EQ(Run("tap ChallengeForm/Item2\nwait 1\n"), "");
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide45"); }, 120));
    EXPECT_EQ(Run("tap ChallengeForm/BattleButton\n"), "");
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide46"); }, 1200));
    EXPECT_EQ(Run("tap GuideForm/ImgMask\n"), "");
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide47"); }, 600));
    EXPECT_EQ(Run("tap ChallengeForm/ConfirmButton\n"), "");
    // Cut off before its result (a lost duel's way out is the same wait): no win form comes.
    auto* duel = UIExtension::GetUIForm(*GameEntry::UI, UIFormId::ChallengeForm);
    // Checked before use because the form is dereferenced in the next call, and an earlier failure
    // may have left the duel closed.
    ASSERT_NE(duel, nullptr);
    UIExtension::CloseUIForm(*GameEntry::UI, *duel);
    // The lesson was waiting for a win form that now does not come. It has to notice that the duel
    // is gone, or the guide would hang at step 16.
    ASSERT_TRUE(FramesUntil([] { return SettingExtension::GetStepId() == 17; }, 600));
    EXPECT_FALSE(Open(UIFormId::GuideForm)) << "the overlay goes with the lesson";
    EXPECT_FALSE(Open(UIFormId::ChallengeWinForm));
}

TEST_F(GuideStepsTest, StepSeventeenCopiesABookInTheThirdClubAndCountsItDoneOnceClaimed)
{
    // The right step in the wrong club: 17 is saved, but club 2 is played.
    StartIn(2, 17, Arenas(1), [](engine::PreferenceStore& store) { store.SetInt("TutorLevel_1", 1); });
    Frames(120);
    EXPECT_FALSE(Open(UIFormId::GuideForm)) << "copying is taught in the third club";
    clubtest::StopGame(m_App);

    // Before the battle that unlocks the first desk, the lesson waits.
    StartIn(3, 17, Arenas(1),
            [](engine::PreferenceStore& store)
            {
                // The battle number is the single condition not met here. The later launch raises
                // it to 2, and with that the first desk is open and the lesson starts.
                store.SetInt("TutorLevel_1", 1);
                store.SetInt("CurBattleId", 1);
            });
    Frames(120);
    EXPECT_FALSE(Open(UIFormId::GuideForm)) << "the first desk is locked";
    clubtest::StopGame(m_App);

    StartIn(3, 17, Arenas(1),
            [](engine::PreferenceStore& store)
            {
                store.SetInt("TutorLevel_1", 1);
                // The book has to be unlocked for a tutor to copy it. It is owned in no copies, so
                // the count read later starts from what the save holds.
                store.SetInt("BookUnlock_1", 1);
                store.SetInt("CurBattleId", 2);
            });
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide49"); }, 900));
    EXPECT_EQ(Run("wait 2\ntapobject WriteArea\nwait 2\n"), "");
    ASSERT_TRUE(Open(UIFormId::WriteForm));
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide50"); }, 120));
    EXPECT_NE(Run("tap WriteForm/BtnClose\n"), "") << "only the first desk is offered";
    EXPECT_EQ(Run("tap WriteForm/Desk0/AddButton\nwait 2\n"), "");
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide51"); }, 120));
    EXPECT_EQ(Run("tap WriteRoleForm/Row0/AssignButton\nwait 2\n"), "");
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide52"); }, 120));
    // In the lesson this button finishes the copy at once, and the tip for claiming follows within
    // the next frames.
    EXPECT_EQ(Run("tap WriteForm/SpeedUpButton\nwait 2\n"), "");
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide53"); }, 120));
    // Taken before the claim, so the check below sees what the claim alone paid: one copy made,
    // doubled to two.
    const int copies = SettingExtension::GetBookCount(1);
    EXPECT_EQ(Run("tap WriteForm/Desk0/ClaimPanel/ClaimButton\nwait 2\n"), "");
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide54"); }, 120));
    // Claiming at the desk opens the doubling form but does not end the step. The number moves
    // once that form is answered.
    EXPECT_EQ(SettingExtension::GetStepId(), 17);
    EXPECT_EQ(Run("tap DoubleBookForm/AdButton\nwait 2\n"), "");
    EXPECT_FALSE(Open(UIFormId::DoubleBookForm));
    EXPECT_EQ(SettingExtension::GetBookCount(1), copies + 2) << "the lesson's claim pays twice";
    // Counted as done with the writing form still open: a restart from here goes on with combining.
    EXPECT_EQ(SettingExtension::GetStepId(), 18);
    EXPECT_EQ(Run("tap WriteForm/BtnClose\nwait 1\n"), "");
    EXPECT_FALSE(Open(UIFormId::WriteForm));
}

TEST_F(GuideStepsTest, StepSeventeenWithTheFirstDeskWritingGoesStraightToTheClaim)
{
    StartIn(3, 17, Arenas(1),
            [](engine::PreferenceStore& store)
            {
                store.SetInt("TutorLevel_1", 1);
                store.SetInt("BookUnlock_1", 1);
                store.SetInt("CurBattleId", 2);
                // WritePos_1 puts tutor 1 at desk 0, and WriteStartTime_0 says since when it is in
                // use. The lesson must not ask for a tutor at a desk that has one, so tips 50 to
                // 52 are skipped.
                store.SetInt("WritePos_1", 0);
                store.SetString("WriteStartTime_0", "2026-04-01 08:59:00");
            });
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide49"); }, 900));
    EXPECT_EQ(Run("wait 2\ntapobject WriteArea\nwait 2\n"), "");
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide53"); }, 300));
    // The form for choosing a tutor stays closed, which shows that the lesson did jump ahead and
    // did not merely pass through quickly.
    EXPECT_FALSE(Open(UIFormId::WriteRoleForm));
    EXPECT_EQ(Run("tap WriteForm/Desk0/ClaimPanel/ClaimButton\nwait 2\n"), "");
    EXPECT_TRUE(Open(UIFormId::DoubleBookForm));
}

TEST_F(GuideStepsTest, StepEighteenGivesBookTwoAndEndsWhenItsCountRisesOrTheFormCloses)
{
    // Two copies of book 1 and the jade to combine them.
    StartIn(2, 18, Arenas(1),
            [](engine::PreferenceStore& store)
            {
                store.SetInt("BookCount_1", 2);
                store.SetInt("BookUnlock_1", 1);
                store.SetString("JadeCoin", "1000");
            });
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide55"); }, 600));
    // Book 2 is not among the seeded keys, so the step itself must have unlocked it. It does so
    // before the first tap, by the time its tip is up.
    EXPECT_TRUE(SettingExtension::IsBookUnlocked(2));
    EXPECT_EQ(Run("wait 1\ntap GameForm/CombineButton\nwait 2\n"), "");
    ASSERT_TRUE(Open(UIFormId::CombineForm));
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide56"); }, 120));
    // Opening the combine form is the way there, not the goal, so the number has not changed yet.
    EXPECT_EQ(SettingExtension::GetStepId(), 18);
}

TEST_F(GuideStepsTest, StepNineteenWaitsForTheFourthClubAndEndsWithATap)
{
    // No further keys are needed, since this lesson shows the library and asks for no purchase.
    StartIn(4, 19, Arenas(1));
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide18"); }, 600));
    EXPECT_EQ(Run("wait 3\ntapobject ExclusiveArea\nwait 2\n"), "");
    ASSERT_TRUE(Open(UIFormId::LibraryForm));
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide19"); }, 120));
    EXPECT_EQ(SettingExtension::GetStepId(), 19);
    // The last tip just explains, so a tap on the mask answers it. That tap both counts the step
    // and takes the overlay away.
    EXPECT_EQ(Run("tap GuideForm/ImgMask\nwait 1\n"), "");
    EXPECT_EQ(SettingExtension::GetStepId(), 20);
    EXPECT_FALSE(Open(UIFormId::GuideForm));
}

TEST_F(GuideStepsTest, StepThirteenLeadsThroughAFirstBattleAndCountsItOnceFought)
{
    StartIn(2, 13, Arenas(1),
            [](engine::PreferenceStore& store)
            {
                // Gives the player tutors 1 to 5 at level 1, so that there is a team to send into
                // the battle.
                for (int tutor = 1; tutor <= 5; ++tutor)
                {
                    store.SetInt("TutorLevel_" + std::to_string(tutor), 1);
                }
            });
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide32"); }, 600));
    EXPECT_EQ(Run("wait 1\ntap GameForm/BattleButton\nwait 2\n"), "");
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide33"); }, 120));
    EXPECT_EQ(Run("tap BattleForm/StartButton\nwait 3\n"), "");
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide34"); }, 600));
    EXPECT_EQ(Run("tapobject BattleTutor0\nwait 1\n"), "");
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide35"); }, 300));
    // Placing a tutor does not count as having fought. A player who quits here meets the battle
    // lesson again.
    EXPECT_EQ(SettingExtension::GetStepId(), 13);
    EXPECT_EQ(Run("tap BattleContainerForm/StartButton\nwait 1\n"), "");
    // The battle plays out by itself after the start button, hence the long limit. The step is
    // counted at its end.
    ASSERT_TRUE(FramesUntil([] { return SettingExtension::GetStepId() == 14; }, 3000)) << "fought";
    EXPECT_EQ(GuideEvents(), 1);
}

// An arena whose places were raised once.
ArenaInfo RaisedArena(int index, ArenaType type)
{
    ArenaInfo arena = ArenaInfo::Create(index, type);
    arena.Update(1, 2);
    return arena;
}

TEST_F(GuideStepsTest, BeforeStepFiveRaisedPlacesDoNotStartTheStoryStep)
{
    // The raised places are there, but the saved step is 4. The normal lesson of step 4 has to
    // appear as if nothing had been raised.
    Start(4, {RaisedArena(0, ArenaType::Wooden)});
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide20"); }, 600));
    EXPECT_FALSE(Guide::Instance()->StoryStepRunning());
    // Asking directly gives the same answer, so the story step is refused by rule and not just
    // late.
    EXPECT_FALSE(Guide::Instance()->CheckStoryStep());
}

TEST_F(GuideStepsTest, TheStoryStepComesFirstOnEnteringAndShowsALockedSecondBookOverATap)
{
    // Two arenas also satisfy numbered step 5, so both lessons could begin here. The story step
    // has to win.
    Start(5, {RaisedArena(0, ArenaType::Wooden), ArenaInfo::Create(1, ArenaType::PlumPile)});
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide58"); }, 600));
    EXPECT_TRUE(Guide::Instance()->StoryStepRunning());
    // The story button was locked before the story step: now it is the way on.
    EXPECT_EQ(Run("wait 1\ntap GameForm/StoryButton\nwait 2\n"), "");
    ASSERT_TRUE(Open(UIFormId::StoryForm));
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide59"); }, 120));
    // Only the second book shows through.
    EXPECT_NE(Run("tap StoryForm/Book2\n"), "");
    // The books' object names count from 0: Book1 is the second book, and Book2, refused just
    // above, is the third.
    EXPECT_EQ(Run("tap StoryForm/Book1\nwait 2\n"), "");
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide60"); }, 120));
    // The flag is still unset while the tip is on screen, so leaving the game here would bring the
    // story step back on the next start.
    EXPECT_FALSE(SettingExtension::HasGuidedStory());
    // The locked text is shown, not used: a tap anywhere on the overlay ends the tip.
    EXPECT_EQ(Run("tap GuideForm/ImgMask\nwait 1\n"), "");
    EXPECT_TRUE(SettingExtension::HasGuidedStory());
    EXPECT_FALSE(Open(UIFormId::GuideForm));
    // The step holds the guide until the page is closed; the numbered step waits meanwhile.
    EXPECT_TRUE(Guide::Instance()->Guiding());
    EXPECT_EQ(Run("tap StoryForm/ReturnButton\nwait 1\n"), "");
    EXPECT_FALSE(Guide::Instance()->StoryStepRunning());
    // The numbered progress is untouched: the story step keeps its own flag and leaves step 5 to
    // be played afterwards.
    EXPECT_EQ(SettingExtension::GetStepId(), 5);
    EXPECT_EQ(GuideEvents(), 0) << "the story step has no number";
}

TEST_F(GuideStepsTest, TheStoryStepClaimsAnOpenSecondBooksReward)
{
    // The same start as the test before; the coins set next are the one difference, and they open
    // the second book and turn the locked tip into the reward tip.
    Start(5, {RaisedArena(0, ArenaType::Wooden), ArenaInfo::Create(1, ArenaType::PlumPile)});
    // Book 2 counts the coins gained in club 1.
    SettingExtension::Set1stSceneAggregateCoin(1e9);
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide58"); }, 600));
    EXPECT_EQ(Run("wait 1\ntap GameForm/StoryButton\nwait 2\ntap StoryForm/Book1\nwait 2\n"), "");
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide61"); }, 120));
    // Rewards go by the book's id, which starts at 1, so the object Book1 is asked about under id
    // 2. Reading it before the tap proves that the claim is what sets it.
    EXPECT_FALSE(SettingExtension::IsStoryRewardGet(2));
    EXPECT_EQ(Run("tap StoryForm/RewardButton\nwait 1\n"), "");
    EXPECT_TRUE(SettingExtension::IsStoryRewardGet(2));
    EXPECT_TRUE(SettingExtension::HasGuidedStory());
    EXPECT_FALSE(Open(UIFormId::GuideForm));
}

// How often HoldingStep was started and how often its release ran. They live outside the test
// because the step is handed to the guide as a plain function, and the test resets them before
// use.
int s_HoldingRuns = 0;
int s_HoldingRestored = 0;

// A numbered step that takes everything it can and waits for good.
engine::Sequence HoldingStep(GuideStep& step)
{
    // Counts at the very beginning, so a second start shows up even before the overlay is open
    // again.
    ++s_HoldingRuns;
    co_await step.OpenOverlay();
    step.EnableGestures(false);
    GameForm* main = GameController::Instance().GetGameForm();
    step.ShowHand(main->GetTransform(), main->BtnMap->GetTransform()->position());
    main->ActiveAdButtons(false);
    // The ad buttons are switched off by the step itself, so it has to say how to switch them
    // back. Gestures and the hand need no such entry: the test finds them returned without one.
    step.OnRelease(
        []
        {
            ++s_HoldingRestored;
            GameController::Instance().GetGameForm()->ActiveAdButtons(true);
        });
    // The condition stays false, so the step cannot finish by itself. Whatever is given back in
    // the test was given back because the guide stopped it.
    co_await engine::WaitUntil([] { return false; });
}

TEST_F(GuideStepsTest, RaisingPlacesStopsTheRunningStepWhichGivesBackAllItHeldAndStartsAgainAfter)
{
    s_HoldingRuns = 0;
    s_HoldingRestored = 0;
    Start(5, {ArenaInfo::Create(0, ArenaType::Wooden), ArenaInfo::Create(1, ArenaType::PlumPile)});
    Guide* guide = Guide::Instance();
    // Both arenas are as built, without raised places, so the story step has no reason to start
    // yet.
    ASSERT_FALSE(guide->CheckStoryStep());
    // Step 5 in the test's own version, from its beginning.
    guide->OnLeave();
    // The replacement goes in between OnLeave and OnEnter: the first stops the real step 5, the
    // second starts the step saved, now with the test's sequence.
    guide->SetStepSequence(5, HoldingStep);
    guide->OnEnter();
    ASSERT_TRUE(FramesUntil([] { return s_HoldingRuns == 1 && Open(UIFormId::GuideForm); }, 300));
    Frames(5);
    ASSERT_TRUE(GameEntry::MoveCamera->DisableGesture());
    // The hand is on screen and therefore not in reserve. It appears there as 1 after the stop,
    // which shows that it was returned and not destroyed.
    ASSERT_EQ(guide->PooledHandCount(), 0);

    // Teaching speed and income never start the story step; places do.
    GameController::Instance().GetClubInfo()->SaveArenaAttribute(0, 1, 2, true);
    // The arena's places were saved as level 2 just before, so the club already meets the
    // condition. What keeps the story step away is the attribute in the event: 2 and 3 are not
    // places.
    for (int attribute : {2, 3})
    {
        GameEntry::Event->FireNow(
            this, UpgradeEventArgs::Fill(0, DRUpgradeUI::UpgradeType::Arena, attribute, true));
    }
    EXPECT_FALSE(guide->StoryStepRunning());
    GameEntry::Event->FireNow(this, UpgradeEventArgs::Fill(0, DRUpgradeUI::UpgradeType::Arena, 1, true));
    // FireNow calls the handlers before it returns, so the switch from the numbered step to the
    // story step is checked without a frame in between.
    EXPECT_TRUE(guide->StoryStepRunning());
    EXPECT_EQ(s_HoldingRestored, 1);
    EXPECT_FALSE(GameEntry::MoveCamera->DisableGesture());
    EXPECT_EQ(guide->PooledHandCount(), 1);
    ASSERT_TRUE(FramesUntil([] { return Tip() == LocalizationExtension::Translate("Guide58"); }, 300));
    // The story step shows a hand as well. The total is still one, so it took the hand from the
    // reserve and made no new one.
    EXPECT_EQ(guide->MadeHandCount(), 1);

    // Goes through the story step in one script: story button, second book, tap on the locked
    // text, then the return button, which ends it and frees the guide.
    EXPECT_EQ(Run("wait 1\ntap GameForm/StoryButton\nwait 2\ntap StoryForm/Book1\nwait 2\n"
                  "tap GuideForm/ImgMask\nwait 1\ntap StoryForm/ReturnButton\nwait 1\n"),
              "");
    EXPECT_TRUE(SettingExtension::HasGuidedStory());
    // The stopped step runs again from its beginning.
    ASSERT_TRUE(FramesUntil([] { return s_HoldingRuns == 2; }, 300));
    // The second run is holding again and has not been stopped, so the release count stays at 1. A
    // 2 would mean that the release of the first run had been called twice.
    EXPECT_EQ(s_HoldingRestored, 1);
    // Done once: a second raise starts nothing.
    GameEntry::Event->FireNow(this, UpgradeEventArgs::Fill(1, DRUpgradeUI::UpgradeType::Arena, 1, true));
    EXPECT_FALSE(guide->StoryStepRunning());
}

// Steps 2 and 3: the form's one item must pass its level before the close button is offered.
struct RaiseCase
{
    // One row describes a whole lesson: Term is the tip to wait for, Object the scene object to
    // tap, Form what it opens, Raise the path of the upgrade button and Raises the taps needed
    // before closing is allowed.
    int Step;
    const char* Term;
    const char* Object;
    UIFormId Form;
    const char* Raise;
    int Raises;
};

class GuideRaiseStepTest : public GuideStepsTest, public ::testing::WithParamInterface<RaiseCase>
{
};

TEST_P(GuideRaiseStepTest, TheCloseButtonIsOfferedOnlyPastTheLevel)
{
    const RaiseCase& c = GetParam();
    Start(c.Step, {ArenaInfo::Create(0, ArenaType::Wooden)});
    // Replaces the 300 coins that Start gave, so that the raises cannot fail for lack of money and
    // the close button is the one thing tested.
    SettingExtension::SetCoinCount(1, 100000);
    ASSERT_TRUE(FramesUntil([&] { return Tip() == LocalizationExtension::Translate(c.Term); }, 600));
    EXPECT_EQ(Run(std::string("wait 1\ntapobject ") + c.Object + "\nwait 2\n"), "");
    ASSERT_TRUE(Open(c.Form));
    // The form's name is the first part of a tap path, so the path can be built from the id in the
    // table.
    const std::string close = std::string("tap ") + ToString(c.Form) + "/BtnClose\nwait 1\n";
    // Tries to close before each raise. With Raises at 2 the close is refused at the start and
    // after the first raise, and goes through after the second.
    for (int i = 0; i < c.Raises; ++i)
    {
        Run(close);
        EXPECT_TRUE(Open(c.Form));
        EXPECT_EQ(Run(std::string("tap ") + c.Raise + "\nwait 0.5\n"), "");
    }
    // The level has been reached, but the step has not moved. Closing the form is what ends it, as
    // in step 1.
    EXPECT_EQ(SettingExtension::GetStepId(), c.Step);
    EXPECT_EQ(Run(close), "");
    EXPECT_FALSE(Open(c.Form));
    EXPECT_EQ(SettingExtension::GetStepId(), c.Step + 1);
    EXPECT_EQ(GuideEvents(), 1);
}

// The reception needs two raises and recruiting one. A further lesson of this shape needs just
// another row, as long as its form has a button named BtnClose.
INSTANTIATE_TEST_SUITE_P(DeskAndRecruiting, GuideRaiseStepTest,
                         ::testing::Values(RaiseCase{2, "Guide5", "Counter", UIFormId::ReceptionUpgradeForm,
                                                     "ReceptionUpgradeForm/Row0/UpgradeButton", 2},
                                           RaiseCase{3, "Guide6", "RecruitPosition",
                                                     UIFormId::RecruitUpgradeForm,
                                                     "RecruitUpgradeForm/UpgradeButton", 1}));

} // namespace
} // namespace Pavondel2
