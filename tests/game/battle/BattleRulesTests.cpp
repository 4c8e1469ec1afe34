/*
 * Checks the battle's arithmetic and line-up bookkeeping without services, entities or a clock.
 * The first tests call the BattleRules functions directly: slot and marker positions, the scoring
 * of a round in stages, the match result and the wait between free battles. The line-up tests then
 * build a BattleLineup from plain type and value pairs and work it as a player would, by tapping,
 * automatic placing, lifting masks and moving to the next round. Pieces are named by the index
 * AddPiece returns, enemies first. One pairing function and one set of bonus points serve the
 * scoring tests, so their expected scores can be worked out by hand.
 */
#include "game/battle/BattleRules.h"

#include <gtest/gtest.h>

namespace Pavondel2
{
namespace
{

using A = AttributeType;
using BattleRules::ScorePiece;
using BattleRules::ScoreStage;

// The shipped ring: Power beats Skill, Skill beats Agility, Agility beats Power, by 3 points.
int Ring(A own, A enemy)
{
    // Equal types are settled first, so the final return can treat each pair that does not win as
    // a loss.
    if (own == enemy)
    {
        return 0;
    }
    const bool wins = (own == A::Power && enemy == A::Skill) || (own == A::Skill && enemy == A::Agility) ||
                      (own == A::Agility && enemy == A::Power);
    // The result is seen from the first argument's side, so swapping the arguments flips the sign:
    // Power against Skill is 3, Skill against Power is -3.
    return wins ? 3 : -3;
}

// Points per piece for one type, one value and a straight, in that order. A full line of three
// therefore gains 3, 6 or 9.
const BattleRules::BonusRules kRules{1, 2, 3};

TEST(BattleSlotsTest, RoundsUseTheMiddleSlotOrTheOuterOnesOrAll)
{
    // One piece fights in the middle slot 1; two take the outer slots 0 and 2, so a round of two
    // leaves slot 1 empty.
    EXPECT_EQ(BattleRules::AdjustPosIndex(1, 0), 1);
    EXPECT_EQ(BattleRules::AdjustPosIndex(2, 0), 0);
    EXPECT_EQ(BattleRules::AdjustPosIndex(2, 1), 2);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(BattleRules::AdjustPosIndex(3, i), i);
    }
}

TEST(BattleSlotsTest, WaitingPiecesTakeTheMiddleOfTheirSidesMarkers)
{
    struct Case
    {
        bool Enemy;
        int Count;
        std::vector<int> Markers;
    };
    // Markers are numbered outward from the middle. With an odd count the line reads down the odd
    // markers to 0 and then up the even ones, as in 3, 1, 0, 2, 4; with an even count it reads
    // down the even ones to 0 and then up the odd ones, as in 2, 0, 1, 3.
    const Case cases[] = {
        {false, 1, {0}},
        {false, 5, {3, 1, 0, 2, 4}},
        {false, 9, {7, 5, 3, 1, 0, 2, 4, 6, 8}},
        {false, 2, {0, 1}},
        {false, 4, {2, 0, 1, 3}},
        {true, 3, {1, 0, 2}},
        {true, 6, {4, 2, 0, 1, 3, 5}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.Count) + (c.Enemy ? " enemies" : " own"));
        for (int i = 0; i < c.Count; ++i)
        {
            EXPECT_EQ(BattleRules::WaitingMarker(c.Enemy, c.Count, i),
                      c.Markers[static_cast<std::size_t>(i)]);
        }
    }
    // More pieces than markers have no place.
    EXPECT_EQ(BattleRules::WaitingMarker(true, 7, 0), -1);
    // The own side has nine markers and the enemy side six. One piece too many gives -1 even for
    // index 0, because the whole count is refused.
    EXPECT_EQ(BattleRules::WaitingMarker(false, 10, 0), -1);
}

