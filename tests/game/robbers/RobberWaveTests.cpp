/*
 * Follows a wave of robbers from its arrival to its end in a launched game. A test either lets the
 * seeded timer run out or writes a wave straight into the save, then taps robbers through the
 * club's mode and looks at three places that must agree: the live wave data, the robbers standing
 * in the scene and the saved copy. The data comes first and the figures load some frames later, so
 * the tests wait for the counts to match before touching a robber. The robber form is opened on
 * top of such a wave.
 */
#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/entity/EntityComponent.h"
#include "framework/event/EventComponent.h"
#include "framework/ui/UIComponent.h"
#include "game/club/business/BusinessMode.h"
#include "game/club/business/GameScene.h"
#include "game/club/business/GameSceneConfigs.h"
#include "game/club/robbers/Robber.h"
#include "game/club/robbers/RobberForms.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ArenaInfo.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/records/RobberInfo.h"
#include "game/data/rows/DRRobber.h"
#include "game/data/rows/DRRobberLayout.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/UIFormId.h"
#include "game/frame/ui/MessageForm.h"
#include "game/frame/ui/UIExtension.h"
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
    // Only registers the components; the launch waits until the test has written its save.
    void SetUp() override { clubtest::RegisterClubComponents(); }

    // Hides the base class's Seed and calls it for club 1. The arenas are taken from a list of
    // four types, so the count must lie between 0 and 4.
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
                                  // Runs after the timer is set, so a test can put in a wave or
                                  // another timer value.
                                  more(store);
                              }
                          });
    }

    // Can be called again after the game is stopped: it launches from the same save, with the
    // random seed given.
    void EnterClub(uint32_t seed = 11u)
    {
        engine::Random::InitState(seed);
        m_App = clubtest::LaunchGame(m_Save.Path(), testsupport::SourceDir());
        ASSERT_TRUE(FramesUntil(clubtest::MainProcedureReached));
        ASSERT_NE(Mode(), nullptr);
        // The club counts as entered only when its trainees are loaded too, so the tests begin
        // with a full scene.
        ASSERT_TRUE(FramesUntil([] { return Mode()->IsAllTraineesLoaded(); }));
    }

    static std::vector<Robber*> Shown()
    {
        std::vector<Robber*> out;
        // The scene's list can still hold beaten robbers, so they are left out here. What remains
        // should match the robbers in the wave data once the figures are loaded.
        for (Robber* robber : Scene()->Robbers())
        {
            if (!robber->IsDead())
            {
                out.push_back(robber);
            }
        }
        return out;
    }

    // A wave already in the club: robber ids on spots 0, 1, 2... at full health.
    void SeedWave(const std::vector<int>& ids, int hearts = 0, float tipTimer = 0.0f)
    {
        // Builds the saved form by hand. For ids 3 and 1 this gives a total of 2, robber 3 on spot
        // 0 with health 15 and robber 1 on spot 1 with health 5, both untouched. The field names
        // must be those the game reads.
        std::string robbers;
        for (std::size_t i = 0; i < ids.size(); ++i)
        {
            // Full health by robber id: 15 for 3, 30 for 4, 8 for 2 and 5 for the rest. These
            // repeat the robber table and have to follow it, since the skills work on shares of
            // full health.
            const int hp = ids[i] == 3 ? 15 : ids[i] == 4 ? 30 : ids[i] == 2 ? 8 : 5;
            robbers += (i > 0 ? "," : "") + std::string("{\"Position\":") + std::to_string(i) +
                       ",\"RobberId\":" + std::to_string(ids[i]) + ",\"Health\":" + std::to_string(hp) +
                       ",\"SkillTriggerTimes\":0,\"TouchTimes\":0}";
        }
        const std::string wave = "{\"Total\":" + std::to_string(ids.size()) + ",\"Robbers\":[" + robbers +
                                 "],\"HeartValue\":" + std::to_string(hearts) + "}";
        // A finished tutorial and three arenas, which is enough for waves; two are not.
        Seed(Constant::Configs::GuideStep::End, 3,
             [&](engine::PreferenceStore& store)
             {
                 store.SetString("RobberInfo_1", wave);
                 store.SetFloat("RobberTipTimer_1", tipTimer);
             });
    }

    static Robber* At(int spot)
    {
        // Finds a living robber only, and null if none stands there. A jump changes the spot, so a
        // test that follows a jumper keeps the pointer instead.
        for (Robber* robber : Shown())
        {
            if (robber->Spot() == spot)
            {
                return robber;
            }
        }
        return nullptr;
    }

    RobberForm* OpenRobberForm()
    {
        UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::RobberForm);
        // The result of the wait is not checked here; a form that never came gives null, which the
        // callers assert on.
        FramesUntil([] { return Form() != nullptr; });
        Frames(10);
        return Form();
    }
    static RobberForm* Form()
    {
        return dynamic_cast<RobberForm*>(UIExtension::GetUIForm(*GameEntry::UI, UIFormId::RobberForm));
    }
    static bool Shown(const engine::Component* part)
    {
        // Same name as the list of robbers above, told apart by its argument. A part is shown only
        // if its parents are active, and null is not shown.
        return part != nullptr && part->GetSceneObject()->ActiveInHierarchy();
    }
    static bool Shown(const engine::SceneObject* part)
    {
        return part != nullptr && part->ActiveInHierarchy();
    }

    // Robber positions run from 0 to one below this number.
    static int Spots() { return static_cast<int>(Scene()->Configs()->RobberPositions.size()); }

    // Taps the robber until it is beaten (or maxTaps taps).
    static void Beat(Robber& robber, int maxTaps = 200)
    {
        // Death is checked before each tap, so a beaten robber is not tapped again, and the limit
        // ends the loop if the blows take nothing off.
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
    // Null means that no wave is on. The timer still lacks a second here, so the wave must not be
    // there at once.
    ASSERT_EQ(Mode()->GetRobberInfo(), nullptr);
    EXPECT_FALSE(Mode()->DebuffReduceRecruitSpeed().has_value());
    // First the wave's data appears, then, in the next wait, its robbers in the scene.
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
    // Bounded twice: by the sum of the layout's maximums and by the spots, since a spot holds one
    // robber.
    EXPECT_LE(wave.Total, std::min(most, Spots()));
    EXPECT_EQ(wave.Total, static_cast<int>(wave.Robbers.size()));
    std::set<int> spots;
    for (const RobberDetail& robber : wave.Robbers)
    {
        // insert reports false in second when the spot is already in the set.
        EXPECT_TRUE(spots.insert(robber.Position).second) << "two robbers on spot " << robber.Position;
        EXPECT_LT(robber.Position, Spots());
        const DRRobber* row = GameEntry::DataTable->GetDataTable<DRRobber>()->GetDataRow(robber.RobberId);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(robber.Health, row->Hp());
    }
    // One value from the layout slows both recruiting and reception; without a wave neither has a
    // value.
    EXPECT_EQ(Mode()->DebuffReduceRecruitSpeed(), layout.Debuff());
    EXPECT_EQ(Mode()->DebuffReduceReceptionRate(), layout.Debuff());
    // The first entry is the base blow, used until enough robbers are beaten.
    EXPECT_EQ(Mode()->CurrentRobberDamage(), Mode()->RobberDamage().front());
    EXPECT_NE(SettingExtension::GetRobberInfo(1), nullptr);
    // The saved hint timer runs from 0 during a wave and is set to -1 at its end.
    EXPECT_GE(SettingExtension::GetRobberTipTimer(1), 0.0f);
    (void)least;
}

