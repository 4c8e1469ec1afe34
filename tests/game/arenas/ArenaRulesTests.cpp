#include "game/club/arenas/BaseArena.h"
#include "game/club/arenas/FixedArena.h"
#include "game/club/arenas/IncomeUpgradeInfo.h"
#include "game/club/arenas/TrainingArea.h"
#include "game/data/rows/DRBuild.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace Pavondel2
{
namespace
{

TEST(ArenaRulesTest, TrainDurationFollowsTheStudyLevelAndDoubleStudy)
{
    struct Case
    {
        std::optional<float> libraryTime;
        bool doubleStudy;
        float expected;
    };
    const Case cases[] = {
        {std::nullopt, false, 10.0f}, // study level 0
        {0.2f, false, 8.0f},          // study level 2 with Time 0.2
        {0.2f, true, 4.0f},
        {std::nullopt, true, 5.0f},
    };
    for (const Case& c : cases)
    {
        EXPECT_FLOAT_EQ(BaseArena::CalTrainDuration(10.0f, c.libraryTime, c.doubleStudy), c.expected);
    }
}

TEST(ArenaRulesTest, RealIncomeDoublesAndTakesTheDebuffOnlyWhenThereIsOne)
{
    EXPECT_FLOAT_EQ(IncomeUpgradeInfo::RealIncome(30.0f, false, std::nullopt), 30.0f);
    EXPECT_FLOAT_EQ(IncomeUpgradeInfo::RealIncome(30.0f, true, std::nullopt), 60.0f);
    EXPECT_FLOAT_EQ(IncomeUpgradeInfo::RealIncome(30.0f, true, 0.2f), 2.0f * 30.0f * 0.8f);
    // A debuff of 0 is still a value: nothing is taken.
    EXPECT_FLOAT_EQ(IncomeUpgradeInfo::RealIncome(30.0f, false, 0.0f), 30.0f);
}

TEST(ArenaRulesTest, IncomePriceGrowsGeometricallyWithTheSculptureBonus)
{
    // Level 1 costs the base price whatever the growth factor.
    EXPECT_DOUBLE_EQ(IncomeUpgradeInfo::CalcCost(100.0, 1, 1.5f, 0.0f), 100.0);
    EXPECT_NEAR(IncomeUpgradeInfo::CalcCost(100.0, 3, 1.03f, 0.0f), 106.09, 0.005);
    // A negative bonus lowers the price; 1 + a is taken in single precision.
    EXPECT_DOUBLE_EQ(IncomeUpgradeInfo::CalcCost(100.0, 1, 1.03f, -0.1f), 100.0 * static_cast<double>(0.9f));
    EXPECT_NEAR(IncomeUpgradeInfo::CalcCost(100.0, 2, 1.03f, 0.5f), 154.5, 0.001);
}

TEST(ArenaRulesTest, RewardsArePaidInCoinsBeforeStepEightThenByTheWeights)
{
    struct Case
    {
        int step;
        float coinRate;
        float r;
        Currency expected;
    };
    const Case cases[] = {
        {4, 0.0f, 0.5f, Currency::Coin}, // early in the tutorial, always coins
        {7, 0.0f, 0.9f, Currency::Coin},
        {8, 0.7f, 0.69f, Currency::Coin},
        {8, 0.7f, 0.7f, Currency::JadeCoin},
        {12, 0.0f, 0.0f, Currency::JadeCoin}, // no coin weight: every reward in jade
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(BaseArena::RewardTypeFor(c.step, c.coinRate, c.r), c.expected) << c.step << " " << c.r;
    }
}

TEST(ArenaRulesTest, PostStaysShareTheRunTimeLeftByTheJumps)
{
    EXPECT_FLOAT_EQ(PlumPileArena::StayDuration(10.0f, 0.25f, 4), 2.3125f);
    // A run shorter than its jumps leaves no stay at all.
    EXPECT_LT(PlumPileArena::StayDuration(0.5f, 0.25f, 4), 0.0f);
}

TEST(ArenaRulesTest, ARouteTakesTheNextTraineeOnlyWhenTheLastHasMovedOnAndThereIsRoom)
{
    EXPECT_TRUE(FixedArena::MayStartNext(0, 3, false, 0.0f, 1.0f));
    EXPECT_FALSE(FixedArena::MayStartNext(1, 3, false, 5.0f, 1.0f)); // the last is not inside yet
    EXPECT_FALSE(FixedArena::MayStartNext(1, 3, true, 0.9f, 1.0f));  // still near way point 0
    EXPECT_TRUE(FixedArena::MayStartNext(2, 3, true, 1.0f, 1.0f));
    EXPECT_FALSE(FixedArena::MayStartNext(3, 3, true, 9.0f, 1.0f)); // the route is full
}

TEST(ArenaRulesTest, TheBuildRowPicksTheArenaKind)
{
    using Kind = TrainingArea::ArenaKind;
    struct Case
    {
        int type;
        int showType;
        Kind expected;
    };
    const Case cases[] = {
        {5, 2, Kind::Balance},  {2, 2, Kind::PlumPile}, {1, 2, Kind::None},     {6, 1, Kind::Sword},
        {3, 1, Kind::LiftRock}, {8, 1, Kind::Archery},  {1, 1, Kind::NotFixed}, {4, 1, Kind::NotFixed},
        {7, 1, Kind::NotFixed}, {9, 1, Kind::NotFixed}, {5, 0, Kind::None},
    };
    for (const Case& c : cases)
    {
        DRBuild row;
        const std::string text = "\t1\t1\t" + std::to_string(c.type) +
                                 "\t60\tIcon\tName\tPlace\t6\tArena\tFacility\t" +
                                 std::to_string(c.showType) + "\t10\tDesc";
        ASSERT_TRUE(row.ParseDataRow(text, {}));
        EXPECT_EQ(TrainingArea::ArenaKindFor(row), c.expected) << c.type << "/" << c.showType;
    }
}

} // namespace
} // namespace Pavondel2
