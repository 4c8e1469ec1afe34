/*
 * Drives a business mode frame by frame to check when a reception desk goes to rest, how long the
 * rest lasts and what taps do to it. The fixture builds the services, a Param table and a club
 * with a chosen number of desks, and Enter hands the club to the mode. From then on a test moves
 * time through CheckReceptionAvailable and passes clicks to the handler itself. One timer serves
 * both phases: it counts towards the next rest while no desk is stopped, and through the rest
 * while one is.
 */
#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "engine/storage/PreferenceStore.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/core/ReferencePool.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/event/EventComponent.h"
#include "framework/setting/SettingComponent.h"
#include "game/club/business/BusinessMode.h"
#include "game/club/people/ReceptionClickEventArgs.h"
#include "game/club/people/RegisteredTrainer.h"
#include "game/data/SettingExtension.h"
#include "game/data/SettingHelper.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRParam.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/Launcher.h"
#include "support/TestSupport.h"
#include "tests/game/support/ServiceFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>

namespace Pavondel2
{
namespace
{
using framework::FrameworkEntry;

// Goes into the Param table as text: the wait before a rest is drawn between the two minute
// values, a rest lasts restSeconds, and that many taps use it up.
struct RestTuning
{
    int minMinutes;
    int maxMinutes;
    int restSeconds;
    int taps;
};

// A business mode with no club scene and no forms, entered on a club of `desks` desks, tuned by a Param
// table.
class ReceptionRestTest : public ::testing::Test
{
protected:
    void SetUp() override { engine::World::SetCurrent(&m_World); }

    // Order matters: the mode leaves while the event and setting services still exist. One test
    // also calls this by hand between its cases, so it has to leave a state from which SetUp and
    // Enter can start again.
    void TearDown() override
    {
        // Null when a test has dropped the mode itself or has not entered yet.
        if (m_Mode != nullptr)
        {
            m_Mode->OnLeave(true);
        }
        m_Mode.reset();
        FrameworkEntry::Shutdown();
        framework::ReferencePool::ClearAll();
        GameController::DestroyInstance();
        GameEntry::Clear();
        // The static pointer does not own the component, so it is cleared before m_Setting frees
        // it.
        GameEntry::Setting = nullptr;
        m_Setting.reset();
        m_World.Clear();
        engine::World::SetCurrent(nullptr);
    }

    void Enter(int desks, const RestTuning& tuning = {3, 6, 60, 10})
    {
        GameEntry::Event = FrameworkEntry::Register(std::make_unique<framework::EventComponent>());
        GameEntry::DataTable = FrameworkEntry::Register(std::make_unique<framework::DataTableComponent>());
        ASSERT_TRUE(clubtest::RegisterEntityService());
        clubtest::RegisterUIService();
        GameEntry::MoveCamera = Launcher::AddSceneCamera(m_World);
        // The rows are tab-separated with an empty first column. With the default tuning, row 10
        // carries the value 3,6.
        const std::string params = "\t10\tCounter_RelaxTime\t" + std::to_string(tuning.minMinutes) + "," +
                                   std::to_string(tuning.maxMinutes) + "\n\t11\tCounter_RelaxCloseTime\t" +
                                   std::to_string(tuning.restSeconds) + "\n\t12\tRelax_Click\t" +
                                   std::to_string(tuning.taps) + "\n";
        ASSERT_TRUE(
            GameEntry::DataTable->ParseData(GameEntry::DataTable->CreateDataTable<DRParam>(), params));
        m_Store = std::make_shared<engine::PreferenceStore>(m_Folder.Path() / "save");
        m_Setting = std::make_unique<framework::SettingComponent>();
        m_Setting->SetHelper(std::make_unique<SettingHelper>(m_Store));
        GameEntry::Setting = m_Setting.get();

        // A fresh record each time, so desks do not pile up when a test enters repeatedly. The
        // loop starts at 1 because the new club already has desk 0; for 3 desks it adds 1 and 2.
        m_Club = ClubInfo::Create(1);
        for (int d = 1; d < desks; ++d)
        {
            m_Club.Receptions.push_back(ReceptionInfo::Create(d));
        }
        m_Mode = std::make_unique<BusinessMode>();
        // The mode gets a pointer to m_Club, so the record has to outlive it.
        m_Mode->OnEnter(&m_Club);
    }

