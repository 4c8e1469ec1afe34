#include "engine/core/Random.h"
#include "game/adventure/AdventureArea.h"
#include "game/adventure/AdventureRules.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace Pavondel2
{
namespace
{

const std::vector<DeadPercentageEntry> kTwoEntries{{1.0f, 0.2f, 0.4f}, {2.0f, 0.5f, 0.6f}};

TEST(AdventureDeadCount, WonAndLostDrawsFollowTheTable)
{
    struct Case
    {
        const char* what;
        float winRate;
        int count;
        int need;
        std::vector<DeadPercentageEntry> entries;
        int minDead;
        int maxDead;
    };
    const std::vector<Case> cases{
        {"a sure run with exactly the need loses nobody", 1.0f, 3, 3, kTwoEntries, 0, 0},
        {"a sure run loses only extra ones", 1.0f, 5, 3, kTwoEntries, 1, 2},
        {"a lost draw at twice the need takes the last entry", -1.0f, 6, 3, kTwoEntries, 5, 5},
        {"a lost draw with no matching entry loses one required", -1.0f, 6, 3, {{5.0f, 0.5f, 0.9f}}, 4, 4},
        {"a lost draw without extra ones", -1.0f, 3, 3, kTwoEntries, 1, 2},
        {"a need of 0 divides by nothing", -1.0f, 4, 0, kTwoEntries, 5, 5},
    };
    for (const Case& c : cases)
    {
        for (uint32_t seed = 1; seed <= 200; ++seed)
        {
            engine::Random random(seed);
            bool won = false;
            const int dead =
                AdventureRules::CalDeadCount(c.winRate, c.count, c.need, c.entries, random, &won);
            EXPECT_EQ(won, c.winRate >= 0.0f) << c.what;
            EXPECT_GE(dead, c.minDead) << c.what << " seed " << seed;
            EXPECT_LE(dead, c.maxDead) << c.what << " seed " << seed;
        }
    }
}

TEST(AdventureDeadCount, WonDrawSplitsTheExtraEvenlyAndLostDrawAlwaysFallsShort)
{
    int one = 0;
    int lostBelowNeed = 0;
    const int runs = 4000;
    for (uint32_t seed = 1; seed <= runs; ++seed)
    {
        engine::Random random(seed);
        one += AdventureRules::CalDeadCount(1.0f, 5, 3, kTwoEntries, random) == 1 ? 1 : 0;
        engine::Random lost(seed);
        lostBelowNeed += 5 - AdventureRules::CalDeadCount(0.0f, 5, 3, kTwoEntries, lost) < 3 ? 1 : 0;
    }
    EXPECT_NEAR(static_cast<double>(one) / runs, 0.5, 0.04);
    // A win rate of 0 still wins the draw r = 0 now and then; every other draw keeps fewer than need.
    EXPECT_GE(lostBelowNeed, runs - 5);
}

TEST(AdventureDeadCount, ParsesTheParameterAndSkipsBrokenEntries)
{
    const auto entries = AdventureRules::ParseDeadPercentage("1,0.2,0.4;1.5,x,0.3;2,0,0.1");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_FLOAT_EQ(entries[0].Max, 0.4f);
    EXPECT_FLOAT_EQ(entries[1].Ratio, 2.0f);
    EXPECT_TRUE(AdventureRules::ParseDeadPercentage("").empty());
}

TEST(AdventureDoomed, PicksDifferentAdventurersUpToTheGroup)
{
    const std::vector<int> ids{11, 12, 13};
    for (uint32_t seed = 1; seed <= 100; ++seed)
    {
        engine::Random random(seed);
        // The whole group doomed is the whole group, never one short.
        auto all = AdventureRules::FillDeadAdventurersId(ids, 3, random);
        std::sort(all.begin(), all.end());
        EXPECT_EQ(all, ids);
        const auto two = AdventureRules::FillDeadAdventurersId(ids, 2, random);
        EXPECT_EQ(std::set<int>(two.begin(), two.end()).size(), 2u);
        EXPECT_EQ(AdventureRules::FillDeadAdventurersId(ids, 9, random).size(), 3u);
    }
    engine::Random random(1);
    EXPECT_TRUE(AdventureRules::FillDeadAdventurersId(ids, 0, random).empty());
    EXPECT_TRUE(AdventureRules::FillDeadAdventurersId(ids, -2, random).empty());
    EXPECT_TRUE(AdventureRules::FillDeadAdventurersId({}, 3, random).empty());
}

TEST(AdventureWaves, SizesAndIntervalsPerAreaKind)
{
    struct Case
    {
        AdventureType type;
        float speed;
        int size;
        float interval;
    };
    const std::vector<Case> cases{
        {AdventureType::Agility, 1.0f, 3, 2.0f}, {AdventureType::Agility, 2.0f, 3, 1.0f},
        {AdventureType::Agility, 4.0f, 3, 1.0f}, {AdventureType::Force, 1.0f, 6, 4.5f},
        {AdventureType::Force, 2.0f, 6, 2.25f},  {AdventureType::Skill, 1.0f, 3, 2.0f},
        {AdventureType::Skill, 4.0f, 3, 0.5f},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(AdventureArea::WaveSize(c.type), c.size);
        EXPECT_FLOAT_EQ(AdventureArea::WaveInterval(c.type, c.speed), c.interval);
    }
}

// Steps an area in 1/30 s frames until it completes; the game time it took.
float RunArea(AdventureType type, int count, int deadCount, float speed, int* deaths)
{
    std::vector<Adventurer> group(static_cast<size_t>(count));
    std::vector<Adventurer*> pointers;
    for (int i = 0; i < count; ++i)
    {
        group[static_cast<size_t>(i)].EntityId = i + 1;
        group[static_cast<size_t>(i)].X = 1.0f + 0.1f * static_cast<float>(i);
        pointers.push_back(&group[static_cast<size_t>(i)]);
    }
    AdventureArea area(type, 16.0f);
    engine::Random random(3);
    *deaths = 0;
    area.Enter(pointers, deadCount, speed, random, [deaths](Adventurer*) { ++*deaths; });
    float time = 0.0f;
    while (!area.AdventureCompleted() && time < 100.0f)
    {
        area.Update(1.0f / 30.0f);
        time += 1.0f / 30.0f;
    }
    return time;
}

TEST(AdventureWaves, AGroupCrossesInWavesAndTheDoomedDieOnTheWay)
{
    struct Case
    {
        AdventureType type;
        int count;
        int waves;
    };
    // 7 in the river: waves of 3, 3 and 1; 8 at the doors: 6 and 2.
    const std::vector<Case> cases{
        {AdventureType::Agility, 7, 3}, {AdventureType::Force, 8, 2}, {AdventureType::Skill, 3, 1}};
    for (const Case& c : cases)
    {
        int deaths = 0;
        const float time = RunArea(c.type, c.count, 0, 1.0f, &deaths);
        EXPECT_EQ(deaths, 0);
        const float expected = static_cast<float>(c.waves - 1) * AdventureArea::WaveInterval(c.type, 1.0f) +
                               AdventureArea::CrossDuration(c.type);
        EXPECT_NEAR(time, expected, 0.1f) << static_cast<int>(c.type);
        // The doomed die on the way; the area still completes once the others have arrived.
        EXPECT_LE(RunArea(c.type, c.count, 2, 1.0f, &deaths), expected + 0.1f);
        EXPECT_EQ(deaths, 2);
    }
}

TEST(AdventureWaves, MostRightAdventurerTakesTheEarlierOnATie)
{
    Adventurer a{1, 0, AdventureType::Force, 2.0f, 0.0f, false};
    Adventurer b{2, 0, AdventureType::Force, 2.0f, 1.0f, false};
    Adventurer c{3, 0, AdventureType::Force, 1.0f, 0.0f, false};
    EXPECT_EQ(AdventureArea::GetMostRightAdventure({&c, &a, &b}), &a);
    EXPECT_EQ(AdventureArea::GetMostRightAdventure({}), nullptr);
}

TEST(AdventureReward, CoinsScaleWithTheStatueAndTheDoubleRewardItem)
{
    EXPECT_DOUBLE_EQ(AdventureRules::RewardCoin(300.0, 0.0f, std::nullopt), 300.0);
    EXPECT_DOUBLE_EQ(AdventureRules::RewardCoin(300.0, 0.0f, 1.0f), 600.0);
    EXPECT_DOUBLE_EQ(AdventureRules::RewardCoin(300.0, 0.5f, 1.0f), 900.0);
    EXPECT_DOUBLE_EQ(AdventureRules::RewardJadeCoin(5.0, 0.5f), 7.5);
}

TEST(AdventureSkip, OfferFollowsTheRangeHoldingTheWinRate)
{
    const std::vector<AdventureRules::SkipRange> ranges{{0.0f, 0.5f, 0.0f}, {0.5f, 1.0f, 1.0f}};
    int offers = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed)
    {
        engine::Random random(seed);
        EXPECT_TRUE(AdventureRules::ShouldShowSkip(0.7f, ranges, random));
        EXPECT_FALSE(AdventureRules::ShouldShowSkip(1.0f, ranges, random)) << "no range holds 1";
        offers += AdventureRules::ShouldShowSkip(0.2f, ranges, random) ? 1 : 0;
    }
    EXPECT_LE(offers, 1) << "a chance of 0 offers only on the draw 0";
}

TEST(AdventureUnlock, BeginCapacityByKind)
{
    EXPECT_EQ(AdventureRules::BeginCapacity("10,5,6,7", 2), 6);
    EXPECT_EQ(AdventureRules::BeginCapacity("10,5", 3), 0);
    EXPECT_EQ(AdventureRules::BeginCapacity("10,x", 1), 0);
    EXPECT_EQ(AdventureRules::BeginCapacity("10,5", -1), 0);
}

} // namespace
} // namespace Pavondel2
