#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Clock.h"
#include "engine/host/StandInHostActivity.h"
#include "engine/ui/Toggle.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/host/ScriptRunner.h"
#include "framework/procedure/ProcedureComponent.h"
#include "framework/ui/UIForm.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRParam.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/IAdSource.h"
#include "game/frame/MobileSDKComponent.h"
#include "game/frame/ScriptCommands.h"
#include "game/frame/procedure/ProcedureMain.h"
#include "game/frame/ui/SettingForm.h"
#include "game/frame/ui/UGuiForm.h"
#include "game/frame/ui/UIExtension.h"
#include "game/ui/FormTestSupport.h"
#include "support/TestSupport.h"
#include "tests/game/support/ServiceFixture.h"

#include <gtest/gtest.h>
#include <sstream>

namespace Pavondel2
{
namespace
{
// A plain source whose lifetime is a local variable's, which lets a test end it while a video is
// pending.
struct RecordingSource final : IAdSource
{
    void AdEvent(bool played, AdType adType) override { Answers.push_back({played, adType}); }
    std::vector<std::pair<bool, AdType>> Answers;
};

// A form offering a video, as the offer forms do.
class OfferForm final : public UGuiForm, public IAdSource
{
public:
    void AdEvent(bool played, AdType adType) override { Answers.push_back({played, adType}); }
    std::vector<std::pair<bool, AdType>> Answers;
};

// Extends the template fixture with a host and the SDK component. The host is owned by
// HostActivity, so m_Host is a borrowed pointer that is valid until TearDown resets the instance.
class MobileSDKTest : public formtest::TestTemplateFixture
{
protected:
    static constexpr const char* kOfferForm = "Assets/Game/UI/Test_OfferForm.json";

    void SetUp() override
    {
        // The component type is registered under the same name that the template below uses in its
        // component list; without it the template could not be turned into an OfferForm.
        engine::ComponentRegistry::Register<OfferForm>("Test_OfferForm");
        WriteTemplate("Test_OfferForm", R"({"name": "OfferForm", "components": [
            {"type": "Canvas"}, {"type": "Test_OfferForm"}]})");
        formtest::TestTemplateFixture::SetUp();
        auto host = std::make_unique<engine::StandInHostActivity>(m_Folder.Path() / "analytics.jsonl");
        m_Host = host.get();
        engine::HostActivity::SetInstance(std::move(host));
        // m_Launcher comes from the base fixture, so the component can only be added after the
        // base SetUp has run.
        m_SDK = m_Launcher->AddComponent<MobileSDKComponent>();
        GameEntry::MobileSDK = m_SDK;
        Frame();
    }

    void TearDown() override
    {
        GameEntry::MobileSDK = nullptr;
        // Also runs after tests that never touched the controller or have already destroyed it, so
        // it has to tolerate a missing instance.
        GameController::DestroyInstance();
        engine::HostActivity::SetInstance(nullptr);
        formtest::TestTemplateFixture::TearDown();
    }

    // Opens the form and steps frames until it is present, since opening does not finish within
    // the call. The serial identifies this one opening, while the form object may be reused by a
    // later one; the pointer is null if the form did not appear or has other logic.
    std::pair<int, OfferForm*> OpenOfferForm()
    {
        const std::optional<int> serial = GameEntry::UI->OpenUIForm(kOfferForm, "Popup");
        EXPECT_TRUE(serial);
        FramesUntil([&] { return GameEntry::UI->HasUIForm(*serial); });
        framework::UIForm* form = GameEntry::UI->GetUIForm(*serial);
        return {serial.value_or(0), form != nullptr ? dynamic_cast<OfferForm*>(form->Logic()) : nullptr};
    }

    // Reads the log afresh, so each call reflects the events sent so far in this test.
    std::vector<std::string> AnalyticsLines() const { return clubtest::AnalyticsLines(m_Folder.Path()); }

    testsupport::TempFolder m_Folder;
    engine::StandInHostActivity* m_Host = nullptr;
    MobileSDKComponent* m_SDK = nullptr;
};