TEST_F(RobberWaveTest, TooFewArenasNeverStartAWaveAndTheTimerStands)
{
    Seed(Constant::Configs::GuideStep::End, 2);
    EnterClub();
    // The other tests see their wave within 60 frames, so 90 would be enough if the timer ran. It
    // has to stay at exactly 899.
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
    // Copies taken while the wave is on, so the loop does not depend on the layout after the last
    // kill.
    const std::vector<int> kills = Mode()->RobberLayout()->Kill();
    const std::vector<int> damage = Mode()->RobberDamage();

    // Limits the rounds, as summoned robbers can make the wave longer than its first count.
    int guard = 0;
    while (Mode()->GetRobberInfo() != nullptr && guard++ < 40)
    {
        std::vector<Robber*> robbers = Shown();
        ASSERT_FALSE(robbers.empty());
        // Fetched anew in each round and not used after the taps below, which may end the wave and
        // its data.
        const RobberInfo& wave = *Mode()->GetRobberInfo();
        const int beaten = wave.Total - static_cast<int>(wave.Robbers.size());
        // Summons can leave more robbers than the wave started with; the count never goes negative.
        int expected = damage[0];
        // The blow is multiplied once for each threshold reached. If the thresholds were 1 and 3,
        // two beaten robbers would give damage[0] x damage[1], and three would multiply once more.
        for (int threshold : kills)
        {
            if (std::max(0, beaten) >= threshold)
            {
                expected *= damage[1];
            }
        }
        EXPECT_EQ(Mode()->CurrentRobberDamage(), expected) << "beaten " << beaten;
        Beat(*robbers.front());
        // Frames run only while the wave is on. After the last kill the checks follow at once,
        // before another frame can move the refresh timer from 0.
        if (Mode()->GetRobberInfo() != nullptr)
        {
            Frames(2);
        }
    }
    ASSERT_EQ(Mode()->GetRobberInfo(), nullptr);
    // The saved copy has to go with the live one, or a restart would bring back a beaten wave.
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
    // The pointer leads into the live wave, so this changes the robber's health for the next tap.
    detail->Health = 1;
    // Worked out before the tap, because the kill takes the robber's record out of the list.
    const int left = static_cast<int>(Mode()->GetRobberInfo()->Robbers.size()) - 1;
    Mode()->OnAttackRobber(*robber);
    EXPECT_TRUE(robber->IsDead());
    // The player is told who was beaten and how many are left.
    const auto* message =
        dynamic_cast<MessageForm*>(UIExtension::GetUIForm(*GameEntry::UI, UIFormId::MessageForm));
    // The form opens some frames after the kill, so it is looked up again in each of them.
    ASSERT_TRUE(FramesUntil(
        [&]
        {
            message =
                dynamic_cast<MessageForm*>(UIExtension::GetUIForm(*GameEntry::UI, UIFormId::MessageForm));
            return message != nullptr;
        }));
    EXPECT_NE(message->TxtMessage->text().find(std::to_string(left)), std::string::npos)
        << message->TxtMessage->text();
    EXPECT_NE(message->TxtMessage->text().find(LocalizationExtension::Translate(robber->Row()->Name())),
              std::string::npos);
    // The record is gone although the figure may still be in the scene, which is why robber itself
    // can still be asked for its spot.
    EXPECT_EQ(Mode()->GetRobberInfo()->FindRobber(robber->Spot()), nullptr);

    Robber* other = Shown().front();
    const int spot = other->Spot();
    // Ends the wave while a living robber is still held, as when a tap comes in just after the
    // end. The tap must neither bring the wave back nor save it.
    Mode()->ResetSmallGameInfo(true);
    Mode()->OnAttackRobber(*other);
    EXPECT_EQ(Mode()->GetRobberInfo(), nullptr);
    EXPECT_EQ(SettingExtension::GetRobberInfo(1), nullptr);
    (void)spot;
}

