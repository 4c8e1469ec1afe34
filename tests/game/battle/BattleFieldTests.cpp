/*
 * Runs a BattleField entity on real game services and drives it the way the screen would, through
 * events alone. A test fires BattleArgs with a null sender as its commands; what the field raises
 * itself carries a sender and is recorded with the test clock's time. After a few frames the test
 * compares the recorded sequence with the line-up the field exposes. Recording starts before the
 * field is shown, so each test first takes out what the opening raised. A second, smaller fixture
 * reads the shipped battle and chapter tables to check the title totals for a saved current
 * battle.
 */
#include "engine/animation/Animation.h"
#include "engine/core/Time.h"
#include "engine/render/RenderComponents.h"
#include "framework/entity/EntityComponent.h"
#include "framework/event/EventComponent.h"
#include "framework/localization/LocalizationComponent.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleTutor.h"
#include "game/battle/GradeForms.h"
#include "game/club/people/PeopleComponents.h"
#include "game/data/SettingExtension.h"
#include "game/data/rows/DRBattle.h"
#include "game/data/rows/DRBattleChap.h"
#include "game/data/rows/DREntity.h"
#include "game/data/rows/DRLogic.h"
#include "game/data/rows/DRParam.h"
#include "game/data/rows/DRRole.h"
#include "game/data/rows/DRTutor.h"
#include "game/frame/Constant.h"
#include "game/frame/GameEntry.h"
#include "game/frame/entity/EntityExtension.h"
#include "tests/game/support/ServiceFixture.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace Pavondel2
{
namespace
{

using clubtest::Frame;

// The shipped field, badge and bubble templates over small tables: three Power tutors of values 5, 6
// and 7 and one battle of one round of three against three Skill pieces of value 6.
class BattleFieldTest : public clubtest::ServiceWorldTest
{
protected:
    // The order matters: component types are registered before templates that name them are
    // loaded, and the tables, templates and tutor levels are in place before the field is shown. A
    // failed ASSERT here is fatal, so GoogleTest skips the test body and the tests may use m_Field
    // without checking it.
    void SetUp() override
    {
        ServiceWorldTest::SetUp();
        engine::RegisterRenderComponents();
        engine::RegisterAnimationComponents();
        RegisterPeopleComponents();
        ASSERT_TRUE(StartServices());
        // The audience bubbles say their lines in the game's language.
        GameEntry::Localization =
            framework::FrameworkEntry::Register(std::make_unique<framework::LocalizationComponent>());
        ASSERT_TRUE(clubtest::ParseTable<DREntity>("\t27\tBattleField\n"));
        ASSERT_TRUE(
            clubtest::ParseTable<DRParam>("\t1\tBattle_Rule1\t1\t\n\t2\tBattle_Rule2\t2\t\n"
                                          "\t3\tBattle_Rule3\t3\t\n\t4\tBattle_AudienceDelay\t0.5,1.5\t\n"));
        ASSERT_TRUE(clubtest::ParseTable<DRLogic>(clubtest::ShippedTableText("Logic")));
        ASSERT_TRUE(
            clubtest::ParseTable<DRTutor>("\t100\t1\t1\t0\t0\t5\t0\t0\t\n\t101\t1\t1\t1\t0\t5\t0\t0\t\n"
                                          "\t200\t2\t1\t0\t0\t6\t0\t0\t\n\t201\t2\t1\t1\t0\t6\t0\t0\t\n"
                                          "\t300\t3\t1\t0\t0\t7\t0\t0\t\n\t301\t3\t1\t1\t0\t7\t0\t0\t\n"));
        ASSERT_TRUE(clubtest::ParseTable<DRRole>("\t11\t4\t2\t1\tPiece\t\t0\t\t\t\t\t\t\n"
                                                 "\t12\t4\t2\t2\tPiece\t\t0\t\t\t\t\t\t\n"
                                                 "\t13\t4\t2\t3\tPiece\t\t0\t\t\t\t\t\t\n"
                                                 "\t41\t9\t2\t0\tPiece\t\t0\t\t\t\t\t\t\n"));
        ASSERT_TRUE(clubtest::ParseTable<DRBattle>("\t1\t1\t1\t1\t3\t3,6;3,6;3,6\t10\t1\t0,1,0\n"));
        ASSERT_TRUE(
            clubtest::ParseTable<DRBattleChap>("\t1\t1\t5\tIcon_Grade_1\t1\t0.05\tBattleField_1\tBattle_"
                                               "Unlock_1\tBattle_Chap_1\tBattle_Level_1\n"));
        for (const char* path : {"Entities/BattleField", "Entities/Attribute", "Entities/BubbleAudience"})
        {
            CopyShipped(std::string("Assets/Game/") + path + ".json");
        }
        // The pieces get a minimal template with just a Body child, in place of shipped art.
        m_Folder.Write("Assets/Game/Entities/Piece.json",
                       R"({"name": "Piece", "children": [{"name": "Body"}]})");
        for (int tutor : {1, 2, 3})
        {
            SettingExtension::SetTutorLevel(tutor, 1);
        }
        // Subscribed before ShowBattleField, because the field raises ShowMaskButton while it
        // opens and the first test expects to find it.
        GameEntry::Event->Subscribe(BattleArgs::EventId(), this,
                                    [this](const void* sender, const framework::GameEventArgs& e)
                                    {
                                        // Only what the field says; the test speaks for the screen.
                                        if (sender == nullptr)
                                        {
                                            // Fire() sends with a null sender, so the test's own
                                            // commands are dropped here and m_Events holds only
                                            // the answers.
                                            return;
                                        }
                                        // The cast holds because this handler is subscribed to
                                        // BattleArgs' id alone.
                                        m_Events.push_back(static_cast<const BattleArgs&>(e).EventType);
                                        m_Times.push_back(m_Clock);
                                    });
        const auto* battles = GameEntry::DataTable->GetDataTable<DRBattle>();
        const auto* chaps = GameEntry::DataTable->GetDataTable<DRBattleChap>();
        auto data = std::make_shared<BattleFieldData>(EntityExtension::GenerateSerialId(),
                                                      Constant::Entity::BattleField, battles->GetDataRow(1),
                                                      chaps->GetDataRow(1));
        // The id is kept because the entity is looked up by it once showing has finished.
        m_FieldId = data->Id();
        EntityExtension::ShowBattleField(*GameEntry::Entity, data);
        // Showing takes some frames, so the entity is fetched only after a second of game time;
        // the checks below confirm that it arrived and is ready.
        Run(1.0f);
        m_Field = dynamic_cast<BattleField*>(GameEntry::Entity->GetEntity(m_FieldId));
        ASSERT_NE(m_Field, nullptr);
        ASSERT_TRUE(m_Field->IsReady());
    }

    void TearDown() override
    {
        // The handler captures this, so it is removed before the base class takes the services
        // down and the fixture goes away.
        GameEntry::Event->Unsubscribe(BattleArgs::EventId(), this);
        ServiceWorldTest::TearDown();
    }

    // Advances whole frames until the given time is covered; zero runs none. The clock moves after
    // each step, so an event recorded during a step carries the time at which that step began.
    void Run(float seconds)
    {
        for (float t = 0.0f; t < seconds; t += Frame)
        {
            Step();
            m_Clock += Frame;
        }
    }

    // The event is queued, not handled on the spot. The two frames leave time for the field to
    // receive it and for its answer to reach the recorder.
    void Fire(BattleArgsType type)
    {
        GameEntry::Event->Fire(nullptr, BattleArgs::Fill(type));
        Run(2 * Frame);
    }

    // Hands over the recorded events and empties both lists, so they stay the same length. A test
    // that needs the times has to copy m_Times first.
    std::vector<BattleArgsType> Take()
    {
        std::vector<BattleArgsType> events;
        events.swap(m_Events);
        m_Times.clear();
        return events;
    }

    int m_FieldId = 0;
    BattleField* m_Field = nullptr;
    std::vector<BattleArgsType> m_Events;
    // Runs parallel to m_Events: entry i is the clock value at which event i arrived.
    std::vector<float> m_Times;
    float m_Clock = 0.0f;
};

using E = BattleArgsType;

TEST_F(BattleFieldTest, TheDrawnRoundHidesItsMaskedEnemyUntilTheStart)
{
    EXPECT_EQ(Take(), std::vector<E>{E::ShowMaskButton});
    // A reference, not a copy, so the checks after each Fire see the line-up as it then stands.
    const BattleLineup& lineup = m_Field->Lineup();
    ASSERT_EQ(lineup.EnemyPrepareList().size(), 3u);
    // The battle row's last column, 0,1,0, masks the second enemy. In a round of three, index and
    // slot agree, so the shade stands on slot 1.
    EXPECT_TRUE(lineup.At(lineup.EnemyPrepareList()[1]).Masked);
    EXPECT_TRUE(lineup.EnemyShade(1));
    ASSERT_NE(m_Field->GetFirstTutor(), nullptr);
    EXPECT_FALSE(m_Field->GetFirstTutor()->IsEnemy());

    // Three tutors for three slots: automatic placing fills the line, which makes the preparation
    // complete.
    Fire(E::AutoConfig);
    EXPECT_TRUE(m_Field->PrepareDone());
    EXPECT_EQ(Take(), std::vector<E>{E::PrepareReady});
    Fire(E::PreStartBattle);
    EXPECT_TRUE(m_Field->InBattle());
    EXPECT_FALSE(lineup.HasMaskedEnemy());
    EXPECT_FALSE(lineup.EnemyShade(1));
}

TEST_F(BattleFieldTest, ARoundIsScoredStageByStageOnTheGameClock)
{
    // Drops the ShowMaskButton left from the opening.
    Take();
    Fire(E::AutoConfig);
    Fire(E::PreStartBattle);
    Take();
    // Fired directly instead of through Fire(), whose two extra frames would pass before the start
    // time is read.
    GameEntry::Event->Fire(nullptr, BattleArgs::Fill(E::StartBattle));
    const float start = m_Clock;
    Run(12.0f);

    // Own Power 5, 6, 7 against Skill 6, 6, 6: restraint +9 own; one type +3 each; one value +6 enemy;
    // the own straight +9.
    const std::vector<E> expected = {E::BattleTip1Show, E::BattleTipClose, E::BattleTip2Show,
                                     E::BattleTipClose, E::BattleTip3Show, E::BattleTipClose,
                                     E::BattleTip4Show, E::BattleTipClose, E::Win};
    // Copied before Take(), which clears the times along with the events.
    const std::vector<float> times = m_Times;
    EXPECT_EQ(Take(), expected);
    // 5 + 6 + 7 = 18, plus 9 for restraint, 3 for one type and 9 for the straight, gives 39. The
    // enemy has 18 + 3 + 6 = 27.
    EXPECT_EQ(m_Field->FinalTotalValue(), 39);
    EXPECT_EQ(m_Field->FinalEnemyTotalValue(), 27);
    // Fatal, because back() and [0] below need a list that is not empty.
    ASSERT_EQ(times.size(), expected.size());
    // The waits between the stages add up to 9.8 s before the result.
    EXPECT_NEAR(times.back() - start, 9.8f, 0.2f);
    EXPECT_NEAR(times[0] - start, 0.9f, 0.1f);
    EXPECT_FALSE(m_Field->InBattle());
    // The round's pieces are gone; nothing is left to draw.
    EXPECT_TRUE(m_Field->Lineup().PrepareList().empty());
    EXPECT_TRUE(m_Field->Lineup().EnemyPrepareList().empty());
}

TEST_F(BattleFieldTest, TappingAPlacedTutorWithdrawsItAndRevertsTheStart)
{
    Take();
    Fire(E::AutoConfig);
    Take();
    // PrepareList holds piece indices, not tutor ids; PieceAt turns one into the entity on the
    // field.
    const int index = m_Field->Lineup().PrepareList()[0];
    BattleTutor* placed = m_Field->PieceAt(index);
    ASSERT_NE(placed, nullptr);
    // The sender tells the field which piece was tapped. This is another event type, so the
    // recorder does not see it.
    GameEntry::Event->Fire(static_cast<const void*>(placed), TutorClickedArgs::Fill());
    Run(2 * Frame);
    EXPECT_FALSE(m_Field->PrepareDone());
    EXPECT_EQ(Take(), std::vector<E>{E::PrepareRevert});
    // A withdrawn piece goes to the end of the waiting list.
    EXPECT_EQ(m_Field->Lineup().TutorList().back(), index);
    Fire(E::BackToBattleForm);
    // Going back also returns the two pieces still placed, while the three drawn enemies stay.
    EXPECT_TRUE(m_Field->Lineup().PrepareList().empty());
    EXPECT_EQ(m_Field->Lineup().EnemyPrepareList().size(), 3u);
}

} // namespace
} // namespace Pavondel2