    // Runs the rest check for that many seconds in frames of 1/30 s.
    void Run(float seconds)
    {
        // Adding 0.5 rounds to the nearest frame: 0.2 s gives 6 frames and 119.9 s gives 3597.
        const int frames = static_cast<int>(seconds * 30.0f + 0.5f);
        for (int i = 0; i < frames; ++i)
        {
            m_Mode->CheckReceptionAvailable(1.0f / 30.0f);
        }
    }

    // Runs until a desk rests, at most `seconds`.
    bool RunUntilRest(float seconds)
    {
        // Stops on the first frame with a resting desk, so a test can time the rest from its
        // start.
        for (int i = 0; i < static_cast<int>(seconds * 30.0f) && m_Mode->StoppedReceptionIndex() < 0; ++i)
        {
            m_Mode->CheckReceptionAvailable(1.0f / 30.0f);
        }
        return m_Mode->StoppedReceptionIndex() >= 0;
    }

    // Calls the handler without the event service, so the tap counts at once and the arguments
    // have to be given back to the pool here.
    void Tap(const void* sender, int times = 1)
    {
        ReceptionClickEventArgs* e = ReceptionClickEventArgs::Fill(times);
        m_Mode->OnReceptionClicked(sender, *e);
        framework::ReferencePool::Release(e);
    }

    testsupport::TempFolder m_Folder;
    // The fixtures leave most tables out; their complaints are expected.
    testsupport::LogCapture m_Log;
    engine::World m_World;
    std::shared_ptr<engine::PreferenceStore> m_Store;
    std::unique_ptr<framework::SettingComponent> m_Setting;
    ClubInfo m_Club;
    std::unique_ptr<BusinessMode> m_Mode;
    RegisteredTrainer m_Clerk;
};

TEST_F(ReceptionRestTest, AClubWithOneDeskNeverRests)
{
    // With an interval of 0 there is no wait that could explain the missing rest, and the timer
    // staying at 0 shows that the countdown does not even run.
    Enter(1, {0, 0, 60, 10});
    Run(600.0f);
    EXPECT_EQ(m_Mode->StoppedReceptionIndex(), -1);
    EXPECT_FLOAT_EQ(m_Mode->ReceptionCheckTimer(), 0.0f);
}

TEST_F(ReceptionRestTest, TheIntervalIsDrawnInWholeMinutesBothEndsIncluded)
{
    Enter(3, {1, 3, 60, 10});
    std::set<int> intervals{m_Mode->ReceptionCheckInterval()};
    std::set<int> desks;
    // If the three intervals are equally likely, the chance that 60 draws miss one of them is
    // about 3 * (2/3)^60, less than one in ten billion.
    for (int rest = 0; rest < 60; ++rest)
    {
        // One second more than the longest interval, 3 minutes.
        ASSERT_TRUE(RunUntilRest(181.0f));
        desks.insert(m_Mode->StoppedReceptionIndex());
        intervals.insert(m_Mode->ReceptionCheckInterval());
        // The extra frame makes up for rounding in the sum of the 1/30 s steps.
        Run(60.0f + 1.0f / 30.0f);
        ASSERT_EQ(m_Mode->StoppedReceptionIndex(), -1) << "the rest ends by itself";
    }
    EXPECT_EQ(intervals, (std::set<int>{60, 120, 180}));
    EXPECT_EQ(desks, (std::set<int>{0, 1, 2}));
}

TEST_F(ReceptionRestTest, TheFirstRestComesAfterTheIntervalAndLastsTheRestDuration)
{
    Enter(2, {2, 2, 30, 10});
    // The interval ends at 120 s. Stopping 0.1 s before it and then 0.1 s after it leaves three
    // frames of slack on each side for rounding.
    Run(119.9f);
    EXPECT_EQ(m_Mode->StoppedReceptionIndex(), -1);
    Run(0.2f);
    ASSERT_GE(m_Mode->StoppedReceptionIndex(), 0);
    // The rest is already about 0.1 s old, so this reaches 29.9 s of its 30 and the next run 30.1
    // s.
    Run(29.8f);
    EXPECT_GE(m_Mode->StoppedReceptionIndex(), 0);
    Run(0.2f);
    EXPECT_EQ(m_Mode->StoppedReceptionIndex(), -1);
    EXPECT_LT(m_Mode->ReceptionCheckTimer(), 0.1f) << "the countdown to the next rest starts at the end";
}

TEST_F(ReceptionRestTest, TapsOnTheClerkShortenTheRest)
{
    struct Case
    {
        int restSeconds;
        int taps;
        int tapsGiven;
        float expectedTimer;
        bool ends;
    };
    const Case cases[] = {
        {60, 10, 3, 18.0f, false}, // each tap 6 s: progress 1 - 18 / 60 = 0.7
        {60, 10, 10, 60.0f, true}, {60, 4, 4, 60.0f, true},
        {45, 3, 1, 15.0f, false},  {60, 0, 1, 60.0f, true}, // no tap count in the table: one tap ends it
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.restSeconds) + " s, " + std::to_string(c.taps) + " taps");
        // The test framework runs SetUp and TearDown once per test, so each case renews the
        // fixture by hand to get its own tuning.
        TearDown();
        SetUp();
        Enter(2, {0, 0, c.restSeconds, c.taps});
        m_Mode->StopReception(1);
        for (int i = 0; i < c.tapsGiven; ++i)
        {
            Tap(&m_Clerk);
        }
        EXPECT_FLOAT_EQ(m_Mode->ReceptionCheckTimer(), c.expectedTimer);
        // A step of 0 adds no time. Taps only push the timer, which still reads 60 after the last
        // one; it is this check that ends the rest.
        m_Mode->CheckReceptionAvailable(0.0f);
        EXPECT_EQ(m_Mode->StoppedReceptionIndex() == -1, c.ends);
    }
}

