/*
 * Drives ScriptRunner through its public calls with short text scripts. Load turns the text into
 * lines or refuses it with a message, and Step then runs commands until one of them has to wait.
 * Register takes a check for the line and a factory for the command object, and it comes before
 * Load because a script that names an unknown command does not load.
 */
#include "framework/host/ScriptRunner.h"

#include <gtest/gtest.h>

namespace framework
{
namespace
{

constexpr float Frame = 1.0f / 30.0f;

// Runs the script frame by frame (at most `limit` frames); returns the frames it took.
int RunToEnd(ScriptRunner& runner, int limit = 10000)
{
    // Counts the steps that returned Running, so a script that ends in its first step gives 0.
    // Done and Failed both end the loop; callers tell them apart by Status.
    int frames = 0;
    float delta = 0.0f;
    while (runner.Step(delta) == ScriptStatus::Running && frames < limit)
    {
        ++frames;
        delta = Frame;
    }
    return frames;
}

TEST(ScriptRunner, CommandsRunInOrderEachWaitingForThePrevious)
{
    // Declared before the runner so that it outlives the commands, which keep a pointer to it.
    std::vector<std::string> done;
    ScriptRunner runner;
    runner.Register(
        "mark", [](const ScriptLine& line) { return ScriptRunner::ExpectArgCount(line, 1); },
        [&done](const ScriptLine& line)
        {
            struct Mark final : ScriptCommand
            {
                std::vector<std::string>* Done;
                std::string Name;
                ScriptStatus Begin(std::string&) override
                {
                    Done->push_back(Name);
                    return ScriptStatus::Done;
                }
            };
            auto m = std::make_unique<Mark>();
            m->Done = &done;
            // Relies on the check above, which asks for exactly one argument.
            m->Name = line.Args[0];
            return m;
        });
    std::string error;
    ASSERT_TRUE(runner.Load("# a comment\n\nmark a\nframes 3\n  mark b\r\nwait 1\nmark c", error)) << error;
    // The comment and the blank line are not counted, and the indent and carriage return around
    // 'mark b' do no harm.
    EXPECT_EQ(runner.LineCount(), 5u);

    // One step runs 'mark a' and goes straight on to 'frames 3', where it has to wait.
    EXPECT_EQ(runner.Step(0.0f), ScriptStatus::Running);
    EXPECT_EQ(done, (std::vector<std::string>{"a"}));
    int frames = 0;
    while (runner.Step(Frame) == ScriptStatus::Running)
    {
        ++frames;
        if (frames == 2)
        {
            EXPECT_EQ(done.size(), 1u) << "frames 3 still running";
        }
    }
    // Three frames, then thirty frames of 1/30 s.
    EXPECT_EQ(frames, 32);
    EXPECT_EQ(done, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(runner.Status(), ScriptStatus::Done);
}

TEST(ScriptRunner, ZeroWaitsAndAnEmptyScriptFinishAtOnce)
{
    ScriptRunner runner;
    std::string error;
    ASSERT_TRUE(runner.Load("wait 0\nframes 0\n", error));
    EXPECT_EQ(RunToEnd(runner), 0);
    ASSERT_TRUE(runner.Load("", error));
    EXPECT_EQ(runner.Step(0.0f), ScriptStatus::Done);
}

TEST(ScriptRunner, BadLinesAreRefusedWhenLoadedNamingTheLine)
{
    // Blank lines count towards the line number. The frame limit is the limit in seconds at 30
    // frames each: 31536000 * 30 = 946080000. NaN needs its own case because it compares false
    // with both bounds.
    const std::pair<const char*, const char*> cases[] = {
        {"wait 1\njump 3", "script line 2: unknown command 'jump'"},
        {"wait", "script line 1: 'wait' takes 1 argument, got 0"},
        {"wait -1", "script line 1: '-1' is not a number of seconds from 0 to 31536000 (a year)"},
        {"wait soon", "script line 1: 'soon' is not a number of seconds from 0 to 31536000 (a year)"},
        {"wait nan", "script line 1: 'nan' is not a number of seconds from 0 to 31536000 (a year)"},
        {"wait 1e308", "script line 1: '1e308' is not a number of seconds from 0 to 31536000 (a year)"},
        {"wait 31536000.5",
         "script line 1: '31536000.5' is not a number of seconds from 0 to 31536000 (a year)"},
        {"\n\nframes 2.5",
         "script line 3: '2.5' is not a whole number of frames from 0 to 946080000 (a year)"},
        {"frames 946080001",
         "script line 1: '946080001' is not a whole number of frames from 0 to 946080000 (a year)"},
        {"frames 1 2", "script line 1: 'frames' takes 1 argument, got 2"},
    };
    for (const auto& [text, message] : cases)
    {
        ScriptRunner runner;
        std::string error;
        EXPECT_FALSE(runner.Load(text, error)) << text;
        EXPECT_EQ(error, message);
    }
}

TEST(ScriptRunner, TheLongestWaitAndFrameCountLoad)
{
    ScriptRunner runner;
    std::string error;
    EXPECT_TRUE(runner.Load("wait 31536000\nframes 946080000\nwait 0.0001", error)) << error;
    EXPECT_EQ(runner.LineCount(), 3u);
}

TEST(ScriptRunner, AFailingCommandStopsTheScriptWithItsLine)
{
    ScriptRunner runner;
    // The empty string from the check accepts the line, so the failure comes only when the command
    // begins.
    runner.Register(
        "boom", [](const ScriptLine&) { return std::string(); },
        [](const ScriptLine&)
        {
            struct Boom final : ScriptCommand
            {
                ScriptStatus Begin(std::string& error) override
                {
                    error = "no such button";
                    return ScriptStatus::Failed;
                }
            };
            return std::make_unique<Boom>();
        });
    std::string error;
    ASSERT_TRUE(runner.Load("frames 1\nboom\nframes 5", error));
    // The second step ends 'frames 1' and begins 'boom', so 'frames 5' is never reached.
    RunToEnd(runner);
    EXPECT_EQ(runner.Status(), ScriptStatus::Failed);
    EXPECT_EQ(runner.Error(), "script line 2 (boom): no such button");
}

} // namespace
} // namespace framework