TEST_F(MobileSDKTest, AnalyticsEventsKeepTheirPropertyOrderAndQuoting)
{
    // Club 2 is where QZ_scene comes from in the story and sculpture events, which are given no
    // club. The arena event gets its scene from its own argument.
    SettingExtension::SetCurrentClubId(2);
    SettingExtension::SetOnlineMinutes(37);
    // The date depends on the store, so it is read back and spliced into the expected text.
    const std::string regDate = SettingExtension::GetRegDate().value_or("");

    m_SDK->SendEvent_Library(2, 7);
    m_SDK->SendEvent_Map(3);
    m_SDK->SendEvent_EnterGame(1);
    m_SDK->SendEvent_ArenaLevelup(2, ArenaType::Stone, 25);
    m_SDK->SendEvent_StoryTalk(4, true);
    m_SDK->SendEvent_Jade(0);
    m_SDK->SendEvent_Sculpture(DRSculptureUpgrade::UpgradeType::MoveSpeed, 3);
    m_SDK->SendEvent_Offline(600.5);

    const std::vector<std::string> expected = {
        R"({"event":"QZ_Library","properties":{"QZ_type":"2","QZ_level":"7"}})",
        // The online minutes are the one value sent as a number.
        R"({"event":"QZ_Map","properties":{"QZ_mapid":"3","QZ_time":37}})",
        R"({"event":"QZ_EnterGame","properties":{"QZ_status":"1","QZ_regDate":")" + regDate + R"("}})",
        R"({"event":"QZ_Arena_LevelUp","properties":{"QZ_scene":"2","QZ_level":"25","QZ_type":"Stone"}})",
        R"({"event":"QZ_Story_Talk","properties":{"QZ_scene":"2","QZ_type":"4","QZ_skip":"True"}})",
        R"({"event":"QZ_Jade","properties":{"QZ_type":"0"}})",
        R"({"event":"QZ_Sculpture","properties":{"QZ_scene":"2","QZ_type":"MoveSpeed","QZ_level":"3"}})",
        R"({"event":"QZ_OfflineReward","properties":{"QZ_time":"600.5"}})",
    };
    EXPECT_EQ(AnalyticsLines(), expected);
}

// The store keeps the first default it is asked with: a vibration before the settings form is opened
// must not change what the form shows.
TEST_F(MobileSDKTest, VibratingFirstLeavesTheSettingsFormShowingVibrationOn)
{
    // The check is only meaningful if nothing is stored yet, as a stored value would hide which
    // default was used first.
    ASSERT_FALSE(GameEntry::Setting->HasSetting(Constant::Setting::Vibrate));
    m_SDK->ShortVibrate();
    m_SDK->Vibrate(0.5f);
    m_SDK->LongVibrate();
    // Asking with the opposite default shows whether a value was kept: an empty store would hand
    // back the negated default and fail the comparison.
    EXPECT_EQ(GameEntry::Setting->GetBool(Constant::Setting::Vibrate, !Constant::Setting::VibrateDefault),
              Constant::Setting::VibrateDefault);

    auto* form = Open<SettingForm>(UIFormId::SettingForm);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->BtnVibrateOn->isOn());
    EXPECT_FALSE(form->BtnVibrateOff->isOn());
}

TEST_F(MobileSDKTest, TheCurrentClubIsTheControllersOnceItHasOne)
{
    // With no club in the controller the stored id 2 is reported. Once the controller holds club
    // 3, that one wins, although the store still says 2.
    SettingExtension::SetCurrentClubId(2);
    m_SDK->SendEvent_HeroRecruit(5);
    auto club = std::make_unique<ClubInfo>();
    club->Id = 3;
    GameController::Instance().SetClubInfo(std::move(club));
    m_SDK->SendEvent_HeroRecruit(5);
    GameController::DestroyInstance();
    EXPECT_EQ(AnalyticsLines(),
              (std::vector<std::string>{
                  R"({"event":"QZ_HeroRecruit","properties":{"QZ_scene":"2","QZ_TutorId":"5"}})",
                  R"({"event":"QZ_HeroRecruit","properties":{"QZ_scene":"3","QZ_TutorId":"5"}})",
              }));
}