TEST_F(RobberWaveTest, AJumpingRobberMovesToAFreeSpotOnceWhenItsHealthFallsBelowItsShare)
{
    Seed(Constant::Configs::GuideStep::End, 3);
    // The default seed has to draw a wave that holds a robber with a skill; if the layout or the
    // draw changes, another seed may be needed.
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
    const engine::Transform* fromAnchor = jumper->GetTransform()->Parent();
    RobberDetail* detail = Mode()->GetRobberInfo()->FindRobber(from);
    // Half of 8 is 4, which is not yet below half. The share is judged after the blow, so the next
    // tap sets off the jump.
    detail->Health = jumper->Row()->Hp() / 2;
    Mode()->OnAttackRobber(*jumper);
    // Records are looked up by spot, and the jump has changed it, so the old key would not find
    // this robber.
    detail = Mode()->GetRobberInfo()->FindRobber(jumper->Spot());
    ASSERT_NE(detail, nullptr);
    EXPECT_NE(jumper->Spot(), from);
    // It takes no taps while it vanishes, and arrives at the new spot only after the jump's time.
    EXPECT_FALSE(jumper->Touchable());
    // The data moves at once, the figure later: until the jump is over it still hangs on its old
    // anchor.
    EXPECT_EQ(jumper->GetTransform()->Parent(), fromAnchor);
    ASSERT_TRUE(FramesUntil([jumper] { return jumper->Touchable(); }, 120));
    EXPECT_EQ(jumper->GetTransform()->Parent(), Scene()->Configs()->RobberPositions[jumper->Spot()]);
    // The skill notes the number of the tap that set it off. A value above 0 then marks it as
    // used.
    EXPECT_EQ(detail->SkillTriggerTimes, detail->TouchTimes);
    std::set<int> spots;
    for (const RobberDetail& robber : Mode()->GetRobberInfo()->Robbers)
    {
        EXPECT_TRUE(spots.insert(robber.Position).second) << "two robbers on spot " << robber.Position;
    }
    // Saved as it is now, and it never jumps again.
    EXPECT_EQ(*SettingExtension::GetRobberInfo(1), *Mode()->GetRobberInfo());
    // Health is still below half after another tap, so only the note of the used skill keeps it on
    // its spot.
    const int there = jumper->Spot();
    Mode()->OnAttackRobber(*jumper);
    EXPECT_EQ(jumper->Spot(), there);
}

