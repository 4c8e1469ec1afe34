/*
 * Drives BaseComponent's frame rate, speed and pause calls and checks their effect on the static
 * engine::Time. That state outlives a test, so the fixture resets it before and after each one.
 */
#include "engine/core/Time.h"
#include "framework/base/BaseComponent.h"

#include <gtest/gtest.h>

namespace
{
using framework::BaseComponent;

class BaseComponentTest : public ::testing::Test
{
protected:
    void SetUp() override { engine::Time::Reset(); }
    void TearDown() override { engine::Time::Reset(); }

    BaseComponent m_Base;
};

TEST_F(BaseComponentTest, FrameRateAndGameSpeedAreTheEngineTimes)
{
    m_Base.SetFrameRate(30);
    EXPECT_EQ(m_Base.FrameRate(), 30);
    EXPECT_EQ(engine::Time::targetFrameRate(), 30);

    EXPECT_TRUE(m_Base.IsNormalGameSpeed());
    m_Base.SetGameSpeed(2.0f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 2.0f);
    EXPECT_FALSE(m_Base.IsNormalGameSpeed());
    m_Base.ResetNormalGameSpeed();
    EXPECT_FLOAT_EQ(m_Base.GameSpeed(), 1.0f);

    // A negative speed is clamped to 0, and a speed of 0 already counts as paused without a
    // PauseGame call.
    m_Base.SetGameSpeed(-3.0f);
    EXPECT_FLOAT_EQ(m_Base.GameSpeed(), 0.0f);
    EXPECT_TRUE(m_Base.IsGamePaused());
}

TEST_F(BaseComponentTest, ResumeBringsBackTheSpeedBeforeThePause)
{
    m_Base.SetGameSpeed(2.0f);
    m_Base.PauseGame();
    EXPECT_TRUE(m_Base.IsGamePaused());
    m_Base.PauseGame(); // a second pause must not forget the speed
    m_Base.ResumeGame();
    EXPECT_FLOAT_EQ(m_Base.GameSpeed(), 2.0f);
    // Resuming a game that is already running leaves its speed alone.
    m_Base.ResumeGame();
    EXPECT_FLOAT_EQ(m_Base.GameSpeed(), 2.0f);
}

} // namespace