TEST_F(MobileSDKTest, RobberTimeIsWholeMinutesSinceTheSavedStart)
{
    SettingExtension::SetCurrentClubId(1);
    // 90 seconds are 1.5 minutes, reported as 1. The few milliseconds the test takes cannot push
    // it to 2, which would need 120 seconds.
    SettingExtension::SetRobberStartTime(1, engine::Clock::Now() - engine::TimeSpan::FromSeconds(90));
    SettingExtension::SetRobberTipFlag(1, 1);
    m_SDK->SendEvent_Robber(2);
    ASSERT_EQ(AnalyticsLines().size(), 1u);
    EXPECT_EQ(
        AnalyticsLines()[0],
        R"({"event":"QZ_Robber","properties":{"QZ_scene":"1","QZ_time":"1","QZ_type":"2","QZ_tips":"1"}})");
}

TEST_F(MobileSDKTest, AVideoAnswerReachesTheLastAskerOnce)
{
    RecordingSource first;
    RecordingSource second;
    // The second request replaces the first before any answer arrives, so only the later source
    // and purpose may be answered.
    m_SDK->ShowRewardVideo(first, AdType::DoubleIncome);
    m_SDK->ShowRewardVideo(second, AdType::Windfall);
    EXPECT_TRUE(m_Host->HasPendingVideo());
    EXPECT_EQ(m_Host->PendingVideoPurpose(), "Windfall");
    EXPECT_EQ(m_Host->Receiver(), "GameFramework");

    // Readiness decides nothing.
    EXPECT_TRUE(engine::HostActivity::SendMessage("GameFramework", "OnVideoReady", ""));
    // SendMessage returning true means that a receiver took the message, not that a source was
    // told anything.
    EXPECT_TRUE(second.Answers.empty());

    EXPECT_TRUE(m_Host->AnswerVideo(true));
    EXPECT_TRUE(first.Answers.empty());
    ASSERT_EQ(second.Answers.size(), 1u);
    EXPECT_EQ(second.Answers[0], std::make_pair(true, AdType::Windfall));
    ASSERT_EQ(AnalyticsLines().size(), 1u);
    // A completed video also sends one analytics event; only its QZ_from value matters here, so
    // the rest of the line is not compared.
    EXPECT_NE(AnalyticsLines()[0].find(R"("QZ_from":"Windfall")"), std::string::npos);

    // A repeated answer from the host is dropped.
    testsupport::LogCapture log;
    // The message still finds its receiver, so the call succeeds; the drop shows in the unchanged
    // counts and in a debug log entry.
    EXPECT_TRUE(engine::HostActivity::SendMessage("GameFramework", "OnRewardVideoCompleted", ""));
    EXPECT_EQ(second.Answers.size(), 1u);
    EXPECT_EQ(AnalyticsLines().size(), 1u);
    EXPECT_FALSE(log.At(engine::LogLevel::Debug).empty());
}

TEST_F(MobileSDKTest, AFailedVideoGrantsNothingAndAGoneSourceHearsNothing)
{
    RecordingSource source;
    m_SDK->ShowRewardVideo(source, AdType::Remedy);
    EXPECT_TRUE(m_Host->AnswerVideo(false));
    ASSERT_EQ(source.Answers.size(), 1u);
    // A failure is still passed to the source, with false, but no analytics event is sent for it.
    EXPECT_EQ(source.Answers[0], std::make_pair(false, AdType::Remedy));
    EXPECT_TRUE(AnalyticsLines().empty());

    {
        RecordingSource shortLived;
        m_SDK->ShowRewardVideo(shortLived, AdType::DoubleStudy);
    }
    // The source's destruction withdrew the request from the component, while the host still has
    // its video pending and can be answered. That late answer must neither touch the dead source
    // nor be logged as a watched video.
    EXPECT_FALSE(m_SDK->HasPendingVideo());
    EXPECT_TRUE(m_Host->AnswerVideo(true));
    EXPECT_TRUE(AnalyticsLines().empty());
}

