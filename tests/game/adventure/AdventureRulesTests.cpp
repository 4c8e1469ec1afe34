/*
 * Checks the adventure rules and the area simulation on their own, without starting the game. The
 * rule tests feed small tables and texts to AdventureRules and repeat random draws over many fixed
 * seeds, so a failure can be replayed. The area tests place adventurers in an AdventureArea, call
 * Enter, then step Update in 1/30 s frames while watching poses, doors, whirlpools, effects and
 * the death callback. Group and Pointers build whole parties, while Crossing sends a single walker
 * over lanes laid out by hand, so the place of each event can be worked out in advance.
 */
#include "engine/core/Random.h"
#include "game/adventure/AdventureArea.h"
#include "game/adventure/AdventureRules.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace Pavondel2
{
namespace
{

// Each entry is a ratio of group size to need, followed by the lower and upper share of the
// required adventurers lost at that ratio.
const std::vector<DeadPercentageEntry> kTwoEntries{{1.0f, 0.2f, 0.4f}, {2.0f, 0.5f, 0.6f}};

TEST(AdventureDeadCount, WonAndLostDrawsFollowTheTable)
{
    struct Case
    {
        const char* what;
        // The cases use only 1, which always wins, and -1, which no draw can win, so the outcome
        // is fixed and only the number of dead varies.
        float winRate;
        int count;
        int need;
        std::vector<DeadPercentageEntry> entries;
        int minDead;
        int maxDead;
    };
    // Traced for 6 sent with 3 needed and a lost draw: the ratio 2 picks the last entry, whose 0.5
    // to 0.6 of 3 is 1.5 to 1.8. The 3 extra plus 2 required, a part counting as a whole one, make
    // 5. Without a matching entry it is 3 extra plus 1, so 4. With a need of 0 the count is 5 for
    // a group of 4; FillDeadAdventurersId caps such a number at the group's size.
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
    // Counts the runs that lose 1 of the 2 extra adventurers; the remaining runs should lose 2.
    int one = 0;
    int lostBelowNeed = 0;
    const int runs = 4000;
    for (uint32_t seed = 1; seed <= runs; ++seed)
    {
        engine::Random random(seed);
        one += AdventureRules::CalDeadCount(1.0f, 5, 3, kTwoEntries, random) == 1 ? 1 : 0;
        // A second generator from the same seed keeps the lost draw independent of how many
        // numbers the won draw used up.
        engine::Random lost(seed);
        // Reads as (5 - dead) < 3: fewer survivors than the chapter needs.
        lostBelowNeed += 5 - AdventureRules::CalDeadCount(0.0f, 5, 3, kTwoEntries, lost) < 3 ? 1 : 0;
    }
    // For 4000 even draws the standard deviation of the share is about 0.008, so 0.04 leaves some
    // five of them and still catches a lopsided split.
    EXPECT_NEAR(static_cast<double>(one) / runs, 0.5, 0.04);
    // A win rate of 0 still wins the draw r = 0 now and then; every other draw keeps fewer than need.
    EXPECT_GE(lostBelowNeed, runs - 5);
}

TEST(AdventureDeadCount, ParsesTheParameterAndSkipsBrokenEntries)
{
    // The middle entry has one unreadable number and is dropped whole, so the third entry moves up
    // to index 1.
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
        // The picks come in random order, so they are sorted before being compared with the ids.
        std::sort(all.begin(), all.end());
        EXPECT_EQ(all, ids);
        const auto two = AdventureRules::FillDeadAdventurersId(ids, 2, random);
        // A set drops repeats, so a size of 2 proves that two different adventurers were picked.
        EXPECT_EQ(std::set<int>(two.begin(), two.end()).size(), 2u);
        // Asking for 9 out of 3 gives all 3, so a death count above the group size is harmless.
        EXPECT_EQ(AdventureRules::FillDeadAdventurersId(ids, 9, random).size(), 3u);
    }
    engine::Random random(1);
    // Zero, a negative count and an empty group all pick nobody.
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
    // The interval is the one at normal speed divided by the speed, as in 4.5 / 2 = 2.25 at the
    // doors. The river alone stops at 1 s: at speed 4 the division would give 0.5, yet 1 is
    // expected, while the mountain does go down to 0.5.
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

// A group of `count` standing on the near side, one behind another.
std::vector<Adventurer> Group(int count)
{
    // Ids start at 1 and follow the order in the vector. Y runs from -1 to 0.5 in steps of 0.3 and
    // starts over with the seventh member.
    std::vector<Adventurer> group(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        group[static_cast<size_t>(i)].EntityId = i + 1;
        group[static_cast<size_t>(i)].X = 1.0f + 0.1f * static_cast<float>(i);
        group[static_cast<size_t>(i)].Y = -1.0f + 0.3f * static_cast<float>(i % 6);
    }
    return group;
}

// The pointers lead into the caller's vector, which must outlive the area and must not grow while
// the area uses it.
std::vector<Adventurer*> Pointers(std::vector<Adventurer>& group)
{
    std::vector<Adventurer*> pointers;
    for (Adventurer& a : group)
    {
        pointers.push_back(&a);
    }
    return pointers;
}

// Steps an area in 1/30 s frames until it completes; the game time it took.
float Complete(AdventureArea& area, float limit = 100.0f)
{
    // The limit ends the loop when an area never completes; the returned time is then about 100 s
    // and fails the caller's comparison.
    float time = 0.0f;
    while (!area.AdventureCompleted() && time < limit)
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
        {AdventureType::Agility, 7, 3}, {AdventureType::Force, 8, 2}, {AdventureType::Skill, 4, 2}};
    for (const Case& c : cases)
    {
        // The same crossing with and without doomed members: waves and timing must hold in both
        // cases.
        for (const int deadCount : {0, 2})
        {
            std::vector<Adventurer> group = Group(c.count);
            AdventureArea area(c.type, 16.0f);
            engine::Random random(3);
            int deaths = 0;
            area.Enter(Pointers(group), deadCount, 1.0f, random, [&deaths](Adventurer*) { ++deaths; });
            // Each wave fills the lanes in order and leaves one interval after the one before.
            std::vector<int> perWave(static_cast<size_t>(c.waves), 0);
            // The area is done when the latest arrival is in, and that is the largest sum of
            // leaving time and crossing time, not simply the last wave's.
            float last = 0.0f;
            for (const Adventurer& a : group)
            {
                // Leaving time divided by the interval gives the wave. In the river, with 2 s
                // between waves, leaving at 4 s means wave 2, the third one.
                const float leave = area.LeaveSeconds(a.EntityId);
                const int wave =
                    static_cast<int>(std::lround(leave / AdventureArea::WaveInterval(c.type, 1.0f)));
                // Must be fatal, as the wave is used as an index into perWave right after.
                ASSERT_LT(wave, c.waves) << static_cast<int>(c.type);
                ++perWave[static_cast<size_t>(wave)];
                last = std::max(last, leave + area.PlannedSeconds(a.EntityId));
            }
            EXPECT_EQ(perWave.front(), AdventureArea::WaveSize(c.type)) << static_cast<int>(c.type);
            // The last wave takes what is left: 7 - 2 * 3 = 1 in the river, 8 - 6 = 2 at the
            // doors.
            EXPECT_EQ(perWave.back(), c.count - (c.waves - 1) * AdventureArea::WaveSize(c.type));
            const float time = Complete(area);
            // The tolerance covers the overshoot of one frame, since completion is only noticed at
            // the end of a 1/30 s step.
            EXPECT_NEAR(time, last, 0.05f) << static_cast<int>(c.type) << " with " << deadCount << " doomed";
            // The doomed die on the way; the area still completes once the others have arrived.
            EXPECT_EQ(deaths, deadCount);
            // The callback and the Dead flag have to agree on the number of deaths.
            EXPECT_EQ(std::count_if(group.begin(), group.end(), [](const Adventurer& a) { return a.Dead; }),
                      deadCount);
        }
    }
}

// One adventurer sent alone across an area of these lanes; `doomed` dies there.
struct Crossing
{
    // The area is given a pointer to `who` and a callback that captures `this`, so a Crossing must
    // stay where it was built and not be copied or moved. The lanes need at least one point,
    // because the walker takes its Y from the first.
    explicit Crossing(AdventureType type, std::vector<std::vector<LanePoint>> lanes, bool doomed)
        : area(type, 12.0f)
    {
        AreaGeometry g = AdventureArea::DefaultGeometry(type, 0.0f, 12.0f);
        g.Lanes = std::move(lanes);
        // The lanes have to be set before Enter, which sends the walker across them.
        area.SetGeometry(g);
        who.EntityId = 1;
        who.Y = g.Lanes.front().front().Y;
        area.Enter({&who}, doomed ? 1 : 0, 1.0f, random, [this](Adventurer* a) { dead = a; });
    }
    // Steps until `done` holds; false when it never does within the limit.
    template <class Done> bool StepUntil(Done done, float limit = 30.0f)
    {
        // The condition is tested before every step and once more after the last, so a condition
        // may also record what it sees frame by frame. Poses are collected after each step.
        for (float t = 0.0f; t < limit; t += 1.0f / 30.0f)
        {
            if (done())
            {
                return true;
            }
            area.Update(1.0f / 30.0f);
            poses.insert(who.Pose);
        }
        return done();
    }

    AdventureArea area;
    Adventurer who;
    Adventurer* dead = nullptr;
    engine::Random random{5};
    std::set<AdventurerPose> poses;
};

TEST(AdventureRiver, SurvivorsHopAndRestOnEveryStoneAndTheDoomedDrownInAWhirlpool)
{
    // Points are X, Y and kind. What a kind means depends on the area: 1 is a whirlpool here, but
    // a climb on the mountain.
    const std::vector<std::vector<LanePoint>> lanes{{{3.0f, 0.0f, 0}, {4.5f, 0.0f, 1}, {6.0f, 0.0f, 0}}};
    Crossing safe(AdventureType::Agility, lanes, false);
    // Three stones hopped (0.3 s) and rested on (0.5 s), the hop onto the bank, the walk, a last rest.
    EXPECT_GT(safe.area.PlannedSeconds(1), 3 * 0.8f + 0.3f + 0.5f);
    float topScale = 1.0f;
    ASSERT_TRUE(safe.StepUntil(
        [&]
        {
            // The peak has to be tracked during the crossing, as the figure is back to its normal
            // size between hops.
            topScale = std::max(topScale, safe.who.Scale);
            return safe.area.AdventureCompleted();
        }));
    EXPECT_EQ(safe.dead, nullptr);
    EXPECT_NEAR(topScale, 1.3f, 0.05f) << "a hop stretches the figure at its top";
    EXPECT_TRUE(safe.poses.count(AdventurerPose::OnStone));
    EXPECT_FALSE(safe.poses.count(AdventurerPose::Fall));

    Crossing doomed(AdventureType::Agility, lanes, true);
    bool spun = false;
    ASSERT_TRUE(doomed.StepUntil(
        [&]
        {
            // Latched, because the spinning has already stopped by the time the death is seen.
            spun = spun || doomed.area.SwirlSpinning(0, 1);
            return doomed.dead != nullptr;
        }));
    // The only whirlpool of the row is on the second stone: it drowns there, its ghost rising above.
    EXPECT_TRUE(spun);
    EXPECT_FALSE(doomed.area.SwirlSpinning(0, 1)) << "the whirlpool calms once it has taken its victim";
    EXPECT_NEAR(doomed.who.X, 4.5f, 1e-3f);
    const auto effects = doomed.area.TakeEffects();
    // Fatal, since the first element is read next.
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].What, AdventureEffect::Kind::Ghost);
    EXPECT_NEAR(effects[0].X, 4.5f, 1e-3f);
    // The river waits for the ghost before it completes.
    EXPECT_FALSE(doomed.area.AdventureCompleted());
    // The limit is the ghost's own time plus 0.1 s, so completing any later than that counts as a
    // failure.
    EXPECT_TRUE(doomed.StepUntil([&] { return doomed.area.AdventureCompleted(); },
                                 AdventureArea::GhostSeconds + 0.1f));
    EXPECT_TRUE(doomed.who.Gone);
}

