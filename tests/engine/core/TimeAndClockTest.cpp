/*
 * Drives the frame timer with made-up frame lengths and swaps the clock behind Clock::Now for a
 * manual one. Both are static state, so the fixture resets the timer around each test and puts the
 * system clock back afterwards.
 */
#include "engine/core/Clock.h"
#include "engine/core/Time.h"

#include <chrono>
#include <ctime>
#include <gtest/gtest.h>

using namespace engine;

namespace
{
class TimeAndClockTest : public ::testing::Test
{
protected:
    void SetUp() override { Time::Reset(); }
    void TearDown() override
    {
        Time::Reset();
        Clock::ResetToSystem();
    }
};
} // namespace

TEST_F(TimeAndClockTest, FramesAdvanceScaledAndUnscaledTime)
{
    Time::SetTimeScale(2.0f);
    Time::BeginFrame(0.5f);
    EXPECT_EQ(Time::frameCount(), 1);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.5f);
    // A negative scale becomes 0. The second frame then adds nothing to scaled time but 0.5 to
    // unscaled time, and the third adds only to the frame count, so both totals end at 1.0.
    Time::SetTimeScale(-3.0f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Time::BeginFrame(0.5f);
    Time::BeginFrame(-1.0f); // counts as an empty frame
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_FLOAT_EQ(Time::time(), 1.0f);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 1.0f);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 1.0);
    Time::SetTargetFrameRate(30);
    EXPECT_EQ(Time::targetFrameRate(), 30);

    Time::Reset();
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::time(), 0.0f);
}

TEST_F(TimeAndClockTest, AManualClockMovesOnlyWhenAdvanced)
{
    const DateTime start = DateTime::FromParts(2024, 12, 31, 23, 59, 30);
    auto clock = std::make_shared<ManualClock>(start);
    Clock::Set(clock);
    EXPECT_EQ(Clock::Now(), start);
    Clock::Current()->Advance(45.0);
    EXPECT_EQ(Clock::Now().ToString(), "2025-01-01 00:00:15");
    EXPECT_DOUBLE_EQ(clock->AdvancedSeconds(), 45.0);

    Clock::Set(nullptr);
    // The test still holds the manual clock, so a new clock can't have the same address.
    EXPECT_NE(Clock::Current(), clock);
}

TEST_F(TimeAndClockTest, TheSystemClockReadsTheMachinesLocalTime)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0. Its seconds may reach 60 for a leap second, so
    // they are capped at 59.
    const DateTime expected =
        DateTime::FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                            local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec);
    const DateTime read = Clock::Now();
    // Leaves room for the time that passes between the two readings, yet is far below the 3600
    // seconds tried next.
    EXPECT_LT(std::abs((read - expected).TotalSeconds()), 5.0);
    Clock::Current()->Advance(3600.0); // ignored
    EXPECT_LT(std::abs((Clock::Now() - expected).TotalSeconds()), 5.0);
}
