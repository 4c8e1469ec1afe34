/*
 * Starts the whole game on the shipped data with a temporary save folder and checks the controller
 * that ties modes, currencies, quests and forms together. Keys that a test needs in the save must
 * be written with Seed before StartGame, which launches the application and steps it until the
 * main procedure is reached. After that the tests call GameController directly and read the
 * outcome from SettingExtension, from events, from open forms or from files in the save folder.
 * Forms and scenes take several frames to appear, so such waits go through FramesUntil. Tests that
 * play several saves stop the game and take a new folder between runs.
 */
#include "engine/app/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/core/ReferencePool.h"
#include "framework/event/EventComponent.h"
#include "framework/procedure/ProcedureComponent.h"
#include "framework/setting/SettingComponent.h"
#include "framework/ui/UIComponent.h"
#include "framework/ui/UIForm.h"
#include "game/adventure/AdventureMode.h"
#include "game/battle/BattleMode.h"
#include "game/club/business/BusinessMode.h"
#include "game/club/business/GameInfoForm.h"
#include "game/club/business/SourceBarForm.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ClubInfo.h"
#include "game/frame/BICamera.h"
#include "game/frame/CurrencyEventArgs.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/Launcher.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/Utilities.h"
#include "game/frame/procedure/ProcedureMain.h"
#include "game/frame/procedure/ProgressEventArgs.h"
#include "game/frame/ui/UIExtension.h"
#include "support/TestSupport.h"
#include "tests/game/support/ClubStartUp.h"
#include "tests/game/support/ServiceFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <typeinfo>

namespace Pavondel2
{
namespace
{

// The real start-up on the shipped data, run until the main procedure has entered the controller.
class GameControllerTest : public ::testing::Test
{
protected:
    // Tests that loop over several saves also call this themselves, the first time before any game
    // was launched, so it has to cope with an empty m_App.
    void TearDown() override { clubtest::StopGame(m_App); }

    // Writes keys into the save folder before the game opens it.
    void Seed(const std::function<void(engine::PreferenceStore&)>& write)
    {
        // The store lives only inside this function and is saved before it returns, so the game
        // later reads the keys from disk.
        engine::PreferenceStore store(m_Save->Path());
        write(store);
        ASSERT_TRUE(store.Save());
    }

    void StartGame()
    {
        m_App = clubtest::LaunchGame(m_Save->Path(), testsupport::SourceDir());
        // Allows 300 frames of a thirtieth of a second, ten seconds of game time, before giving
        // up.
        for (int frame = 0; frame < 300; ++frame)
        {
            m_App->Step(1.0f / 30.0f);
            if (clubtest::MainProcedureReached())
            {
                // One more frame after the main procedure is reached, so that the tests do not
                // begin in the middle of the hand-over.
                m_App->Step(1.0f / 30.0f);
                return;
            }
        }
        FAIL() << "the main procedure was not reached";
    }

    // Asks for the instance at each use, so a test that restarts the game does not carry a
    // reference over from the previous run.
    GameController& Controller() { return GameController::Instance(); }

    // Steps frames until done() holds; false when it never did.
    bool FramesUntil(const std::function<bool()>& done, int limit = 120)
    {
        // The condition is tried before each step, so nothing is stepped when it already holds,
        // and it is evaluated again for the result. It must therefore be repeatable. The default
        // limit of 120 frames is four seconds of game time.
        for (int i = 0; i < limit && !done(); ++i)
        {
            m_App->Step(1.0f / 30.0f);
        }
        return done();
    }

    std::vector<std::string> AnalyticsLines() const { return clubtest::AnalyticsLines(m_Save->Path()); }

