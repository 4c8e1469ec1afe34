#include "engine/core/Random.h"
#include "engine/scene/Transform.h"
#include "engine/storage/PreferenceStore.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/entity/EntityComponent.h"
#include "game/club/business/BusinessMode.h"
#include "game/club/business/GameScene.h"
#include "game/club/business/GameSceneConfigs.h"
#include "game/club/robbers/Robber.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ArenaInfo.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/records/RobberInfo.h"
#include "game/data/rows/DRRobber.h"
#include "game/data/rows/DRRobberLayout.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "support/TestSupport.h"
#include "tests/game/support/StartUpFixture.h"

#include <gtest/gtest.h>
#include <set>

namespace Pavondel2
{
namespace
{

using clubtest::Frame;

// Club 1 with enough arenas for robbers, its small-game timer a second short of a wave.
class RobberWaveTest : public clubtest::StartUpTest
{
protected:
    void SetUp() override { clubtest::RegisterClubComponents(); }

    void Seed(int step, int arenas, const std::function<void(engine::PreferenceStore&)>& more = {})
    {
        std::vector<ArenaInfo> built;
        const ArenaType types[] = {ArenaType::Wooden, ArenaType::PlumPile, ArenaType::Stone,
                                   ArenaType::Sword};
        for (int i = 0; i < arenas; ++i)
        {
            built.push_back(ArenaInfo::Create(i, types[i]));
        }
        StartUpTest::Seed(1, step, built,
                          [more](engine::PreferenceStore& store)
                          {
                              store.SetFloat("SmallGameRefreshDuration_1", 899.0f);
                              if (more)
                              {
                                  more(store);
                              }
                          });
    }

    void EnterClub(uint32_t seed = 11u)
    {
        engine::Random::InitState(seed);
        m_App = clubtest::LaunchGame(m_Save.Path(), testsupport::SourceDir());
        ASSERT_TRUE(FramesUntil(clubtest::MainProcedureReached));
        ASSERT_NE(Mode(), nullptr);
        ASSERT_TRUE(FramesUntil([] { return Mode()->IsAllTraineesLoaded(); }));
    }

    static std::vector<Robber*> Shown()
    {
        std::vector<Robber*> out;
        for (Robber* robber : Scene()->Robbers())
        {
            if (!robber->IsDead())
            {
                out.push_back(robber);
            }
        }
        return out;
    }

    static int Spots() { return static_cast<int>(Scene()->Configs()->RobberPositions.size()); }