TEST(AdventureDoors, EachDoorShowsBrokenUntilItsBreakerIsPastOrDead)
{
    // Doors 0.8 apart: the breaker of the first still stands by it when it strikes the second.
    const std::vector<std::vector<LanePoint>> lanes{{{3.0f, 0.0f, 0}, {3.8f, 0.0f, 0}, {8.0f, 0.0f, 0}}};
    Crossing safe(AdventureType::Force, lanes, false);
    ASSERT_TRUE(safe.StepUntil([&] { return safe.area.DoorBroken(0, 0); }));
    EXPECT_FALSE(safe.area.DoorBroken(0, 1));
    // By the time the door at 8.0 is struck, the breaker has long left the one at 3.0.
    ASSERT_TRUE(safe.StepUntil([&] { return safe.area.DoorBroken(0, 2); }));
    EXPECT_FALSE(safe.area.DoorBroken(0, 0)) << "a door passed stands whole again";
    ASSERT_TRUE(safe.StepUntil([&] { return safe.area.AdventureCompleted(); }));
    EXPECT_EQ(safe.dead, nullptr);
    EXPECT_TRUE(safe.poses.count(AdventurerPose::Strike));

    // Seeds whose doomed dies at the second door: the first stays broken no longer than its life.
    bool seen = false;
    for (uint32_t seed = 1; seed < 40 && !seen; ++seed)
    {
        Crossing doomed(AdventureType::Force, lanes, true);
        // The constructor has already entered the walker with seed 5. Reseeding and entering again
        // lets each pass of the loop draw its own place of death.
        doomed.random = engine::Random(seed);
        doomed.area.Enter({&doomed.who}, 1, 1.0f, doomed.random, [&](Adventurer* a) { doomed.dead = a; });
        bool firstBroken = false;
        ASSERT_TRUE(doomed.StepUntil(
            [&]
            {
                firstBroken = firstBroken || doomed.area.DoorBroken(0, 0);
                return doomed.dead != nullptr;
            }));
        // 3.5 lies between the doors at 3.0 and 3.8, so the X at death tells the first door from
        // the later ones.
        if (doomed.who.X < 3.5f)
        {
            continue; // died at the first door
        }
        seen = true;
        EXPECT_TRUE(firstBroken);
        // The doors are read one step after the death, once the area has been updated with its
        // breaker dead.
        doomed.area.Update(1.0f / 30.0f);
        EXPECT_FALSE(doomed.area.DoorBroken(0, 0)) << "the break ends with its breaker's death";
        EXPECT_FALSE(doomed.area.DoorBroken(0, 1)) << "the door of its death is struck in vain";
        // A spike shot up under it, then its ghost rose; the area did not wait for the ghost.
        const auto effects = doomed.area.TakeEffects();
        // The order counts as well as the number: the spike is reported before the ghost.
        ASSERT_EQ(effects.size(), 2u);
        EXPECT_EQ(effects[0].What, AdventureEffect::Kind::Spike);
        EXPECT_EQ(effects[1].What, AdventureEffect::Kind::Ghost);
        // Unlike the river, this area completes at once although the body is not Gone yet.
        EXPECT_TRUE(doomed.area.AdventureCompleted());
        EXPECT_FALSE(doomed.who.Gone) << "its death still plays out";
    }
    // Without this the test could pass with every seed skipped and none of the checks above run.
    EXPECT_TRUE(seen);
}