TEST(BattleScoringTest, TheWorkedRoundGainsEachBonusInItsOwnStageAndOrder)
{
    // Own: Power 5, 6, 7 (one type, a straight); enemy: Skill, Agility, Power, all 6 (one value).
    const std::vector<ScorePiece> own = {{A::Power, 7, 2}, {A::Power, 5, 0}, {A::Power, 6, 1}};
    const std::vector<ScorePiece> enemy = {{A::Skill, 6, 0}, {A::Agility, 6, 1}, {A::Power, 6, 2}};
    // Each piece is type, value and slot. Pairs are matched by slot and not by place in the list,
    // which is why the own line is given as slots 2, 0, 1.
    const auto score = BattleRules::ScoreRound(own, enemy, Ring, kRules);

    EXPECT_EQ(score.OwnBase, 18);
    EXPECT_EQ(score.EnemyBase, 18);
    // Slot 0: Power beats Skill (+3 own); slot 1: Agility beats Power (+3 enemy); slot 2 even.
    const std::vector<std::tuple<BattleArgsType, int, int, int, int>> expected = {
        {BattleArgsType::BattleTip1Show, 3, 3, 21, 21},
        {BattleArgsType::BattleTip2Show, 3, 0, 24, 21},
        {BattleArgsType::BattleTip3Show, 0, 6, 24, 27},
        {BattleArgsType::BattleTip4Show, 9, 0, 33, 27},
    };
    // The expected rows hold the tip, both gains and both scores after the stage. The size check
    // is fatal because the loop indexes both lists.
    ASSERT_EQ(score.Stages.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        const ScoreStage& s = score.Stages[i];
        // The scores are running totals: 18 + 3 = 21 after restraint, then 21 + 3 = 24 for the own
        // single type, and 24 + 9 = 33 after the straight.
        EXPECT_EQ(std::make_tuple(s.Tip, s.OwnGain, s.EnemyGain, s.OwnScore, s.EnemyScore), expected[i])
            << "stage " << i;
    }
    EXPECT_EQ(score.Own, 33);
    EXPECT_EQ(score.Enemy, 27);
    EXPECT_EQ(score.Result, BattleArgsType::Win);
}

TEST(BattleScoringTest, EachStageSendsParticlesFromExactlyItsScoringPieces)
{
    // The worked round again, the own line given out of slot order.
    const std::vector<ScorePiece> own = {{A::Power, 7, 2}, {A::Power, 5, 0}, {A::Power, 6, 1}};
    const std::vector<ScorePiece> enemy = {{A::Skill, 6, 0}, {A::Agility, 6, 1}, {A::Power, 6, 2}};
    const auto score = BattleRules::ScoreRound(own, enemy, Ring, kRules);
    using Slots = std::vector<int>;
    // Restraint: the winner of each pair only; whole-line bonuses: every piece of the gaining side;
    // the straight flies from the lightning line, not from the pieces.
    const std::vector<std::pair<Slots, Slots>> expected = {
        {{0}, {1}},
        {{0, 1, 2}, {}},
        {{}, {0, 1, 2}},
        {{}, {}},
    };
    ASSERT_EQ(score.Stages.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        // The flights come out in rising slot order, 0, 1, 2, although the own pieces were handed
        // over as 2, 0, 1.
        EXPECT_EQ(score.Stages[i].OwnFlights, expected[i].first) << "stage " << i;
        EXPECT_EQ(score.Stages[i].EnemyFlights, expected[i].second) << "stage " << i;
    }

    // Both lines of one type: both sides fly in the same stage; an even pair sends nothing.
    const auto both = BattleRules::ScoreRound({{A::Power, 3, 0}, {A::Power, 4, 2}},
                                              {{A::Power, 5, 0}, {A::Power, 2, 2}}, Ring, kRules);
    // All four pieces are Power, so both pairs are even and the restraint stage is left out. The
    // type bonus is the one stage that remains, with flights from slots 0 and 2.
    ASSERT_EQ(both.Stages.size(), 1u);
    EXPECT_EQ(both.Stages[0].OwnFlights, (Slots{0, 2}));
    EXPECT_EQ(both.Stages[0].EnemyFlights, (Slots{0, 2}));
}