    // Held by pointer so that a test can swap in an empty folder. It is declared before m_App
    // because members are destroyed in reverse order: the application goes before the folder it
    // saves to.
    std::unique_ptr<testsupport::TempFolder> m_Save = std::make_unique<testsupport::TempFolder>();
    std::unique_ptr<engine::Application> m_App;
};

TEST_F(GameControllerTest, FirstStartWritesTheNewPlayerKeysAndFlushesThem)
{
    StartGame();
    ASSERT_NE(Controller().GetClubInfo(), nullptr);
    EXPECT_NE(dynamic_cast<BusinessMode*>(Controller().GameMode()), nullptr);

    // Read back from the file, not the cache: the set-up must have been flushed.
    engine::PreferenceStore file(m_Save->Path());
    struct IntKey
    {
        const char* key;
        int value;
    };
    // The default of -99 differs from all expected values, so a missing key cannot pass for a
    // stored 0 such as NewPlayer's.
    for (const IntKey& k : {IntKey{"GameVersion", 3}, IntKey{"CurrentClubId", 1}, IntKey{"MapUnlocked_1", 1},
                            IntKey{"NewPlayer", 0}, IntKey{"InnerCapacity_1_None", 10},
                            IntKey{"InnerCapacity_1_Force", 5}, IntKey{"InnerAreaUnlock_1_Force", 1}})
    {
        EXPECT_TRUE(file.HasKey(k.key)) << k.key;
        EXPECT_EQ(file.GetInt(k.key, -99), k.value) << k.key;
    }
    for (const char* key : {"CoinCount_1", "JadeCoin", "CurrentTaskId_1", "ClubInfo_1"})
    {
        EXPECT_TRUE(file.HasKey(key)) << key;
    }
    // The jade balance is stored as text, hence the string comparison.
    EXPECT_EQ(file.GetString("JadeCoin", ""), "30");
    EXPECT_GT(SettingExtension::GetCoinCount(1), 200.0);
    // A positive id means that a first quest is set; 0 and -1 count as no quest when a reward is
    // claimed.
    EXPECT_GT(SettingExtension::GetCurrentTaskId(1), 0);
}

// One stored save and the tutorial step it must have after start-up. Version, club and tutor level
// can all matter: step 12 in club 2 becomes 16 from version 2 with tutor level 2, but 13 from
// version 1 with level 1. Without a stored version, step 15 comes back to 12 while 7 stays.
struct MigrationCase
{
    const char* name;
    int version; // -1: no version stored
    int clubId;  // 0: no club stored
    int stepId;
    int tutorLevel;
    int expectedStep;
};

TEST_F(GameControllerTest, OldSavesMigrateTheirTutorialStep)
{
    const MigrationCase cases[] = {
        {"v0 past the old end", -1, 0, 15, 0, 12},
        {"v0 early", -1, 0, 7, 0, 7},
        {"v2 in club 1", 2, 1, 13, 2, 13},
        {"v2 club 2 tutor level 2", 2, 2, 12, 2, 16},
        {"v1 club 2 tutor unlocked", 1, 2, 12, 1, 13},
        {"v3 untouched", 3, 1, 15, 0, 15},
    };
    for (const MigrationCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The running game is stopped before its save folder is replaced, as assigning the new
        // folder destroys the old one.
        TearDown();
        m_Save = std::make_unique<testsupport::TempFolder>();
        Seed(
            [&](engine::PreferenceStore& s)
            {
                // Marks the save as belonging to an existing player, the value a first start
                // leaves behind, so start-up treats it as an old save.
                s.SetInt("NewPlayer", 0);
                if (c.version >= 0)
                {
                    s.SetInt("GameVersion", c.version);
                }
                if (c.clubId > 0)
                {
                    s.SetInt("CurrentClubId", c.clubId);
                }
                s.SetInt("StepId", c.stepId);
                s.SetInt("TutorLevel_1", c.tutorLevel);
            });
        StartGame();
        EXPECT_EQ(SettingExtension::GetStepId(), c.expectedStep);
        // Whatever version was stored, the save is at 3 afterwards, so the next start finds
        // nothing left to migrate.
        EXPECT_EQ(SettingExtension::GetGameVersion(), 3);
        ASSERT_NE(Controller().GetClubInfo(), nullptr);
        EXPECT_EQ(Controller().GetClubInfo()->Id, c.clubId > 0 ? c.clubId : 1);
    }
}

TEST_F(GameControllerTest, AnOldSingleClubSaveMovesToItsClubKeysAndRaisesLowerClubs)
{
    // The record and balances sit under keys without a club number, and no version is stored. The
    // record's Id of 2 decides where they go: 1234 becomes the coin count of club 2, 6 its trainee
    // count for AdventureType::None, and the TreasureId of 4 is read through its own setting.
    Seed(
        [](engine::PreferenceStore& s)
        {
            s.SetInt("NewPlayer", 0);
            s.SetString("ClubInfo", R"({"Id":2,"Arenas":[],"Receptions":[],"TreasureId":4})");
            s.SetString("CoinCount", "1234");
            s.SetString("CoinCount_1", "1");
            s.SetInt("AbleToConvertedCount", 6);
        });
    StartGame();
    EXPECT_EQ(SettingExtension::GetCurrentClubId(), 2);
    EXPECT_DOUBLE_EQ(SettingExtension::GetCoinCount(2), 1234.0);
    // Club 1 lies below the current club and had a single coin stored, so its balance must have
    // been raised.
    EXPECT_GT(SettingExtension::GetCoinCount(1), 1.0);
    EXPECT_EQ(SettingExtension::GetInnerTraineeCount(2, AdventureType::None), 6);
    EXPECT_EQ(SettingExtension::GetTreasureId(), 4);
}

TEST_F(GameControllerTest, AClubWithoutAMapRowOrAnOldSaveWithoutItsRecordPlaysClubOne)
{
    // Here 0 means that no club is stored: a version 1 save with neither a club id nor a club
    // record. The other save is at version 3 and names club 99, which has no map row. Both must
    // warn and fall back to club 1.
    for (int club : {0, 99})
    {
        TearDown();
        m_Save = std::make_unique<testsupport::TempFolder>();
        Seed(
            [club](engine::PreferenceStore& s)
            {
                s.SetInt("NewPlayer", 0);
                s.SetInt("GameVersion", club == 0 ? 1 : 3);
                if (club != 0)
                {
                    s.SetInt("CurrentClubId", club);
                }
            });
        // Has to exist before the game starts, because the expected warning is logged during
        // start-up.
        testsupport::LogCapture log;
        StartGame();
        ASSERT_NE(Controller().GetClubInfo(), nullptr) << club;
        EXPECT_EQ(Controller().GetClubInfo()->Id, 1) << club;
        EXPECT_EQ(SettingExtension::GetCurrentClubId(), 1) << club;
        EXPECT_FALSE(log.At(engine::LogLevel::Warning).empty()) << club;
    }
}

TEST_F(GameControllerTest, ModeSwitchesForwardOnlyToTheCurrentMode)
{
    StartGame();
    EXPECT_FLOAT_EQ(Controller().GameSpeed(), 1.0f);
    // The club scene and its plots take a few frames to show.
    EXPECT_TRUE(FramesUntil([this] { return Controller().IsAllTraineesLoaded(); }));

    ASSERT_NE(GameEntry::MoveCamera, nullptr);
    BICamera& camera = *GameEntry::MoveCamera;
    EXPECT_FALSE(camera.DisableGesture());
    camera.SetPosition({3.0f, 2.0f, -10.0f});

    // The battle fixes the camera: centred, and the view cannot pan.
    Controller().StartBattleMode(BattleModeData{});
    EXPECT_NE(dynamic_cast<BattleMode*>(Controller().GameMode()), nullptr);
    EXPECT_TRUE(camera.DisableGesture());
    // The position asked for is 5, 5 and the answer is 0, 0, so the limits leave the view no room
    // in either direction.
    EXPECT_FLOAT_EQ(camera.GetAvailablePosition({5.0f, 5.0f, 0.0f}).x, 0.0f);
    EXPECT_FLOAT_EQ(camera.GetAvailablePosition({5.0f, 5.0f, 0.0f}).y, 0.0f);
    EXPECT_FLOAT_EQ(Controller().GameSpeed(), 1.0f);
    // Questions that only the business mode can answer get neutral results during a battle: no
    // income, trainees not loaded, no map. Nothing may still be read from the mode that was left.
    EXPECT_EQ(Controller().GetReceptionIncome(), 0);
    EXPECT_FALSE(Controller().IsAllTraineesLoaded());
    EXPECT_EQ(Controller().Map(), nullptr);

    Controller().StartAdventureMode(AdventureModeData::Create(0.5f, 3, nullptr, nullptr));
    // The 3 is the second argument of Create above, read back through the controller.
    EXPECT_EQ(Controller().AdventurerCount(), 3);
    EXPECT_TRUE(camera.DisableGesture());
    // The battle mode was active just before, so null shows that the controller no longer consults
    // it.
    EXPECT_EQ(Controller().GetBattleField(), nullptr);

    // The reload waits for the loading form, then starts the business mode.
    Controller().LoadingBusinessMode(false);
    for (int i = 0; i < 60 && dynamic_cast<BusinessMode*>(Controller().GameMode()) == nullptr; ++i)
    {
        m_App->Step(1.0f / 30.0f);
    }
    EXPECT_NE(dynamic_cast<BusinessMode*>(Controller().GameMode()), nullptr);
    EXPECT_NE(Controller().Map(), nullptr);
    EXPECT_FALSE(camera.DisableGesture());
}

TEST_F(GameControllerTest, ASecondLoadingFormRequestKeepsTrackOfTheOpenOne)
{
    StartGame();
    Controller().ShowLoadingForm();
    const auto first = Controller().LoadingFormId();
    ASSERT_TRUE(first.has_value());
    Controller().LoadingBusinessMode(true);
    // The second request finds a loading form already asked for. If it replaced or cleared the id,
    // the controller would lose track of the first form. Both sides are optionals, so an emptied
    // id fails here too.
    EXPECT_EQ(Controller().LoadingFormId(), first);
}

TEST_F(GameControllerTest, OnlineMinutesCountOnlyPastSixtySeconds)
{
    StartGame();
    const int before = SettingExtension::GetOnlineMinutes();
    // The frames of the start-up have already added to the counter, so it is set to a known value
    // first.
    Controller().OnlineCounter = 0.0f;
    Controller().OnUpdate(59.9f, 59.9f);
    EXPECT_EQ(SettingExtension::GetOnlineMinutes(), before);
    // 59.9 plus 0.2 passes the sixty seconds and counts one minute. The counter then restarts at
    // zero; the 0.1 left over is not carried on.
    Controller().OnUpdate(0.2f, 0.2f);
    EXPECT_EQ(SettingExtension::GetOnlineMinutes(), before + 1);
    EXPECT_FLOAT_EQ(Controller().OnlineCounter, 0.0f);
}

TEST_F(GameControllerTest, CoinsAndJadeChangeTheirBalancesAndFireTheirEvents)
{
    StartGame();
    int coinEvents = 0;
    int jadeEvents = 0;
    GameEntry::Event->Subscribe(CoinChangedEventArgs::EventId(), this,
                                [&](const void*, const framework::GameEventArgs&) { ++coinEvents; });
    GameEntry::Event->Subscribe(JadeCoinChangedEventArgs::EventId(), this,
                                [&](const void*, const framework::GameEventArgs&) { ++jadeEvents; });
    const double coins = SettingExtension::GetCoinCount(1);
    const double aggregate = SettingExtension::Get1stSceneAggregateCoin();

    // An amount this small leaves the aggregate unchanged but still fires its event, which is why
    // three coin events are expected below.
    Controller().AddCoin(0.00005, true);
    EXPECT_DOUBLE_EQ(SettingExtension::Get1stSceneAggregateCoin(), aggregate);
    Controller().AddCoin(-100, false);
    Controller().AddCoin(50, false);
    // The three changes add up to -49.99995, hence the tolerance.
    EXPECT_NEAR(SettingExtension::GetCoinCount(1), coins - 50, 0.01);
    // Only the 50 earned is added to the aggregate; the 100 spent does not lower it.
    EXPECT_DOUBLE_EQ(SettingExtension::Get1stSceneAggregateCoin(), aggregate + 50);

    const double jade = SettingExtension::GetJadeCoin();
    // A change of zero leaves the balance alone but still counts as one of the two jade events.
    Controller().AddJadeCoin(0, 4, true);
    Controller().AddJadeCoin(-5, -3, false);
    EXPECT_DOUBLE_EQ(SettingExtension::GetJadeCoin(), jade - 5);
    // Gives events that are still queued a frame in which to reach the handlers.
    m_App->Step(1.0f / 30.0f);
    EXPECT_EQ(coinEvents, 3);
    EXPECT_EQ(jadeEvents, 2);
    // The handlers hold references to this test's local counters, so they must be gone before the
    // test returns and the game is stopped.
    GameEntry::Event->Unsubscribe(CoinChangedEventArgs::EventId(), this);
    GameEntry::Event->Unsubscribe(JadeCoinChangedEventArgs::EventId(), this);
}

TEST_F(GameControllerTest, RevenueIsTheBaseWithoutArenasAndGrowsWithOne)
{
    StartGame();
    ASSERT_TRUE(Controller().GetClubInfo()->Arenas.empty());
    EXPECT_DOUBLE_EQ(Controller().CalSingleMinuteRevenue(), 50.0);
    ArenaInfo arena = ArenaInfo::Create(0, ArenaType::Wooden);
    Controller().AddArena(&arena);
    // Adding the same arena again must not create a second entry, or its revenue would count
    // twice.
    Controller().AddArena(&arena);
    EXPECT_EQ(Controller().GetClubInfo()->Arenas.size(), 1u);
    EXPECT_GT(Controller().CalSingleMinuteRevenue(), 50.0);
}

TEST_F(GameControllerTest, AQuestIsPaidOnceAndTheNextOneBecomesCurrent)
{
    StartGame();
    const int first = SettingExtension::GetCurrentTaskId(1);
    ASSERT_GT(first, 0);
    Controller().ClaimTaskReward();
    EXPECT_TRUE(SettingExtension::IsTaskFinished(first));
    const int next = SettingExtension::GetCurrentTaskId(1);
    EXPECT_NE(next, first);

    // Claiming with no quest, or a quest already paid, pays nothing.
    const double coins = SettingExtension::GetCoinCount(1);
    const double jade = SettingExtension::GetJadeCoin();
    // The ids are written straight into the settings: -1 and 0 stand for no quest, and first was
    // paid above. Each claim must warn exactly once and leave the current id where it was.
    for (int taskId : {-1, 0, first})
    {
        SettingExtension::SetCurrentTaskId(1, taskId);
        testsupport::LogCapture log;
        Controller().ClaimTaskReward();
        EXPECT_EQ(log.At(engine::LogLevel::Warning).size(), 1u) << taskId;
        EXPECT_EQ(SettingExtension::GetCurrentTaskId(1), taskId);
    }
    // No frame is stepped between the two readings, so income from the running club cannot blur
    // the comparison.
    EXPECT_DOUBLE_EQ(SettingExtension::GetCoinCount(1), coins);
    EXPECT_DOUBLE_EQ(SettingExtension::GetJadeCoin(), jade);
}

TEST_F(GameControllerTest, TheResourceBarOpensAsALoadingStepAndFollowsBothBalances)
{
    StartGame();
    std::vector<int> steps;
    GameEntry::Event->Subscribe(
        ProgressEventArgs::EventId(), this,
        [&](const void*, const framework::GameEventArgs& e)
        { steps.push_back(static_cast<int>(static_cast<const ProgressEventArgs&>(e).Current)); });
    ASSERT_TRUE(FramesUntil([&] { return Controller().GetSourceBarForm() != nullptr; }));
    // The progress event may arrive a little after the form, so up to five more frames are
    // allowed. The result is not used here because the assertion below decides.
    FramesUntil([&] { return !steps.empty(); }, 5);
    GameEntry::Event->Unsubscribe(ProgressEventArgs::EventId(), this);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), 41);