TEST(AdventureMountain, ClimbsAreCrawledAndTheDoomedFallAtAWayDown)
{
    // Plain ground, two climbs, a way down, plain ground.
    const std::vector<std::vector<LanePoint>> lanes{
        {{3.0f, 0.0f, 0}, {4.0f, 1.0f, 1}, {5.0f, 2.0f, 1}, {6.0f, 1.0f, 2}, {7.0f, 0.0f, 0}}};
    Crossing safe(AdventureType::Skill, lanes, false);
    std::set<int> crawledTo;
    ASSERT_TRUE(safe.StepUntil(
        [&]
        {
            if (safe.who.Pose == AdventurerPose::Crawl)
            {
                // Rounding up names the route point being climbed to, which works because the
                // points lie at whole X values: 3.4 gives 4. Taking off 0.001 first keeps a walker
                // standing on 4.0, or a hair past it, counted as heading for 4 and not 5.
                crawledTo.insert(static_cast<int>(std::ceil(safe.who.X - 1e-3f)));
            }
            return safe.area.AdventureCompleted();
        }));
    EXPECT_EQ(crawledTo, (std::set<int>{4, 5})) << "only the climbs are crawled";
    EXPECT_EQ(safe.dead, nullptr);

    Crossing doomed(AdventureType::Skill, lanes, true);
    ASSERT_TRUE(doomed.StepUntil([&] { return doomed.dead != nullptr; }));
    // Death is expected at the point of kind 2, not at the climbs of kind 1 that come before it.
    EXPECT_NEAR(doomed.who.X, 6.0f, 1e-3f) << "the only way down of the route";
    EXPECT_NEAR(doomed.who.Y, 1.0f, 1e-3f);
}