TEST_F(MobileSDKTest, AFormHearsTheAnswerOnlyWhileTheOpeningThatAskedIsOpen)
{
    auto [serial, form] = OpenOfferForm();
    ASSERT_NE(form, nullptr);
    m_SDK->ShowRewardVideo(*form, AdType::MoreRecruit);
    EXPECT_TRUE(m_Host->AnswerVideo(true));
    EXPECT_EQ(form->Answers, (std::vector<std::pair<bool, AdType>>{{true, AdType::MoreRecruit}}));

    // Closed while the video plays, then opened again from the pool: neither opening is paid.
    m_SDK->ShowRewardVideo(*form, AdType::MoreRecruit);
    ASSERT_TRUE(GameEntry::UI->CloseUIForm(serial));
    Frames(2);
    auto [again, reopened] = OpenOfferForm();
    // A new serial proves that this is a second opening, even when the pool returns the same
    // object.
    ASSERT_NE(again, serial);
    testsupport::LogCapture log;
    EXPECT_TRUE(m_Host->AnswerVideo(true));
    EXPECT_EQ(form->Answers.size(), 1u);
    if (reopened != nullptr)
    {
        // A reused object still carries the answer from its first video, hence 1; a different
        // object has never been answered, hence 0.
        EXPECT_EQ(reopened->Answers.size(), reopened == form ? 1u : 0u);
    }
    // The single line belongs to the first video; the one answered after the close adds none.
    EXPECT_EQ(AnalyticsLines().size(), 1u);
    EXPECT_FALSE(log.At(engine::LogLevel::Debug).empty());
}

TEST_F(MobileSDKTest, BackgroundTimeBeforeTheFourthStepOrNotANumberDoesNothing)
{
    testsupport::LogCapture log;
    SettingExtension::SetStepId(3);
    EXPECT_TRUE(m_Host->ReportBackground(5000));
    SettingExtension::SetStepId(4);
    EXPECT_TRUE(engine::HostActivity::SendMessage("GameFramework", "BackgroundBonus", "soon"));
    Frames(3);
    EXPECT_TRUE(AnalyticsLines().empty());
    // Exactly one warning: the unreadable "soon" is reported, while the 5000 at step 3 is ignored
    // without one.
    EXPECT_EQ(log.At(engine::LogLevel::Warning).size(), 1u);
}

// The main procedure without the game behind it.
class BareMain final : public ProcedureMain
{
protected:
    // The empty overrides keep the main game from starting, yet the running procedure still is a
    // ProcedureMain.
    void OnEnter(ProcedureOwner&) override {}
    void OnUpdate(ProcedureOwner&, float, float) override {}
    void OnLeave(ProcedureOwner&, bool) override {}
};

// Holds the procedure machine outside the main game until the test raises the flag, then switches
// to BareMain on its next update.
class StillLoading final : public framework::ProcedureBase
{
public:
    // Static because the procedure component owns the instance. It keeps its value between tests,
    // so it is reset before the machine starts.
    inline static bool s_Loaded = false;

protected:
    void OnUpdate(framework::Fsm<framework::ProcedureOwner>& owner, float, float) override
    {
        if (s_Loaded)
        {
            ChangeState<BareMain>(owner);
        }
    }
};