    // Taps the robber until it is beaten (or maxTaps taps).
    static void Beat(Robber& robber, int maxTaps = 200)
    {
        for (int i = 0; i < maxTaps && !robber.IsDead(); ++i)
        {
            Mode()->OnAttackRobber(robber);
        }
    }
};

TEST_F(RobberWaveTest, AWaveArrivesOnGameTimeWithTheLayoutsCountsOnDistinctSpots)
{
    Seed(Constant::Configs::GuideStep::End, 3);
    EnterClub();
    ASSERT_EQ(Mode()->GetRobberInfo(), nullptr);
    EXPECT_FALSE(Mode()->DebuffReduceRecruitSpeed().has_value());
    ASSERT_TRUE(FramesUntil([] { return Mode()->GetRobberInfo() != nullptr; }, 60));
    ASSERT_TRUE(FramesUntil([] { return Shown().size() == Mode()->GetRobberInfo()->Robbers.size(); }));

    const RobberInfo& wave = *Mode()->GetRobberInfo();
    const DRRobberLayout& layout = *Mode()->RobberLayout();
    int least = 0;
    int most = 0;
    for (const auto& entry : layout.Robber())
    {
        least += entry.Min;
        most += entry.Max;
    }
    EXPECT_GE(wave.Total, 1);
    EXPECT_LE(wave.Total, std::min(most, Spots()));
    EXPECT_EQ(wave.Total, static_cast<int>(wave.Robbers.size()));
    std::set<int> spots;
    for (const RobberDetail& robber : wave.Robbers)
    {
        EXPECT_TRUE(spots.insert(robber.Position).second) << "two robbers on spot " << robber.Position;
        EXPECT_LT(robber.Position, Spots());
        const DRRobber* row = GameEntry::DataTable->GetDataTable<DRRobber>()->GetDataRow(robber.RobberId);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(robber.Health, row->Hp());
    }
    EXPECT_EQ(Mode()->DebuffReduceRecruitSpeed(), layout.Debuff());
    EXPECT_EQ(Mode()->DebuffReduceReceptionRate(), layout.Debuff());
    EXPECT_EQ(Mode()->CurrentRobberDamage(), Mode()->RobberDamage().front());
    EXPECT_NE(SettingExtension::GetRobberInfo(1), nullptr);
    EXPECT_GE(SettingExtension::GetRobberTipTimer(1), 0.0f);
    (void)least;
}

TEST_F(RobberWaveTest, TooFewArenasNeverStartAWaveAndTheTimerStands)
{
    Seed(Constant::Configs::GuideStep::End, 2);
    EnterClub();
    Frames(90);
    EXPECT_EQ(Mode()->GetRobberInfo(), nullptr);
    EXPECT_FLOAT_EQ(SettingExtension::GetSmallGameRefreshSeconds(1), 899.0f);
}

TEST_F(RobberWaveTest, BeatingTheWaveRaisesTheBlowAndEndsWithTheKeysCleared)
{
    Seed(Constant::Configs::GuideStep::End, 4);
    EnterClub();
    ASSERT_TRUE(FramesUntil([] { return Mode()->GetRobberInfo() != nullptr; }, 60));
    ASSERT_TRUE(FramesUntil([] { return Shown().size() == Mode()->GetRobberInfo()->Robbers.size(); }));
    const std::vector<int> kills = Mode()->RobberLayout()->Kill();
    const std::vector<int> damage = Mode()->RobberDamage();

    int guard = 0;
    while (Mode()->GetRobberInfo() != nullptr && guard++ < 40)
    {
        std::vector<Robber*> robbers = Shown();
        ASSERT_FALSE(robbers.empty());
        const RobberInfo& wave = *Mode()->GetRobberInfo();
        const int beaten = wave.Total - static_cast<int>(wave.Robbers.size());
        // Summons can leave more robbers than the wave started with; the count never goes negative.
        int expected = damage[0];
        for (int threshold : kills)
        {
            if (std::max(0, beaten) >= threshold)
            {
                expected *= damage[1];
            }
        }
        EXPECT_EQ(Mode()->CurrentRobberDamage(), expected) << "beaten " << beaten;
        Beat(*robbers.front());
        if (Mode()->GetRobberInfo() != nullptr)
        {
            Frames(2);
        }
    }
    ASSERT_EQ(Mode()->GetRobberInfo(), nullptr);
    EXPECT_EQ(SettingExtension::GetRobberInfo(1), nullptr);
    EXPECT_FLOAT_EQ(SettingExtension::GetRobberTipTimer(1), -1.0f);
    EXPECT_FLOAT_EQ(SettingExtension::GetSmallGameRefreshSeconds(1), 0.0f);
    EXPECT_EQ(SettingExtension::GetRobberTipFlag(1), 0);
    // Four arenas and a finished tutorial bring the challenger next.
    EXPECT_EQ(SettingExtension::GetCurrentSmallGame(1), Constant::Configs::SmallGameKick);
    EXPECT_EQ(SettingExtension::Get1stSceneCompletedRobberTimes(), 1);
    EXPECT_FALSE(Mode()->DebuffReduceRecruitSpeed().has_value());
    EXPECT_FALSE(Mode()->DebuffReduceReceptionRate().has_value());
}

TEST_F(RobberWaveTest, ALastTapDealsOnlyTheHealthLeftAndATapAfterTheWaveDoesNothing)
{
    Seed(Constant::Configs::GuideStep::End, 3);
    EnterClub();
    ASSERT_TRUE(FramesUntil([] { return Mode()->GetRobberInfo() != nullptr; }, 60));
    ASSERT_TRUE(FramesUntil([] { return Shown().size() == Mode()->GetRobberInfo()->Robbers.size(); }));
    Robber* robber = Shown().front();
    RobberDetail* detail = Mode()->GetRobberInfo()->FindRobber(robber->Spot());
    ASSERT_NE(detail, nullptr);
    detail->Health = 1;
    Mode()->OnAttackRobber(*robber);
    EXPECT_TRUE(robber->IsDead());
    EXPECT_EQ(Mode()->GetRobberInfo()->FindRobber(robber->Spot()), nullptr);

    Robber* other = Shown().front();
    const int spot = other->Spot();
    Mode()->ResetSmallGameInfo(true);
    Mode()->OnAttackRobber(*other);
    EXPECT_EQ(Mode()->GetRobberInfo(), nullptr);
    EXPECT_EQ(SettingExtension::GetRobberInfo(1), nullptr);
    (void)spot;
}

TEST_F(RobberWaveTest, AJumpingRobberMovesToAFreeSpotOnceWhenItsHealthFallsBelowItsShare)
{
    Seed(Constant::Configs::GuideStep::End, 3);
    EnterClub();
    ASSERT_TRUE(FramesUntil([] { return Mode()->GetRobberInfo() != nullptr; }, 60));
    ASSERT_TRUE(FramesUntil([] { return Shown().size() == Mode()->GetRobberInfo()->Robbers.size(); }));
    // Club 1's one robber with a skill jumps (robber 2, Hp 8, below half its health).
    Robber* jumper = nullptr;
    for (Robber* robber : Shown())
    {
        if (robber->Row() != nullptr && robber->Row()->Skill() > 0)
        {
            jumper = robber;
        }
    }
    ASSERT_NE(jumper, nullptr);
    const int from = jumper->Spot();
    RobberDetail* detail = Mode()->GetRobberInfo()->FindRobber(from);
    detail->Health = jumper->Row()->Hp() / 2;
    Mode()->OnAttackRobber(*jumper);
    detail = Mode()->GetRobberInfo()->FindRobber(jumper->Spot());
    ASSERT_NE(detail, nullptr);
    EXPECT_NE(jumper->Spot(), from);
    EXPECT_EQ(detail->SkillTriggerTimes, detail->TouchTimes);
    std::set<int> spots;
    for (const RobberDetail& robber : Mode()->GetRobberInfo()->Robbers)
    {
        EXPECT_TRUE(spots.insert(robber.Position).second) << "two robbers on spot " << robber.Position;
    }
    // Saved as it is now, and it never jumps again.
    EXPECT_EQ(*SettingExtension::GetRobberInfo(1), *Mode()->GetRobberInfo());
    const int there = jumper->Spot();
    Mode()->OnAttackRobber(*jumper);
    EXPECT_EQ(jumper->Spot(), there);
}

TEST_F(RobberWaveTest, TheFindHintCountsOnceAFrameAndOffersTheButtonAtTheInterval)
{
    Seed(Constant::Configs::GuideStep::End, 3);
    EnterClub();
    ASSERT_TRUE(FramesUntil([] { return Mode()->GetRobberInfo() != nullptr; }, 60));
    const float start = SettingExtension::GetRobberTipTimer(1);
    // A second start keeps the one timer.
    Mode()->CreateRobberTipTask();
    Mode()->CreateRobberTipTask();
    Frames(30);
    const float counted = SettingExtension::GetRobberTipTimer(1) - start;
    EXPECT_NEAR(counted, 30 * Frame, 2 * Frame);

    SettingExtension::SetRobberTipTimer(1, static_cast<float>(Mode()->RobberTipInterval()) - 0.01f);
    Frames(2);
    EXPECT_FLOAT_EQ(SettingExtension::GetRobberTipTimer(1), static_cast<float>(Mode()->RobberTipInterval()));
    EXPECT_FALSE(Mode()->IsRobberTipRunning());
}

TEST_F(RobberWaveTest, ARestartDuringAWaveBringsTheRobbersBackWithTheirHealth)
{
    Seed(Constant::Configs::GuideStep::End, 3);
    EnterClub();
    ASSERT_TRUE(FramesUntil([] { return Mode()->GetRobberInfo() != nullptr; }, 60));
    ASSERT_TRUE(FramesUntil([] { return Shown().size() == Mode()->GetRobberInfo()->Robbers.size(); }));
    Mode()->OnAttackRobber(*Shown().front());
    const RobberInfo before = *Mode()->GetRobberInfo();
    clubtest::StopGame(m_App);

    EnterClub(5u);
    ASSERT_NE(Mode()->GetRobberInfo(), nullptr);
    EXPECT_EQ(*Mode()->GetRobberInfo(), before);
    ASSERT_TRUE(FramesUntil([&] { return Shown().size() == before.Robbers.size(); }));
    for (Robber* robber : Shown())
    {
        const RobberDetail* detail = before.FindRobber(robber->Spot());
        ASSERT_NE(detail, nullptr);
    }
    EXPECT_EQ(Mode()->DebuffReduceRecruitSpeed(), Mode()->RobberLayout()->Debuff());
}

} // namespace
} // namespace Pavondel2
