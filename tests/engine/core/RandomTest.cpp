/*
 * Tests the bounds of the random draws, their repeatability from a seed, and GUID text made beside
 * the shared generator. Local generators with fixed seeds serve the range tests, so their outcome
 * doesn't vary from run to run. The shared generator is static state, so tests that use it call
 * InitState first.
 */
#include "engine/core/Random.h"

#include "engine/core/Guid.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

using namespace engine;

TEST(RandomTest, IntegerRangesExcludeTheUpperEndAndInclusiveRangesDoNot)
{
    Random r(7);
    std::set<int> seen;
    std::set<int> seenInclusive;
    for (int i = 0; i < 5000; ++i)
    {
        const int v = r.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
        const int w = r.RangeInclusive(-2, 3);
        ASSERT_GE(w, -2);
        ASSERT_LE(w, 3);
        seenInclusive.insert(w);
    }
    // Thousands of draws over five or six values should meet every one, which shows that no end is
    // left out by mistake.
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(seenInclusive, (std::set<int>{-2, -1, 0, 1, 2, 3}));

    // An empty or reversed integer range gives its first argument.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 1), 5);
    EXPECT_EQ(r.RangeInclusive(4, 4), 4);
    // The widest ranges work without overflow.
    for (int i = 0; i < 100; ++i)
    {
        EXPECT_LT(r.Range(INT32_MIN, INT32_MAX), INT32_MAX);
        // This range holds 2^32 values, one more than a 32-bit count can store. Any int is a valid
        // result, so the call has nothing to compare.
        r.RangeInclusive(INT32_MIN, INT32_MAX);
        EXPECT_GE(r.RangeInclusive(INT32_MAX - 1, INT32_MAX), INT32_MAX - 1);
    }
}

TEST(RandomTest, FloatDrawsStayInsideBothEnds)
{
    Random r(11);
    // The lowest starts high and the highest low, so the first draws replace them.
    float lo = 1.0f;
    float hi = 0.0f;
    for (int i = 0; i < 100000; ++i)
    {
        const float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        const float f = r.Range(0.1f, 0.3f);
        ASSERT_GE(f, 0.1f);
        ASSERT_LE(f, 0.3f);
        // Unlike the integer range, a float range takes its ends in either order.
        const float g = r.Range(2.0f, -2.0f);
        ASSERT_GE(g, -2.0f);
        ASSERT_LE(g, 2.0f);
        const double d = r.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_EQ(r.Range(4.5f, 4.5f), 4.5f);
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence)
{
    Random a(12345);
    Random b(12345);
    Random c(12346);
    std::vector<uint32_t> first;
    bool differs = false;
    for (int i = 0; i < 64; ++i)
    {
        const uint32_t v = a.NextUInt();
        first.push_back(v);
        EXPECT_EQ(v, b.NextUInt());
        // Once a difference is found, the third generator is no longer drawn from, as one
        // difference is enough.
        differs = differs || v != c.NextUInt();
    }
    EXPECT_TRUE(differs);
    // Pinned so that a change of algorithm (which would change every seeded run) is noticed.
    Random pinned(1);
    EXPECT_EQ(pinned.NextUInt(), 630467305u);
    EXPECT_EQ(pinned.NextUInt(), 3845195514u);
    EXPECT_EQ(pinned.NextUInt(), 4157481967u);
    Random zero(0);
    // Seed 0 must not leave the generator giving nothing but zeros.
    EXPECT_NE(zero.NextUInt() | zero.NextUInt(), 0u);

    Random::InitState(99);
    const int x = Random::Shared().Range(0, 1000000);
    Random::InitState(99);
    EXPECT_EQ(Random::Shared().Range(0, 1000000), x);
    EXPECT_EQ(Random::SharedSeed(), 99u);
}

TEST(RandomTest, GuidsAreVersionFourTextAndFollowTheSeedWithoutTakingSharedDraws)
{
    Random::InitState(5);
    const std::string g1 = NewGuidText();
    const std::string g2 = NewGuidText();
    // This draw comes after two GUIDs, and the one below comes before them. Equal results show
    // that GUIDs take nothing from the shared sequence.
    const int afterGuids = Random::Shared().Range(0, 1 << 30);

    ASSERT_EQ(g1.size(), 36u);
    for (size_t i = 0; i < g1.size(); ++i)
    {
        if (i == 8 || i == 13 || i == 18 || i == 23)
        {
            EXPECT_EQ(g1[i], '-');
        }
        else
        {
            EXPECT_NE(std::string("0123456789abcdef").find(g1[i]), std::string::npos) << g1;
        }
    }
    // A version 4 GUID has 4 as its version digit and one of 8, 9, a or b as its variant digit.
    // The length was asserted first, so these indexes exist.
    EXPECT_EQ(g1[14], '4');
    EXPECT_NE(std::string("89ab").find(g1[19]), std::string::npos);
    EXPECT_NE(g1, g2);

    Random::InitState(5);
    const int withoutGuids = Random::Shared().Range(0, 1 << 30);
    EXPECT_EQ(afterGuids, withoutGuids);
    // The same seed gives the same GUIDs, even with a shared draw taken before them.
    EXPECT_EQ(NewGuidText(), g1);
    EXPECT_EQ(NewGuidText(), g2);
}