TEST_F(MobileSDKTest, BackgroundTimeOpensTheOfflineFormOnlyOnceTheMainGameRuns)
{
    LoadTable<DRParam>("Param");
    // The first number of the Offline_Time list is the threshold in minutes, read from the table
    // so that the test follows the data.
    const int minutes =
        DRParam::Get(*GameEntry::DataTable->GetDataTable<DRParam>(), "Offline_Time").IntList()[0];
    std::vector<std::unique_ptr<framework::ProcedureBase>> procedures;
    procedures.push_back(std::make_unique<StillLoading>());
    procedures.push_back(std::make_unique<BareMain>());
    StillLoading::s_Loaded = false;
    GameEntry::Procedure->Initialize<StillLoading>(std::move(procedures));
    GameEntry::Procedure->StartProcedure();
    SettingExtension::SetStepId(4);

    // These two reports straddle the threshold: if it were 10 minutes they would be 599 and 600
    // seconds. Only the second may count, which is why a single event is expected later.
    EXPECT_TRUE(m_Host->ReportBackground(minutes * 60 - 1));
    EXPECT_TRUE(m_Host->ReportBackground(minutes * 60));
    Frames(5);
    // Long enough time away is held back, not lost, while another procedure is running: no event
    // and no form yet.
    EXPECT_TRUE(AnalyticsLines().empty());
    EXPECT_FALSE(UIExtension::IsLoadingUIForm(*GameEntry::UI, UIFormId::OfflineForm));

    StillLoading::s_Loaded = true;
    ASSERT_TRUE(FramesUntil([this] { return !AnalyticsLines().empty(); }, 10));
    EXPECT_EQ(AnalyticsLines(),
              (std::vector<std::string>{R"({"event":"QZ_OfflineReward","properties":{"QZ_time":")" +
                                        std::to_string(minutes * 60) + R"("}})"}));
    // The form opens over several frames, so it may be still loading or already open when the
    // event is seen.
    EXPECT_TRUE(UIExtension::IsLoadingUIForm(*GameEntry::UI, UIFormId::OfflineForm) ||
                UIExtension::HasUIForm(*GameEntry::UI, UIFormId::OfflineForm));
}

TEST_F(MobileSDKTest, ScriptsAnswerThePendingVideoAndReportTimeAway)
{
    struct Case
    {
        const char* Script;
        bool Loads;
    };
    for (const Case& c : {Case{"video completed", true}, Case{"video failed", true},
                          Case{"video maybe", false}, Case{"video", false}, Case{"background 700", true},
                          Case{"background -1", false}, Case{"background soon", false}})
    {
        // A new runner for each case keeps one script's outcome from affecting the next. Bad
        // arguments are refused at load time, before any step runs.
        framework::ScriptRunner runner;
        RegisterScriptCommands(runner);
        std::string error;
        EXPECT_EQ(runner.Load(c.Script, error), c.Loads) << c.Script << ": " << error;
    }

    RecordingSource source;
    framework::ScriptRunner runner;
    RegisterScriptCommands(runner);
    std::string error;
    ASSERT_TRUE(runner.Load("video completed\nvideo failed\n", error)) << error;
    // The answer waits for the request.
    EXPECT_EQ(runner.Step(0.0f), framework::ScriptStatus::Running);
    m_SDK->ShowRewardVideo(source, AdType::FastRegister);
    // This step runs the first command, which answers the request just made with true. The second
    // command then has no request to answer.
    runner.Step(1.0f / 30.0f);
    EXPECT_EQ(source.Answers, (std::vector<std::pair<bool, AdType>>{{true, AdType::FastRegister}}));
    // Nobody asks again: the run stops, saying why.
    EXPECT_EQ(runner.Step(31.0f), framework::ScriptStatus::Failed);
    // One 31-second step is enough to exhaust the second command's wait, so the test need not run
    // real time.
    EXPECT_NE(runner.Error().find("no rewarded video"), std::string::npos) << runner.Error();
}

// Uses no fixture, so the world is empty and no object can match the name. The send returns false
// and logs one warning.
TEST(HostMessageTest, AMessageWithoutReceiverIsReportedNotLost)
{
    engine::World world;
    engine::World::SetCurrent(&world);
    testsupport::LogCapture log;
    EXPECT_FALSE(engine::HostActivity::SendMessage("Nobody", "BackgroundBonus", "10"));
    EXPECT_EQ(log.At(engine::LogLevel::Warning).size(), 1u);
    // The world is a local variable, so the global pointer must be cleared before it goes out of
    // scope.
    engine::World::SetCurrent(nullptr);
}

} // namespace
} // namespace Pavondel2