    SourceBarForm* bar = Controller().GetSourceBarForm();
    ASSERT_NE(bar->TxtCoin, nullptr);
    ASSERT_NE(bar->TxtJadeCoin, nullptr);
    // Formats the expected value with the game's own formatter, so the check is about which
    // balance is shown and not about how numbers are written.
    const auto shows = [](const engine::Text* text, double value)
    { return text->text() == Utilities::FormatFloatValue(value); };
    EXPECT_TRUE(shows(bar->TxtCoin, SettingExtension::GetCoinCount(1))) << bar->TxtCoin->text();
    EXPECT_TRUE(shows(bar->TxtJadeCoin, SettingExtension::GetJadeCoin())) << bar->TxtJadeCoin->text();

    Controller().AddCoin(1234.5, false);
    Controller().AddJadeCoin(7, 5, false);
    // No frame is stepped after the changes, so the bar has to be refreshed within the calls
    // themselves.
    EXPECT_TRUE(shows(bar->TxtCoin, SettingExtension::GetCoinCount(1))) << bar->TxtCoin->text();
    EXPECT_TRUE(shows(bar->TxtJadeCoin, SettingExtension::GetJadeCoin())) << bar->TxtJadeCoin->text();

    // Another club's record: the bar shows that club's coins once refreshed; the jade stays. The
    // record is changed in place, as the running business mode keeps the one it entered with.
    const std::string jadeText = bar->TxtJadeCoin->text();
    SettingExtension::SetCoinCount(2, 777);
    Controller().GetClubInfo()->Id = 2;
    Controller().UpdateCoin();
    EXPECT_EQ(bar->TxtCoin->text(), Utilities::FormatFloatValue(777.0));
    EXPECT_EQ(bar->TxtJadeCoin->text(), jadeText);
}

