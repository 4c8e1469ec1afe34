/*
 * Checks how framework::Log fills numbered placeholders and hands the text to the engine log at
 * the matching level. Most tests read the lines back through a LogCapture; the last one installs
 * the spdlog sink and reads stderr instead.
 */
#include "framework/FrameworkTestSupport.h"
#include "framework/core/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>

namespace
{
using framework::Log;

TEST(LogTest, FormatsNumberedPlaceholdersAtEachLevel)
{
    framework_test::LogCapture log;
    Log::Debug("{0}:[{1}] completed", "SwitchTraineeTask", 3);
    Log::Info("Load data table '{0}' OK.", std::string("Assets/Game/DataTables/Map.txt"));
    // Arguments are picked by index, so the second one is printed first, and a bool comes out as
    // True.
    Log::Warning("{1} before {0}", 1.5f, true);
    // The 00 format pads to two digits, so 5 and 7 become 05:07.
    Log::Error("Time {0:00}:{1:00}", 5, 7);
    // Without arguments the text passes through as it is, so braces in it do no harm.
    Log::Fatal("plain {text} without arguments");

    ASSERT_EQ(log.Lines().size(), 5u);
    EXPECT_EQ(log.Lines()[0].Level, engine::LogLevel::Debug);
    EXPECT_EQ(log.Lines()[0].Text, "SwitchTraineeTask:[3] completed");
    EXPECT_EQ(log.Lines()[1].Level, engine::LogLevel::Info);
    EXPECT_EQ(log.Lines()[1].Text, "Load data table 'Assets/Game/DataTables/Map.txt' OK.");
    EXPECT_EQ(log.Lines()[2].Level, engine::LogLevel::Warning);
    EXPECT_EQ(log.Lines()[2].Text, "True before 1.5");
    EXPECT_EQ(log.Lines()[3].Level, engine::LogLevel::Error);
    EXPECT_EQ(log.Lines()[3].Text, "Time 05:07");
    EXPECT_EQ(log.Lines()[4].Level, engine::LogLevel::Fatal);
    EXPECT_EQ(log.Lines()[4].Text, "plain {text} without arguments");
}

TEST(LogTest, AMalformedFormatKeepsTheTextAndTheArguments)
{
    framework_test::LogCapture log;
    // An unclosed brace or an index past the last argument does not throw: the raw format is
    // logged, followed by the arguments in brackets.
    Log::Warning("Broken {0", 12, "x");
    Log::Warning("Missing {2}", 1);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].Text, "Broken {0 [12, x]");
    EXPECT_EQ(log.Lines()[1].Text, "Missing {2} [1]");
}

TEST(LogTest, MessagesBelowTheMinimumLevelAreDropped)
{
    framework_test::LogCapture log;
    engine::Log::SetMinLevel(engine::LogLevel::Warning);
    Log::Info("dropped {0}", 1);
    Log::Warning("kept {0}", 2);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].Text, "kept 2");
}

TEST(LogTest, TheSpdlogSinkStampsEachLineWithTimeAndLevel)
{
    // The minimum level is shared by the whole process, so it is saved here and put back below;
    // Debug lets the second message through.
    const engine::LogLevel previous = engine::Log::MinLevel();
    engine::Log::SetMinLevel(engine::LogLevel::Debug);
    testing::internal::CaptureStderr();
    Log::UseSpdlog();
    Log::Warning("Can not load UI form '{0}' from data table.", 12);
    Log::Debug("enter splash");
    engine::Log::ResetSink();
    const std::string output = testing::internal::GetCapturedStderr();
    engine::Log::SetMinLevel(previous);

    // The first pattern pins the stamp down to milliseconds, the second only the kinds of
    // characters in it.
    EXPECT_THAT(output,
                testing::MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3} "
                                      "\\[warning\\] Can not load UI form '12' from data table\\.\n"
                                      "[0-9-]+ [0-9:.]+ \\[debug\\] enter splash\n"));
}

} // namespace
