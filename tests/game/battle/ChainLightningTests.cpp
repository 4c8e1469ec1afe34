#include "engine/core/Random.h"
#include "game/battle/ChainLightning.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
using engine::Vector3;
using Pavondel2::ChainLightning;

// The field's values (displacement 3, detail 0.5) split the line three times: 9 points from start to end,
// each inner point off the straight by no more than the displacements that moved it (1.5 + 0.75 + 0.375 on
// each axis).
TEST(ChainLightning, DefaultsGiveNinePointsFromStartToEndWithBoundedJitter)
{
    engine::Random random(7);
    const Vector3 a{-3.2f, 0.6f};
    const Vector3 b{3.2f, 0.6f};
    const auto points = ChainLightning::Points(a, b, 3.0f, 0.5f, random);
    ASSERT_EQ(points.size(), 9u);
    EXPECT_FLOAT_EQ(points.front().x, a.x);
    EXPECT_FLOAT_EQ(points.back().x, b.x);
    EXPECT_FLOAT_EQ(points.back().y, b.y);
    bool jagged = false;
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
    {
        const float straightX = a.x + (b.x - a.x) * static_cast<float>(i) / 8.0f;
        EXPECT_LE(std::abs(points[i].x - straightX), 2.625f + 1e-4f) << i;
        EXPECT_LE(std::abs(points[i].y - a.y), 2.625f + 1e-4f) << i;
        jagged = jagged || std::abs(points[i].y - a.y) > 1e-3f;
    }
    EXPECT_TRUE(jagged);

    // A detail above the displacement: no split, just the two ends.
    EXPECT_EQ(ChainLightning::Points(a, b, 0.4f, 0.5f, random).size(), 2u);
}

} // namespace