namespace Pavondel2
{
namespace
{

class ReachedGradesTest : public clubtest::ServiceWorldTest
{
protected:
    void SetUp() override
    {
        // Needs no field or entities, just the services and the two shipped tables.
        ServiceWorldTest::SetUp();
        ASSERT_TRUE(StartServices());
        ASSERT_TRUE(clubtest::ParseTable<DRBattle>(clubtest::ShippedTableText("Battle")));
        ASSERT_TRUE(clubtest::ParseTable<DRBattleChap>(clubtest::ShippedTableText("BattleChap")));
    }
};

TEST_F(ReachedGradesTest, TheTitlesReachedAreTheChaptersBeforeTheNextBattles)
{
    struct Case
    {
        int CurBattleId;
        int Chapter;
        float Speed;
        float Earning;
    };
    // Chapters 1 to 6 alternate recruit speed (5 %, 8 %, 10 %) and earnings (5 %, 8 %, 10 %).
    const Case cases[] = {
        {1, 0, 0.0f, 0.0f},    // no battle won yet
        {5, 0, 0.0f, 0.0f},    // the chapter's last battle is still to fight
        {6, 1, 0.05f, 0.0f},   // chapter 1 passed
        {16, 3, 0.13f, 0.05f}, // chapters 1 to 3
        {30, 5, 0.23f, 0.13f}, // the table's last battle is the current one
        {-1, 6, 0.23f, 0.23f}, // every battle passed
        {0, 6, 0.23f, 0.23f},  // any value of 0 or less counts so
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("CurBattleId " + std::to_string(c.CurBattleId));
        SettingExtension::SetCurBattle(c.CurBattleId);
        // ReachedGrades takes no argument, so the setting written above is its input. For battle
        // 16 the passed chapters are 1 to 3: speed 5 % + 8 % = 0.13 from chapters 1 and 3,
        // earnings 0.05 from chapter 2.
        const GradeTotals totals = ReachedGrades();
        EXPECT_EQ(totals.LastPassedChapter, c.Chapter);
        EXPECT_NEAR(totals.RecruitSpeed, c.Speed, 1e-5f);
        EXPECT_NEAR(totals.ApprenticeEarning, c.Earning, 1e-5f);
    }
}

} // namespace
} // namespace Pavondel2