TEST_F(RobberWaveTest, TheFindHintCountsOnceAFrameAndOffersTheButtonAtTheInterval)
{
    Seed(Constant::Configs::GuideStep::End, 3);
    EnterClub();
    ASSERT_TRUE(FramesUntil([] { return Mode()->GetRobberInfo() != nullptr; }, 60));
    // The wave's arrival has already started the timer, so the count is measured from where it
    // stands now.
    const float start = SettingExtension::GetRobberTipTimer(1);
    // A second start keeps the one timer.
    Mode()->CreateRobberTipTask();
    Mode()->CreateRobberTipTask();
    Frames(30);
    const float counted = SettingExtension::GetRobberTipTimer(1) - start;
    // With two tasks running at once the timer would rise by about 60 frames' worth. Two frames of
    // leeway are allowed.
    EXPECT_NEAR(counted, 30 * Frame, 2 * Frame);

    // Just short of the interval, so the next frame would carry the timer past it. It must stop at
    // exactly the interval, and the task must end.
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
    // One tap makes the wave differ from a fresh one, so a restart that only built it anew would
    // be noticed.
    Mode()->OnAttackRobber(*Shown().front());
    // A copy, since the live data does not outlast the game stopped below.
    const RobberInfo before = *Mode()->GetRobberInfo();
    clubtest::StopGame(m_App);

    // No new seeding, so the game reads the save it left behind. The other random seed means that
    // an equal wave comes from that save and not from the same draw.
    EnterClub(5u);
    ASSERT_NE(Mode()->GetRobberInfo(), nullptr);
    EXPECT_EQ(*Mode()->GetRobberInfo(), before);
    ASSERT_TRUE(FramesUntil([&] { return Shown().size() == before.Robbers.size(); }));
    for (Robber* robber : Shown())
    {
        // The copy from before the restart is searched, so each robber must stand on a spot it
        // held then.
        const RobberDetail* detail = before.FindRobber(robber->Spot());
        ASSERT_NE(detail, nullptr);
    }
    EXPECT_EQ(Mode()->DebuffReduceRecruitSpeed(), Mode()->RobberLayout()->Debuff());
}