TEST(AdventureWaves, MostRightAdventurerTakesTheEarlierOnATie)
{
    Adventurer a{1, 0, AdventureType::Force, 2.0f, 0.0f, false};
    Adventurer b{2, 0, AdventureType::Force, 2.0f, 1.0f, false};
    Adventurer c{3, 0, AdventureType::Force, 1.0f, 0.0f, false};
    // a and b share the largest X; a stands before b in the list and wins, while c is listed first
    // but lies further left.
    EXPECT_EQ(AdventureArea::GetMostRightAdventure({&c, &a, &b}), &a);
    EXPECT_EQ(AdventureArea::GetMostRightAdventure({}), nullptr);
}

TEST(AdventureReward, CoinsScaleWithTheStatueAndTheDoubleRewardItem)
{
    EXPECT_DOUBLE_EQ(AdventureRules::RewardCoin(300.0, 0.0f, std::nullopt), 300.0);
    EXPECT_DOUBLE_EQ(AdventureRules::RewardCoin(300.0, 0.0f, 1.0f), 600.0);
    // The two bonuses multiply: 300 * 1.5 * 2 = 900, where adding them would give 750.
    EXPECT_DOUBLE_EQ(AdventureRules::RewardCoin(300.0, 0.5f, 1.0f), 900.0);
    // Jade coins take only the statue's bonus: 5 * 1.5 = 7.5.
    EXPECT_DOUBLE_EQ(AdventureRules::RewardJadeCoin(5.0, 0.5f), 7.5);
}