TEST(BattleScoringTest, StagesWithoutAGainAreSkipped)
{
    struct Case
    {
        const char* Name;
        std::vector<ScorePiece> Own;
        std::vector<ScorePiece> Enemy;
        std::vector<BattleArgsType> Tips;
        int OwnScore;
        int EnemyScore;
        BattleArgsType Result;
    };
    // A few totals worked out: two Power pieces of 3 and 4 give 7 + 2 × 1 = 9. Three Power 5s give
    // 15 + 3 + 6 = 24 against 20 + 3 = 23. Two enemy pieces of value 1 give 2 + 2 × 2 = 6. A
    // single piece gets no line bonus, though it trivially has one type and one value.
    const Case cases[] = {
        {"one piece each: base and restraint only",
         {{A::Skill, 4, 1}},
         {{A::Agility, 4, 1}},
         {BattleArgsType::BattleTip1Show},
         7,
         4,
         BattleArgsType::Win},
        {"a pairing of 0 changes nothing",
         {{A::Power, 4, 1}},
         {{A::Power, 5, 1}},
         {},
         4,
         5,
         BattleArgsType::Lose},
        {"both of one type gain at once",
         {{A::Power, 3, 0}, {A::Power, 4, 2}},
         {{A::Power, 5, 0}, {A::Power, 2, 2}},
         {BattleArgsType::BattleTip2Show},
         9,
         9,
         BattleArgsType::Draw},
        {"three equal values: one value but no straight",
         {{A::Power, 5, 0}, {A::Power, 5, 1}, {A::Power, 5, 2}},
         {{A::Power, 5, 0}, {A::Power, 6, 1}, {A::Power, 9, 2}},
         {BattleArgsType::BattleTip2Show, BattleArgsType::BattleTip3Show},
         24,
         23,
         BattleArgsType::Win},
        {"5, 7, 6 is a straight; 5, 5, 6 is not",
         {{A::Power, 5, 0}, {A::Skill, 7, 1}, {A::Agility, 6, 2}},
         {{A::Power, 5, 0}, {A::Skill, 5, 1}, {A::Agility, 6, 2}},
         {BattleArgsType::BattleTip4Show},
         27,
         16,
         BattleArgsType::Win},
        {"two pieces are never a straight",
         {{A::Power, 5, 0}, {A::Skill, 6, 2}},
         {{A::Power, 1, 0}, {A::Skill, 1, 2}},
         {BattleArgsType::BattleTip3Show},
         11,
         6,
         BattleArgsType::Win},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        const auto score = BattleRules::ScoreRound(c.Own, c.Enemy, Ring, kRules);
        std::vector<BattleArgsType> tips;
        for (const auto& s : score.Stages)
        {
            tips.push_back(s.Tip);
        }
        // Comparing the whole list checks the order of the stages and also that those without a
        // gain are absent.
        EXPECT_EQ(tips, c.Tips);
        EXPECT_EQ(score.Own, c.OwnScore);
        EXPECT_EQ(score.Enemy, c.EnemyScore);
        EXPECT_EQ(score.Result, c.Result);
    }
}