TEST_F(ReceptionRestTest, OnlyAClerkDuringARestCountsAndTheGuideCountGrowsOncePerRest)
{
    Enter(2, {5, 5, 60, 10});
    Tap(&m_Clerk);
    EXPECT_EQ(SettingExtension::GetStoppedReceptionGuideTimes(), 0) << "no desk rests";

    m_Mode->StopReception(0);
    Entity visitor;
    Tap(&visitor);
    Tap(nullptr);
    EXPECT_FLOAT_EQ(m_Mode->ReceptionCheckTimer(), 0.0f);
    EXPECT_FALSE(m_Mode->StoppedReceptionClicked());

    Tap(&m_Clerk);
    // One tap and then two make three, each worth 60 / 10 = 6 s, hence 18 s. The guide count stays
    // at 1 because just the first counted tap of a rest raises it.
    Tap(&m_Clerk, 2);
    EXPECT_TRUE(m_Mode->StoppedReceptionClicked());
    EXPECT_FLOAT_EQ(m_Mode->ReceptionCheckTimer(), 18.0f);
    EXPECT_EQ(SettingExtension::GetStoppedReceptionGuideTimes(), 1);

    // Ends the rest, so that the next one is new and its first tap raises the guide count again.
    m_Mode->StopReception(-1);
    m_Mode->StopReception(1);
    Tap(&m_Clerk);
    EXPECT_EQ(SettingExtension::GetStoppedReceptionGuideTimes(), 2);
}

TEST_F(ReceptionRestTest, FastReceptionEndsARestAndFreezesTheCountdown)
{
    Enter(2, {1, 1, 60, 10});
    Run(30.0f);
    const float counted = m_Mode->ReceptionCheckTimer();
    GameController::Instance().InFastRegister = true;
    Run(600.0f);
    EXPECT_EQ(m_Mode->StoppedReceptionIndex(), -1);
    EXPECT_FLOAT_EQ(m_Mode->ReceptionCheckTimer(), counted);

    GameController::Instance().InFastRegister = false;
    // About 30 s of the 60 were counted before the freeze, so 31 s are enough only if the
    // countdown goes on from there.
    ASSERT_TRUE(RunUntilRest(31.0f));
    Run(10.0f);
    GameController::Instance().InFastRegister = true;
    m_Mode->CheckReceptionAvailable(1.0f / 30.0f);
    EXPECT_EQ(m_Mode->StoppedReceptionIndex(), -1);
    EXPECT_FLOAT_EQ(m_Mode->ReceptionCheckTimer(), 0.0f);
}

TEST_F(ReceptionRestTest, AnOldModeNoLongerHearsTaps)
{
    Enter(2, {5, 5, 60, 10});
    m_Mode->StopReception(0);
    m_Mode->OnLeave(false);
    // Goes through the event service, unlike Tap, so it reaches just the handlers still
    // subscribed. A mode still listening would move its timer to 6 s.
    GameEntry::Event->FireNow(&m_Clerk, ReceptionClickEventArgs::Fill(1));
    EXPECT_FLOAT_EQ(m_Mode->ReceptionCheckTimer(), 0.0f);
    // Dropped here so that TearDown does not make it leave a second time.
    m_Mode.reset();
}

} // namespace
} // namespace Pavondel2