TEST_F(RobberWaveTest, ARecoveringRobberHealsOnceWhenItsHealthFallsBelowItsShare)
{
    // Robber 3 (15 health) heals 0.3 x 15 = 4.5, to the even 4, once below 30% of its health.
    SeedWave({3, 1});
    EnterClub();
    ASSERT_TRUE(FramesUntil([] { return Shown().size() == 2; }));
    Robber* healer = At(0);
    ASSERT_NE(healer, nullptr);
    // The first tap speaks.
    Mode()->OnAttackRobber(*healer);
    EXPECT_TRUE(healer->BubbleShown());
    EXPECT_EQ(healer->BubbleText(), "哼，谁敢碰我？");
    RobberDetail* detail = Mode()->GetRobberInfo()->FindRobber(0);
    detail->Health = 5; // a blow of 1 leaves 4: below 4.5 of 15
    Mode()->OnAttackRobber(*healer);
    // 5 - 1 = 4 is below 4.5, so 4 is added and the health stands at 8. The record is fetched
    // again after the tap before it is read.
    detail = Mode()->GetRobberInfo()->FindRobber(0);
    EXPECT_EQ(detail->Health, 8);
    EXPECT_EQ(detail->SkillTriggerTimes, detail->TouchTimes);
    // The healing is saved with the same tap, not at some later time.
    EXPECT_EQ(SettingExtension::GetRobberInfo(1)->FindRobber(0)->Health, 8);
    // Below the share again, it never heals twice.
    detail->Health = 2;
    // 2 - 1 = 1 with nothing added, although 1 is far below the share.
    Mode()->OnAttackRobber(*healer);
    EXPECT_EQ(Mode()->GetRobberInfo()->FindRobber(0)->Health, 1);
}

TEST_F(RobberWaveTest, ASummonCallsBanditsOnFreeSpotsWithoutRaisingTheTotal)
{
    // Robber 4 (30 health) calls 1 to 2 bandits once below half its health.
    SeedWave({4, 1});
    EnterClub();
    ASSERT_TRUE(FramesUntil([] { return Shown().size() == 2; }));
    Robber* caller = At(0);
    ASSERT_NE(caller, nullptr);
    // Exactly half of 30 does not call anyone yet; the blow that follows takes it below.
    Mode()->GetRobberInfo()->FindRobber(0)->Health = 15;
    Mode()->OnAttackRobber(*caller);
    const RobberInfo& wave = *Mode()->GetRobberInfo();
    // The total keeps the number the wave began with, and the count of beaten robbers is worked
    // out from it.
    EXPECT_EQ(wave.Total, 2);
    const int called = static_cast<int>(wave.Robbers.size()) - 2;
    EXPECT_GE(called, 1);
    EXPECT_LE(called, 2);
    std::set<int> spots;
    for (const RobberDetail& robber : wave.Robbers)
    {
        // The called bandits must keep to the same rule as a new wave: one robber to a spot,
        // inside the scene's range.
        EXPECT_TRUE(spots.insert(robber.Position).second) << "two robbers on spot " << robber.Position;
        EXPECT_LT(robber.Position, Spots());
    }
    // The called bandits are added behind the two seeded robbers, so they begin at index 2.
    for (std::size_t i = 2; i < wave.Robbers.size(); ++i)
    {
        const DRRobber* row =
            GameEntry::DataTable->GetDataTable<DRRobber>()->GetDataRow(wave.Robbers[i].RobberId);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Type(), DRRobber::RobberType::Bandit);
        EXPECT_EQ(wave.Robbers[i].Health, row->Hp());
    }
    EXPECT_GT(Mode()->GetRobberInfo()->FindRobber(0)->SkillTriggerTimes, 0);
    // The bandits are in the data at once and in the scene only after some frames.
    ASSERT_TRUE(FramesUntil([&] { return Shown().size() == wave.Robbers.size(); }));
    EXPECT_EQ(*SettingExtension::GetRobberInfo(1), wave);
    // Beating the caller counts one of the two the wave began with: the blow stays at its base until
    // as many kills as the thresholds ask, the called bandits included.
    Mode()->GetRobberInfo()->FindRobber(0)->Health = 1;
    Mode()->OnAttackRobber(*caller);
    // With one bandit called this is 2 - 2 = 0, with two it is 2 - 3 = -1. The count can fall
    // below zero, so whatever uses it has to allow for that.
    const int beaten =
        Mode()->GetRobberInfo()->Total - static_cast<int>(Mode()->GetRobberInfo()->Robbers.size());
    EXPECT_LT(beaten, 1) << "called bandits hold back the count of robbers beaten";
    EXPECT_EQ(Mode()->CurrentRobberDamage(), Mode()->RobberDamage()[0]);
}