TEST_F(GameControllerTest, TheInfoButtonOpensTheHelpPagesOnTheFirstPage)
{
    StartGame();
    ASSERT_TRUE(FramesUntil([&] { return Controller().GetSourceBarForm() != nullptr; }));
    SourceBarForm* bar = Controller().GetSourceBarForm();
    ASSERT_NE(bar->InfoButton, nullptr);
    // Taps the button and polls until the form exists with the expected type. The pointer is set
    // inside the condition, so it stays null if the form does not appear within the limit.
    const auto openInfo = [&]() -> GameInfoForm*
    {
        bar->InfoButton->onClick().Invoke();
        GameInfoForm* info = nullptr;
        FramesUntil(
            [&]
            {
                info = dynamic_cast<GameInfoForm*>(
                    UIExtension::GetUIForm(*GameEntry::UI, UIFormId::GameInfoForm));
                return info != nullptr;
            });
        return info;
    };
    // Exactly one of the two panels may be active, and the caption names the page the button leads
    // to: "Next" on page 0, "Previous" on page 1.
    const auto onPage = [](GameInfoForm& info, int page, const char* caption)
    {
        EXPECT_EQ(info.PageIndex, page);
        EXPECT_EQ(info.Panel1->ActiveSelf(), page == 0);
        EXPECT_EQ(info.Panel2->ActiveSelf(), page == 1);
        EXPECT_EQ(info.PageText->text(), LocalizationExtension::Translate(caption));
    };

    GameInfoForm* info = openInfo();
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->PageButton, nullptr);
    ASSERT_TRUE(info->Panel1 != nullptr && info->Panel2 != nullptr && info->PageText != nullptr);
    onPage(*info, 0, "Next");
    info->PageButton->onClick().Invoke();
    onPage(*info, 1, "Previous");
    info->PageButton->onClick().Invoke();
    onPage(*info, 0, "Next");

    // Closed on the second page, it opens again on the first.
    info->PageButton->onClick().Invoke();
    info->Close();
    // The closed form has to be gone first; otherwise openInfo could find the old one and the test
    // would not see a fresh opening.
    ASSERT_TRUE(FramesUntil([] { return !UIExtension::HasUIForm(*GameEntry::UI, UIFormId::GameInfoForm); }));
    info = openInfo();
    ASSERT_NE(info, nullptr);
    onPage(*info, 0, "Next");
}

TEST_F(GameControllerTest, EveryJadeChangeIsReportedWithItsCodeBeforeTheChange)
{
    StartGame();
    // Start-up may have written lines of its own, so only those after this count are compared.
    const size_t before = AnalyticsLines().size();
    // The second argument is the code that gets reported. The amount does not appear in the line,
    // and even a change of zero is reported.
    Controller().AddJadeCoin(0, 4, true);
    Controller().AddJadeCoin(-20, -3, false);
    Controller().AddCoin(10, false);
    const std::vector<std::string> lines = AnalyticsLines();
    // Three changes but only two new lines, since the coin change must not produce one.
    ASSERT_EQ(lines.size(), before + 2);
    EXPECT_EQ(lines[before], R"({"event":"QZ_Jade","properties":{"QZ_type":"4"}})");
    EXPECT_EQ(lines[before + 1], R"({"event":"QZ_Jade","properties":{"QZ_type":"-3"}})");
}

} // namespace
} // namespace Pavondel2