TEST(AdventureSkip, OfferFollowsTheRangeHoldingTheWinRate)
{
    const std::vector<AdventureRules::SkipRange> ranges{{0.0f, 0.5f, 0.0f}, {0.5f, 1.0f, 1.0f}};
    int offers = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed)
    {
        engine::Random random(seed);
        // 0.7 falls into the second range, whose chance of 1 offers on every draw.
        EXPECT_TRUE(AdventureRules::ShouldShowSkip(0.7f, ranges, random));
        // The upper end of a range is exclusive, so a win rate of exactly 1 gets no offer even
        // though the last range ends there.
        EXPECT_FALSE(AdventureRules::ShouldShowSkip(1.0f, ranges, random)) << "no range holds 1";
        offers += AdventureRules::ShouldShowSkip(0.2f, ranges, random) ? 1 : 0;
    }
    EXPECT_LE(offers, 1) << "a chance of 0 offers only on the draw 0";
}

TEST(AdventureSkip, RangesAndChancesAreReadInPairsOrNotAtAll)
{
    std::string error;
    // Commas and semicolons separate alike here: the six numbers are taken two by two into three
    // ranges, matched in order with the three chances.
    const auto ranges = AdventureRules::ParseSkipRanges("0,0.3;0.3,0.6,0.6,1", "0.6;0.4;0.2", &error);
    ASSERT_EQ(ranges.size(), 3u) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_FLOAT_EQ(ranges[1].Low, 0.3f);
    EXPECT_FLOAT_EQ(ranges[1].High, 0.6f);
    EXPECT_FLOAT_EQ(ranges[2].Rate, 0.2f);

    // Each broken text gives no ranges (so no offer) and a reason.
    const struct
    {
        const char* Sections;
        const char* Rates;
        const char* Reason;
    } broken[] = {
        {"0,0.3;0.3", "0.6;0.4", "pairs"}, {"", "0.5", "pairs"},
        {"0,x", "0.5", "not a number"},    {"0,0.5;0.5,1", "0.5", "2 win-rate ranges but 1 skip chances"},
        {"0,0.5", "1.5", "not a chance"},  {"0.5,0.2", "0.5", "ends below its start"},
    };
    for (const auto& c : broken)
    {
        // Cleared for each case, so a reason left over from the one before cannot satisfy the
        // search.
        error.clear();
        EXPECT_TRUE(AdventureRules::ParseSkipRanges(c.Sections, c.Rates, &error).empty()) << c.Sections;
        EXPECT_NE(error.find(c.Reason), std::string::npos) << c.Sections << ": " << error;
    }
}

TEST(AdventureUnlock, BeginCapacityByKind)
{
    // The kind is a zero-based position in the list, so 2 picks the third number, 6. A position
    // past the end, an unreadable number and a negative position all give 0.
    EXPECT_EQ(AdventureRules::BeginCapacity("10,5,6,7", 2), 6);
    EXPECT_EQ(AdventureRules::BeginCapacity("10,5", 3), 0);
    EXPECT_EQ(AdventureRules::BeginCapacity("10,x", 1), 0);
    EXPECT_EQ(AdventureRules::BeginCapacity("10,5", -1), 0);
}

} // namespace
} // namespace Pavondel2
