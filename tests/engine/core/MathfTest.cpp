/*
 * Fixes the edge behaviour of the rounding, clamping and stepping helpers with plain value checks
 * that share no state.
 */
#include "engine/core/Mathf.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace engine;

TEST(MathfTest, RoundingSendsHalvesToTheEvenNeighbour)
{
    struct Case
    {
        double value;
        double even;
    };
    // Halves go both up and down, 1.5 and 2.5 both giving 2. Since -0.0 equals 0.0, the sign of a
    // zero result is not checked.
    const Case cases[] = {{0.5, 0.0},    {1.5, 2.0},   {2.5, 2.0},   {3.5, 4.0},
                          {-0.5, -0.0},  {-1.5, -2.0}, {-2.5, -2.0}, {2.4999, 2.0},
                          {2.5001, 3.0}, {-2.6, -3.0}, {7.0, 7.0}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(Mathf::RoundToEven(c.value), c.even) << c.value;
        EXPECT_EQ(Mathf::RoundToInt(static_cast<float>(c.value)), static_cast<int>(c.even)) << c.value;
    }
    // In C++ a plain cast of NaN or 1e20 to int is undefined, so these results need explicit
    // handling: zero for NaN, the nearest limit for the others.
    EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(Mathf::RoundToInt(1e20f), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Mathf::RoundToInt(-1e20f), std::numeric_limits<int32_t>::min());
}

TEST(MathfTest, FloorCeilClampLerpAndMoveTowards)
{
    EXPECT_EQ(Mathf::FloorToInt(-1.2f), -2);
    EXPECT_EQ(Mathf::FloorToInt(1.9f), 1);
    EXPECT_EQ(Mathf::CeilToInt(-1.9f), -1);
    EXPECT_EQ(Mathf::CeilToInt(1.1f), 2);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-1.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(2.5, 0.0, 3.0), 2.5);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 0.25f), 12.5f);
    // The fraction is held to 0 .. 1, so 2.0 gives the end value and not 30.
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 2.0f), 20.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    // A step longer than the remaining distance stops at the target.
    EXPECT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 4.0f), -4.0f);
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
    // Near 1e6 neighbouring floats are 0.0625 apart, so the tolerance has to grow with the values,
    // while 0.001 is too much near 1.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.05f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
}
