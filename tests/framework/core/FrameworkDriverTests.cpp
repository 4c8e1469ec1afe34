/*
 * Puts a FrameworkDriver into a world and checks that the world's update and application
 * broadcasts reach a registered service. The Recorder turns each callback into a string, so one
 * comparison covers the arguments, the order and the number of calls.
 */
#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "framework/FrameworkTestSupport.h"
#include "framework/core/FrameworkDriver.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using framework::FrameworkEntry;

class Recorder : public framework::FrameworkComponent
{
public:
    std::vector<std::string> Calls;
    void Update(float elapse, float realElapse) override
    {
        Calls.push_back("update " + std::to_string(elapse) + " " + std::to_string(realElapse));
    }
    void OnApplicationFocus(bool hasFocus) override { Calls.push_back("focus " + std::to_string(hasFocus)); }
    void OnApplicationPause(bool paused) override { Calls.push_back("pause " + std::to_string(paused)); }
    void OnApplicationQuit() override { Calls.push_back("quit"); }
};

class FrameworkDriverTest : public framework_test::FrameworkTest
{
protected:
    void SetUp() override { engine::Time::Reset(); }
    void TearDown() override
    {
        // This override replaces the base TearDown, which must still be called or the recorder
        // would stay registered for the next test.
        engine::Time::Reset();
        FrameworkTest::TearDown();
    }
};

TEST_F(FrameworkDriverTest, RunsOneFrameworkUpdatePerFrameWithScaledAndRealSeconds)
{
    auto* recorder = FrameworkEntry::Register(std::make_unique<Recorder>());
    engine::World world;
    world.CreateObject("Launcher")->AddComponent<framework::FrameworkDriver>();

    // The scale is set before the frame begins: 0.25 real seconds times 2 gives the 0.5 scaled
    // seconds expected first in the update line.
    engine::Time::SetTimeScale(2.0f);
    engine::Time::BeginFrame(0.25f);
    world.RunUpdate();
    world.BroadcastApplicationFocus(false);
    world.BroadcastApplicationPause(true);
    world.BroadcastApplicationQuit();

    EXPECT_EQ(recorder->Calls,
              (std::vector<std::string>{"update " + std::to_string(0.5f) + " " + std::to_string(0.25f),
                                        "focus 0", "pause 1", "quit"}));
}

} // namespace
