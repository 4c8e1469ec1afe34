#include "engine/core/Random.h"
#include "game/club/robbers/Robber.h"
#include "game/club/robbers/RobberForms.h"
#include "game/club/robbers/SmallGameRules.h"

#include <gtest/gtest.h>

namespace Pavondel2
{
namespace
{

using SmallGameRules::PinVerdict;

TEST(SmallGameRulesTest, TheBlowMultipliesOncePerKillThresholdReached)
{
    struct Case
    {
        std::vector<int> damage;
        std::vector<int> thresholds;
        int beaten;
        int blow;
    };
    const std::vector<Case> cases = {
        {{1, 2}, {3, 6}, 0, 1},   {{1, 2}, {3, 6}, 2, 1}, {{1, 2}, {3, 6}, 3, 2},   {{1, 2}, {3, 6}, 5, 2},
        {{1, 2}, {3, 6}, 6, 4},   {{1, 2}, {3, 6}, 9, 4}, {{10, 2}, {2, 4}, 1, 10}, {{10, 2}, {2, 4}, 2, 20},
        {{10, 2}, {2, 4}, 4, 40}, {{1, 2}, {}, 8, 1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(SmallGameRules::BlowFor(c.damage, c.thresholds, c.beaten), c.blow) << "beaten " << c.beaten;
    }
}

TEST(SmallGameRulesTest, FloatingNumbersGrowWithTheBlowOverTheBase)
{
    EXPECT_EQ(SmallGameRules::FontSizeFor(10, 10), 36);
    EXPECT_EQ(SmallGameRules::FontSizeFor(19, 10), 36);
    EXPECT_EQ(SmallGameRules::FontSizeFor(20, 10), 42);
    EXPECT_EQ(SmallGameRules::FontSizeFor(40, 10), 48);
    EXPECT_EQ(RobberHealthEffect::TextOf(-3), "-3");
    EXPECT_EQ(RobberHealthEffect::TextOf(5), "+5");
    EXPECT_EQ(RobberHealthEffect::TextOf(0), "0");
}

TEST(SmallGameRulesTest, AFreeSpotIsNeverATakenOneAndGivesUpAfterOneDrawPerSpot)
{
    engine::Random random(7u);
    for (int i = 0; i < 50; ++i)
    {
        const int spot = SmallGameRules::FindFreeSpot(6, {0, 2, 4}, random);
        EXPECT_TRUE(spot == -1 || spot == 1 || spot == 3 || spot == 5) << spot;
    }
    EXPECT_EQ(SmallGameRules::FindFreeSpot(3, {0, 1, 2}, random), -1);
    EXPECT_EQ(SmallGameRules::FindFreeSpot(0, {}, random), -1);
}

TEST(SmallGameRulesTest, RecoverRoundsHalvesToTheEvenNeighbour)
{
    EXPECT_EQ(SmallGameRules::RecoverAmount(0.3f, 15), 4); // 4.5
    EXPECT_EQ(SmallGameRules::RecoverAmount(0.5f, 5), 2);  // 2.5
    EXPECT_EQ(SmallGameRules::RecoverAmount(0.5f, 7), 4);  // 3.5
    EXPECT_EQ(SmallGameRules::RecoverAmount(0.4f, 50), 20);
    // Book copies of a multiplied claim round the same way.
    EXPECT_EQ(RobberRewardForm::BookCopies(3, 1.5f), 4);
    EXPECT_EQ(RobberRewardForm::BookCopies(3, 2.0f), 6);
    EXPECT_EQ(RobberRewardForm::BookCopies(1, 1.5f), 2);
}

TEST(SmallGameRulesTest, ThePinZonesJudgeEachStop)
{
    const std::vector<std::pair<float, PinVerdict>> cases = {
        {-160.0f, PinVerdict::Bad},    {-128.0f, PinVerdict::Bad},    {-127.9f, PinVerdict::Neutral},
        {-66.1f, PinVerdict::Neutral}, {-66.0f, PinVerdict::Bad},     {-36.0f, PinVerdict::Bad},
        {-35.5f, PinVerdict::Neutral}, {-35.0f, PinVerdict::Neutral}, {-34.9f, PinVerdict::Good},
        {0.0f, PinVerdict::Good},      {35.0f, PinVerdict::Good},     {35.5f, PinVerdict::Neutral},
        {36.0f, PinVerdict::Bad},      {66.0f, PinVerdict::Bad},      {66.1f, PinVerdict::Neutral},
        {127.9f, PinVerdict::Neutral}, {128.0f, PinVerdict::Bad},     {160.0f, PinVerdict::Bad},
    };
    for (const auto& [x, verdict] : cases)
    {
        EXPECT_EQ(SmallGameRules::JudgePin(x), verdict) << "x " << x;
    }
}

TEST(SmallGameRulesTest, TheDuelsExchangesNeverGoBelowZeroAndTheThirdEmptiesTheWeaker)
{
    using SmallGameRules::DuelPowers;
    DuelPowers powers{100, 100};
    powers = SmallGameRules::Exchange(powers, 0, 30);
    EXPECT_EQ(powers.Our, 70);
    EXPECT_EQ(powers.Enemy, 70);
    EXPECT_FALSE(powers.Ended());
    powers = SmallGameRules::ApplyPin(powers, PinVerdict::Good, 20, 40);
    EXPECT_EQ(powers.Enemy, 30);
    powers = SmallGameRules::ApplyPin(powers, PinVerdict::Neutral, 20, 40);
    EXPECT_EQ(powers.Our, 70);
    EXPECT_EQ(powers.Enemy, 30);
    powers = SmallGameRules::Exchange(powers, 2, 30);
    EXPECT_EQ(powers.Our, 40);
    EXPECT_EQ(powers.Enemy, 0);
    EXPECT_TRUE(powers.Ended());

    // Equal powers in the third exchange leave both at 0.
    powers = SmallGameRules::Exchange({50, 50}, 2, 30);
    EXPECT_EQ(powers.Our, 0);
    EXPECT_EQ(powers.Enemy, 0);
    // A bad stop never takes more than is left.
    powers = SmallGameRules::ApplyPin({10, 60}, PinVerdict::Bad, 20, 40);
    EXPECT_EQ(powers.Our, 0);
    // A normal blow as large as one side's power ends the first exchange.
    EXPECT_TRUE(SmallGameRules::Exchange({20, 100}, 0, 30).Ended());
}

TEST(SmallGameRulesTest, TheChallengersKindIsDrawnByWeightAndNeverOneWeighingNothing)
{
    engine::Random random(5u);
    std::vector<int> drawn(4, 0);
    for (int i = 0; i < 600; ++i)
    {
        const int kind = SmallGameRules::DrawKind({0, 1, 1, 4}, random);
        ASSERT_GE(kind, 0);
        ASSERT_LT(kind, 4);
        drawn[static_cast<std::size_t>(kind)] += 1;
    }
    EXPECT_EQ(drawn[0], 0);
    EXPECT_GT(drawn[1], 0);
    EXPECT_GT(drawn[3], drawn[1] + drawn[2]); // four times the weight of each of the others
    // The last kind is reachable: a running sum that stopped one short would never pick it.
    for (int i = 0; i < 20; ++i)
    {
        EXPECT_EQ(SmallGameRules::DrawKind({0, 0, 0, 1}, random), 3);
    }
    // A table of no weight (or a negative one) falls back to the plain kind instead of dividing by none.
    EXPECT_EQ(SmallGameRules::DrawKind({0, 0, 0}, random), 0);
    EXPECT_EQ(SmallGameRules::DrawKind({}, random), 0);
    EXPECT_EQ(SmallGameRules::DrawKind({-3, 0, 2}, random), 2);
}

TEST(SmallGameRulesTest, TheChallengerWeakensOncePerLostAttempt)
{
    struct Case
    {
        int Full;
        float Factor;
        int Attempt;
        int Power;
    };
    const Case cases[] = {
        {100, 0.9f, 1, 100}, {100, 0.9f, 2, 90}, {100, 0.9f, 3, 81}, {100, 0.9f, 4, 73}, // 72.9
        {150, 0.5f, 2, 75},  {25, 0.5f, 2, 12}, // 12.5 goes to the even 12
        {100, 0.9f, 0, 100},                    // a damaged attempt count is the first attempt
        {100, 1.2f, 2, 120},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(SmallGameRules::EnemyPowerAt(c.Full, c.Factor, c.Attempt), c.Power)
            << c.Full << " x " << c.Factor << " at attempt " << c.Attempt;
    }
}

TEST(SmallGameRulesTest, ThePinSweepsAndTurnsAtTheBarsEnds)
{
    SmallGameRules::PinState pin;
    EXPECT_FLOAT_EQ(pin.X, -160.0f);
    pin = SmallGameRules::MovePin(pin, 128.0f, 1.25f);
    EXPECT_FLOAT_EQ(pin.X, 0.0f);
    EXPECT_EQ(SmallGameRules::JudgePin(pin.X), PinVerdict::Good);
    // Past the right end it stops there and comes back.
    pin = SmallGameRules::MovePin(pin, 128.0f, 2.0f);
    EXPECT_FLOAT_EQ(pin.X, 160.0f);
    EXPECT_FLOAT_EQ(pin.Direction, -1.0f);
    pin = SmallGameRules::MovePin(pin, 128.0f, 0.5f);
    EXPECT_FLOAT_EQ(pin.X, 96.0f);
    pin = SmallGameRules::MovePin(pin, 128.0f, 10.0f);
    EXPECT_FLOAT_EQ(pin.X, -160.0f);
    EXPECT_FLOAT_EQ(pin.Direction, 1.0f);
    // Frame by frame for the sweep's five seconds, it ends where a never-stopped pin is judged.
    pin = {};
    for (int frame = 0; frame < 150; ++frame)
    {
        pin = SmallGameRules::MovePin(pin, 128.0f, 1.0f / 30.0f);
        ASSERT_GE(pin.X, -160.0f);
        ASSERT_LE(pin.X, 160.0f);
    }
    EXPECT_NEAR(pin.X, -160.0f, 1e-3f);
    EXPECT_EQ(SmallGameRules::JudgePin(pin.X), PinVerdict::Bad);
}

TEST(SmallGameRulesTest, ARobbersTapSpeaksOnTheFirstTapEveryTenthAndRightAfterItsSkill)
{
    engine::Random random(3u);
    struct Case
    {
        int Touch, Skill;
        std::string Prefix;
    };
    const Case cases[] = {
        {1, 0, "Robber_Dialog_ClickFirst"},
        {2, 0, ""},
        {9, 0, ""},
        {10, 0, "Robber_Dialog_Click_"},
        {20, 0, "Robber_Dialog_Click_"},
        {21, 0, ""},
        {5, 4, "Robber_Dialog_Skill_"},  // the tap right after the skill fired
        {6, 4, ""},                      // and only that one
        {10, 9, "Robber_Dialog_Skill_"}, // the skill's line wins over the tenth tap's
        {1, 0, "Robber_Dialog_ClickFirst"},
    };
    for (const Case& c : cases)
    {
        const std::string term = Robber::TapBubbleTerm(c.Touch, c.Skill, random);
        if (c.Prefix.empty())
        {
            EXPECT_EQ(term, "") << "tap " << c.Touch;
            continue;
        }
        EXPECT_EQ(term.rfind(c.Prefix, 0), 0u) << "tap " << c.Touch << ": " << term;
    }
    for (int i = 0; i < 30; ++i)
    {
        const std::string skill = Robber::TapBubbleTerm(3, 2, random);
        EXPECT_TRUE(skill == "Robber_Dialog_Skill_4" || skill == "Robber_Dialog_Skill_5") << skill;
        const std::string click = Robber::TapBubbleTerm(30, 0, random);
        EXPECT_TRUE(click == "Robber_Dialog_Click_1" || click == "Robber_Dialog_Click_2" ||
                    click == "Robber_Dialog_Click_3")
            << click;
    }
}

TEST(SmallGameRulesTest, TheDuelsOutcomeNeverLeavesANegativeCount)
{
    struct Case
    {
        float Fill;
        int Crowd, Owned, Used;
        int Killed, Rest, Left;
    };
    const Case cases[] = {
        {0.5f, 10, 30, 12, 5, 5, 18}, // the plain split
        {0.25f, 10, 5, 5, 2, 8, 0},   // 2.5 rounds to the even neighbour; all trainees used
        {1.0f, 7, 3, 9, 7, 0, 0},     // more dispatched than owned (changed meanwhile): none left, not -6
        {1.5f, 4, 0, 0, 4, 0, 0},     // a fill past full never kills more than the crowd
        {-0.2f, 4, 2, 1, 0, 4, 1},    // nor a negative fill fewer than none
        {0.5f, -3, 2, -1, 0, 0, 2},   // a damaged crowd or count takes nothing
    };
    for (const Case& c : cases)
    {
        const auto outcome = SmallGameRules::Outcome(c.Fill, c.Crowd, c.Owned, c.Used);
        EXPECT_EQ(outcome.Killed, c.Killed) << c.Fill << " of " << c.Crowd;
        EXPECT_EQ(outcome.Rest, c.Rest) << c.Fill << " of " << c.Crowd;
        EXPECT_EQ(outcome.TraineesLeft, c.Left) << c.Owned << " - " << c.Used;
    }
}

TEST(SmallGameRulesTest, TheWinPaysTheDebuffSecondsHeldBetweenTheLimits)
{
    EXPECT_DOUBLE_EQ(SmallGameRules::WinCoins(120.0, 90, 60, 600), 180.0);
    EXPECT_DOUBLE_EQ(SmallGameRules::WinCoins(120.0, 10, 60, 600), 120.0);    // short debuff: the low bound
    EXPECT_DOUBLE_EQ(SmallGameRules::WinCoins(120.0, 9000, 60, 600), 1200.0); // long debuff: the high bound
    EXPECT_DOUBLE_EQ(SmallGameRules::WinCoins(120.0, 90, 600, 60), 1200.0);   // a reversed row: the low bound
    EXPECT_DOUBLE_EQ(SmallGameRules::WinCoins(-5.0, 90, 60, 600), 0.0);
}

} // namespace
} // namespace Pavondel2