TEST(BattleMatchTest, TheRoundsWonAndDrawnDecideTheMatch)
{
    struct Case
    {
        int Rounds, Win, Draw;
        bool Won;
    };
    // One round needs a win. Two rounds need two wins, or a win and a draw; a win and a loss is
    // not enough. Three rounds need two wins, and there draws do not help: one win and two draws
    // is still lost.
    const Case cases[] = {
        {1, 1, 0, true},  {1, 0, 1, false}, {1, 0, 0, false}, {2, 2, 0, true}, {2, 1, 1, true},
        {2, 0, 2, false}, {2, 1, 0, false}, {3, 2, 0, true},  {3, 3, 0, true}, {3, 2, 1, true},
        {3, 1, 2, false}, {3, 1, 1, false}, {3, 0, 3, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(BattleRules::MatchWon(c.Rounds, c.Win, c.Draw), c.Won)
            << c.Rounds << " rounds, " << c.Win << " won, " << c.Draw << " drawn";
    }
}

TEST(BattleFreeTimesTest, TheStartWaitsOnlyWhenEveryFreeBattleIsUsedAndTheRecoveryRuns)
{
    const engine::DateTime last = engine::DateTime::FromParts(2026, 1, 1, 12, 0, 0);
    const int cd = 30 * 60;
    const engine::DateTime unset = engine::DateTime::MinValue();
    // The arguments are battles used, free battles, last battle, present time and recovery in
    // seconds. With 2 of 3 used the recovery does not matter, even when it has just begun.
    EXPECT_FALSE(BattleRules::IsStartBlocked(2, 3, last, last, cd));
    EXPECT_TRUE(BattleRules::IsStartBlocked(3, 3, last, last, cd));
    EXPECT_TRUE(BattleRules::IsStartBlocked(3, 3, last, last.AddSeconds(cd - 1), cd));
    // The limit itself is free: 1799 seconds after the last battle the start is blocked, at 1800
    // it is not.
    EXPECT_FALSE(BattleRules::IsStartBlocked(3, 3, last, last.AddSeconds(cd), cd));
    // A reset wait (no last battle) never blocks.
    EXPECT_FALSE(BattleRules::IsStartBlocked(3, 3, unset, last, cd));
    // Elapsed time counts in whole seconds: 59.5 becomes 59, leaving 1800 - 59 = 1741.
    EXPECT_EQ(BattleRules::RemainingWait(last, last.AddSeconds(59.5), cd), cd - 59);
    // Once the recovery has passed, the wait stays at 0 and does not turn negative.
    EXPECT_EQ(BattleRules::RemainingWait(last, last.AddSeconds(cd + 5), cd), 0);
}

// ---- the line-up ----

class BattleLineupTest : public ::testing::Test
{
protected:
    // rounds, enemies in table order, the drawn order, masks; own values of Power pieces unless given.
    void Make(std::vector<int> rounds, std::vector<std::pair<A, int>> enemies, std::vector<bool> masks,
              std::vector<std::pair<A, int>> own)
    {
        // The same list serves as drawn order and as table order, so enemy indices 0, 1, 2 match
        // the order given to Make. Own pieces are added afterwards and follow on from there; m_Own
        // keeps their indices.
        m_Lineup.Reset(rounds, enemies, masks, Ring);
        for (const auto& e : enemies)
        {
            m_Lineup.AddPiece(true, e.first, e.second);
        }
        for (const auto& o : own)
        {
            m_Own.push_back(m_Lineup.AddPiece(false, o.first, o.second));
        }
        // The round is set up before its enemies are placed, once all pieces have been added.
        m_Lineup.UpdateRound();
        m_Lineup.UpdateEnemies();
    }

    // Turns piece indices into their values in the same order, so expectations can be written in
    // points.
    std::vector<int> Values(const std::vector<int>& pieces) const
    {
        std::vector<int> values;
        for (int p : pieces)
        {
            values.push_back(m_Lineup.At(p).Value);
        }
        return values;
    }

    BattleLineup m_Lineup;
    std::vector<int> m_Own;
};

TEST_F(BattleLineupTest, TapsPlaceInTheLowestFreeSlotAndWithdrawBack)
{
    // The two slots of this round are 0 and 2: Skill 3 stands in slot 0 and Agility 4 in slot 2.
    Make({2}, {{A::Skill, 3}, {A::Agility, 4}}, {false, false},
         {{A::Power, 5}, {A::Power, 6}, {A::Agility, 2}});
    EXPECT_FALSE(m_Lineup.PrepareDone());
    // The second own piece is tapped first, which shows that the slot follows the order of taps
    // and not that of the pieces.
    EXPECT_EQ(m_Lineup.Tap(m_Own[1]), BattleLineup::TapOutcome::Placed);
    EXPECT_EQ(m_Lineup.At(m_Own[1]).Slot, 0);
    // Power beats Skill in slot 0.
    EXPECT_TRUE(m_Lineup.At(m_Own[1]).LogicUp);
    EXPECT_TRUE(m_Lineup.At(0).LogicDown);
    EXPECT_EQ(m_Lineup.Tap(m_Own[0]), BattleLineup::TapOutcome::Placed);
    EXPECT_EQ(m_Lineup.At(m_Own[0]).Slot, 2);
    EXPECT_TRUE(m_Lineup.PrepareDone());
    EXPECT_EQ(m_Lineup.OrgTotalValue(), 11);
    // Both Power: the own sparks show once the slots are full.
    EXPECT_TRUE(m_Lineup.At(m_Own[0]).Spark);
    // No slot is free, so the tap changes nothing and reports so.
    EXPECT_EQ(m_Lineup.Tap(m_Own[2]), BattleLineup::TapOutcome::Nothing);

    // Withdrawing slot 0 hides the arrows of slot 0's enemy, and the other piece's spark.
    EXPECT_EQ(m_Lineup.Tap(m_Own[1]), BattleLineup::TapOutcome::Withdrawn);
    EXPECT_FALSE(m_Lineup.At(0).LogicDown);
    EXPECT_TRUE(m_Lineup.At(1).LogicUp) << "slot 2's enemy keeps its arrow (Agility beats Power)";
    EXPECT_FALSE(m_Lineup.At(m_Own[0]).Spark);
    EXPECT_TRUE(m_Lineup.OwnShade(0));
    // 11 less the withdrawn 6 leaves 5.
    EXPECT_EQ(m_Lineup.OrgTotalValue(), 5);
    EXPECT_EQ(m_Lineup.TutorList().back(), m_Own[1]);
}

TEST_F(BattleLineupTest, AutomaticPlacingFillsOnlyTheFreeSlotsWithTheHighestValues)
{
    Make({3}, {{A::Skill, 3}, {A::Agility, 4}, {A::Power, 5}}, {false, false, false},
         {{A::Power, 2}, {A::Power, 9}, {A::Skill, 4}, {A::Agility, 7}, {A::Power, 1}});
    // The weakest useful piece is placed by hand first, so the test can tell whether automatic
    // placing moves it.
    m_Lineup.Tap(m_Own[0]);
    m_Lineup.AutoConfig();
    EXPECT_TRUE(m_Lineup.PrepareDone());
    // The hand-placed 2 keeps slot 0; the highest waiting values, 9 and 7, take slots 1 and 2.
    // Their sum of 18 is checked below.
    EXPECT_EQ(Values(m_Lineup.PrepareList()), (std::vector<int>{2, 9, 7}));
    EXPECT_EQ(m_Lineup.At(m_Own[1]).Slot, 1);
    EXPECT_EQ(m_Lineup.At(m_Own[3]).Slot, 2);
    EXPECT_EQ(m_Lineup.OrgTotalValue(), 18);
}

TEST_F(BattleLineupTest, MaskedEnemiesWaitAndStayOutOfThePreviewsUntilLifted)
{
    // Round 1 holds pieces 0 and 1 of the drawn order; the second flag masks the second of them.
    Make({2, 1}, {{A::Skill, 3}, {A::Skill, 4}, {A::Power, 5}}, {false, true, false},
         {{A::Power, 3}, {A::Power, 4}});
    EXPECT_TRUE(m_Lineup.HasMaskedEnemy());
    EXPECT_EQ(m_Lineup.OrgEnemyTotalValue(), 7) << "a masked enemy counts from its draw";
    // Taken before the masks are lifted, so the same piece can be followed from its waiting place
    // into its slot.
    const int masked = m_Lineup.EnemyPrepareList()[1];
    EXPECT_TRUE(m_Lineup.At(masked).Masked);
    EXPECT_EQ(m_Lineup.At(masked).Pos, TutorPosFlag::InOrgPos);
    EXPECT_TRUE(m_Lineup.EnemyShade(2));
    // The highest value goes first, so Power 4 stands in slot 0 against the visible Skill 3, and
    // Power 3 in slot 2 against the masked enemy.
    m_Lineup.AutoConfig();
    // The piece in slot 2 faces nobody yet: no arrows.
    EXPECT_FALSE(m_Lineup.At(m_Own[0]).LogicUp);
    EXPECT_TRUE(m_Lineup.At(m_Own[1]).LogicUp);
    // Lifting moves the enemy into slot 2, and the arrows for that pair appear in the same call.
    m_Lineup.RemoveMasks();
    EXPECT_FALSE(m_Lineup.HasMaskedEnemy());
    EXPECT_EQ(m_Lineup.At(masked).Slot, 2);
    EXPECT_TRUE(m_Lineup.At(m_Own[0]).LogicUp);
}

TEST_F(BattleLineupTest, BackToTheChooserReturnsTheOwnPiecesAndKeepsTheDraw)
{
    Make({1, 1}, {{A::Skill, 3}, {A::Agility, 4}}, {false, false}, {{A::Power, 3}, {A::Power, 4}});
    const int drawn = m_Lineup.EnemyPrepareList()[0];
    m_Lineup.AutoConfig();
    m_Lineup.BackToBattleForm();
    EXPECT_TRUE(m_Lineup.PrepareList().empty());
    EXPECT_EQ(m_Lineup.TutorList().size(), 2u);
    EXPECT_EQ(m_Lineup.OrgTotalValue(), 0);
    EXPECT_FALSE(m_Lineup.PrepareDone());
    // Returning to the chooser must not draw again, or a player could go back and forth for easier
    // enemies.
    EXPECT_EQ(m_Lineup.EnemyPrepareList(), std::vector<int>{drawn});
    EXPECT_FALSE(m_Lineup.At(drawn).LogicDown && m_Lineup.At(drawn).LogicUp);
}

TEST_F(BattleLineupTest, LaterRoundsTakeTheNextEnemiesOfTheOneDrawnOrder)
{
    // Drawn order differs from the table order: round 1 gets Agility 4, round 2 Skill 3 then Power 5.
    m_Lineup.Reset({1, 2}, {{A::Agility, 4}, {A::Skill, 3}, {A::Power, 5}}, {false, false, false}, Ring);
    // Reset is called directly here because Make uses one list for both orders. The pieces are
    // added in table order, so index 0 is Skill 3, 1 is Agility 4 and 2 is Power 5.
    m_Lineup.AddPiece(true, A::Skill, 3);
    m_Lineup.AddPiece(true, A::Agility, 4);
    m_Lineup.AddPiece(true, A::Power, 5);
    for (int v : {6, 7, 8})
    {
        m_Own.push_back(m_Lineup.AddPiece(false, A::Power, v));
    }
    m_Lineup.UpdateRound();
    m_Lineup.UpdateEnemies();
    EXPECT_EQ(Values(m_Lineup.EnemyPrepareList()), std::vector<int>{4});
    // A round of one uses the middle slot, and piece 1 is the first of the drawn order.
    EXPECT_EQ(m_Lineup.At(1).Slot, 1);
    m_Lineup.AutoConfig();
    EXPECT_EQ(Values(m_Lineup.PrepareList()), std::vector<int>{8});
    // True as long as another round follows. The call also removes the pieces that fought and
    // brings in the next enemies.
    ASSERT_TRUE(m_Lineup.NextRound());
    EXPECT_EQ(m_Lineup.RoundNum(), 2);
    EXPECT_TRUE(m_Lineup.At(m_Own[2]).Gone);
    EXPECT_EQ(Values(m_Lineup.EnemyPrepareList()), (std::vector<int>{3, 5}));
    EXPECT_EQ(m_Lineup.At(0).Slot, 0);
    EXPECT_EQ(m_Lineup.At(2).Slot, 2);
    EXPECT_EQ(m_Lineup.Tap(m_Own[2]), BattleLineup::TapOutcome::Nothing) << "a piece that fought is gone";
    m_Lineup.AutoConfig();
    // The 8 has fought, so the best two left are 7 and then 6.
    EXPECT_EQ(Values(m_Lineup.PrepareList()), (std::vector<int>{7, 6}));
    EXPECT_FALSE(m_Lineup.NextRound());
}

} // namespace
} // namespace Pavondel2