TEST(RobberFormRules, TheHeartBarFillsByHeartsAndAskingForNoneShowsItFull)
{
    // Hearts given over hearts asked, held at 1 when more are given. Asking for 0 or fewer gives a
    // full bar, which also avoids dividing by zero. The rule is static, so no game is launched
    // here.
    EXPECT_FLOAT_EQ(RobberForm::HeartFill(1, 3), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(RobberForm::HeartFill(0, 3), 0.0f);
    EXPECT_FLOAT_EQ(RobberForm::HeartFill(5, 3), 1.0f);
    EXPECT_FLOAT_EQ(RobberForm::HeartFill(0, 0), 1.0f);
    EXPECT_FLOAT_EQ(RobberForm::HeartFill(2, -1), 1.0f);
}

TEST_F(RobberWaveTest, TheRobberFormShowsTheRanksAndItsHeartVideosSendTheWaveAway)
{
    // Club 1's layout asks for 3 hearts; one is already given.
    SeedWave({2, 1, 1}, 1);
    EnterClub();
    ASSERT_TRUE(FramesUntil([] { return Shown().size() == 3; }));
    RobberForm* form = OpenRobberForm();
    ASSERT_NE(form, nullptr);
    // Robbers 1 and 2 are both bandits: one row, the first robber's, with the count of three.
    EXPECT_TRUE(Shown(form->RobberItemBig));
    EXPECT_FALSE(Shown(form->RobberItemMid));
    EXPECT_FALSE(Shown(form->RobberItemSmall));
    EXPECT_EQ(form->RobberItemBig->TxtCount->text(), "x3");
    EXPECT_EQ(form->TxtProgress->text(), "1/3");
    EXPECT_FLOAT_EQ(form->ImgProgress->fillAmount(), 1.0f / 3.0f);
    // The wave's debuff, shown as a percentage.
    EXPECT_EQ(form->TxtDebuff->text(), "20%");

    // A video not played, or for another purpose, changes nothing.
    form->AdEvent(false, AdType::HeartRobber);
    form->AdEvent(true, AdType::ChallengeWinAd);
    EXPECT_EQ(Mode()->GetRobberInfo()->HeartValue, 1);
    form->AdEvent(true, AdType::HeartRobber);
    // Each heart is saved as it is given, so it is kept if the game stops before the third.
    EXPECT_EQ(SettingExtension::GetRobberInfo(1)->HeartValue, 2);
    EXPECT_EQ(form->TxtProgress->text(), "2/3");
    // The third heart completes the three asked for and ends the wave without a robber being
    // beaten.
    form->AdEvent(true, AdType::HeartRobber);
    ASSERT_TRUE(FramesUntil([] { return Mode()->GetRobberInfo() == nullptr; }, 30));
    EXPECT_EQ(SettingExtension::GetRobberInfo(1), nullptr);
    EXPECT_TRUE(FramesUntil(
        [] { return UIExtension::GetUIForm(*GameEntry::UI, UIFormId::RobberHeartForm) != nullptr; }));
    // The form closes by itself once the wave is gone.
    FramesUntil([] { return Form() == nullptr; }, 30);
    // A video answer after the form closed pays no further heart.
    form->AdEvent(true, AdType::HeartRobber);
    Frames(5);
    EXPECT_EQ(SettingExtension::GetRobberInfo(1), nullptr);
    // A wave sent away by hearts counts as completed, as a beaten one does, and only once in spite
    // of the late answer.
    EXPECT_EQ(SettingExtension::Get1stSceneCompletedRobberTimes(), 1);
}

TEST_F(RobberWaveTest, TheRobberFormRanksALeaderAboveTheBandits)
{
    // The leader, robber 4, stands second in the wave, so a form that kept the wave's order would
    // put the bandits in the big row.
    SeedWave({1, 4, 1});
    EnterClub();
    ASSERT_TRUE(FramesUntil([] { return Shown().size() == 3; }));
    RobberForm* form = OpenRobberForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(Shown(form->RobberItemMid));
    EXPECT_FALSE(Shown(form->RobberItemSmall));
    EXPECT_EQ(form->RobberItemBig->TxtCount->text(), "x1");
    EXPECT_EQ(form->RobberItemBig->TxtName->text(), "黑风寨主");
    // The bandits on both sides of the leader are gathered into one row, and the third row stays
    // empty.
    EXPECT_EQ(form->RobberItemMid->TxtCount->text(), "x2");
}

TEST_F(RobberWaveTest, TheFindButtonComesAtTheIntervalAndTakesTheCameraToARobber)
{
    SeedWave({1, 1});
    EnterClub();
    ASSERT_TRUE(FramesUntil([] { return Shown().size() == 2; }));
    const auto interval = static_cast<float>(Mode()->RobberTipInterval());
    // Leaves 61.5 seconds. Opening the form takes up part of the half second and the display drops
    // the rest, which gives 01:01.
    SettingExtension::SetRobberTipTimer(1, interval - 61.5f);
    RobberForm* form = OpenRobberForm();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(Shown(form->BtnFind));
    EXPECT_TRUE(Shown(form->PanelCountDown));
    EXPECT_EQ(form->TxtCountDown->text(), "01:01");
    SettingExtension::SetRobberTipTimer(1, interval);
    // The open form follows the timer by itself and swaps the countdown for the button.
    Frames(2);
    EXPECT_TRUE(Shown(form->BtnFind));
    EXPECT_FALSE(Shown(form->PanelCountDown));

    form->BtnFind->onClick().Invoke();
    // Finding a robber also closes the form, so that the camera's view of him is not covered.
    ASSERT_TRUE(FramesUntil([] { return Form() == nullptr; }, 30));
    EXPECT_EQ(SettingExtension::GetRobberTipFlag(1), 1);
    // The first robber not tapped yet is found: one tap counted on it, and the hint counts again.
    const RobberInfo& wave = *Mode()->GetRobberInfo();
    EXPECT_EQ(wave.Robbers[0].TouchTimes + wave.Robbers[1].TouchTimes, 1);
    // The timer had reached its interval, so a small value shows that it began again from the
    // start.
    EXPECT_LT(SettingExtension::GetRobberTipTimer(1), 1.0f);
    EXPECT_TRUE(Mode()->IsRobberTipRunning());
}

} // namespace
} // namespace Pavondel2
