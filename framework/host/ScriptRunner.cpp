/*
 * Reads a script into checked lines and then runs them one after another, driven by one Step per
 * frame. Load looks up each command and validates its arguments, so commands must be registered
 * first; Step later creates each command from its line when its turn comes. A command that needs
 * frames is kept in m_Current between steps, and the others finish inside the step that began
 * them. The first failure ends the run, and its status stays until the next Load.
 */
#include "framework/host/ScriptRunner.h"

#include "engine/app/HeadlessDriver.h"
#include "engine/text/Parse.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace framework
{
namespace
{
// Waits for that many seconds of unscaled time; a frame of 1/30 s counts whole.
class WaitCommand final : public ScriptCommand
{
public:
    explicit WaitCommand(double seconds) : m_Remaining(seconds) {}
    ScriptStatus Begin(std::string&) override
    {
        return m_Remaining <= kEpsilon ? ScriptStatus::Done : ScriptStatus::Running;
    }
    ScriptStatus OnFrame(float unscaledDelta, std::string&) override
    {
        m_Remaining -= unscaledDelta;
        return m_Remaining <= kEpsilon ? ScriptStatus::Done : ScriptStatus::Running;
    }

private:
    // Absorbs rounding in the summed deltas. Waiting 0.1 with frames of 0.03333 leaves about
    // 0.00001 after three frames, which counts as done instead of costing a fourth.
    static constexpr double kEpsilon = 1e-4;
    double m_Remaining;
};

// Lets that many frames pass. With 2, Begin leaves it running, the OnFrame after the first frame
// brings it to 1, and the one after the second brings it to 0 and ends it. With 0 it is done in
// Begin.
class FramesCommand final : public ScriptCommand
{
public:
    explicit FramesCommand(long long frames) : m_Remaining(frames) {}
    ScriptStatus Begin(std::string&) override
    {
        return m_Remaining <= 0 ? ScriptStatus::Done : ScriptStatus::Running;
    }
    ScriptStatus OnFrame(float, std::string&) override
    {
        return --m_Remaining <= 0 ? ScriptStatus::Done : ScriptStatus::Running;
    }

private:
    long long m_Remaining;
};

std::vector<std::string> SplitBlanks(std::string_view text)
{
    std::vector<std::string> parts;
    std::istringstream in{std::string(text)};
    std::string part;
    // The extraction skips runs of blanks and tabs, so no part is ever empty and a blank line
    // gives no parts.
    while (in >> part)
    {
        parts.push_back(part);
    }
    return parts;
}
} // namespace

ScriptRunner::ScriptRunner()
{
    Register(
        "wait",
        [](const ScriptLine& line)
        {
            // The count is checked first, because ExpectSeconds reads the argument with at(),
            // which throws when it is absent. The factory can then parse without checking, since
            // Load has validated the line.
            std::string e = ExpectArgCount(line, 1);
            return e.empty() ? ExpectSeconds(line, 0) : e;
        },
        [](const ScriptLine& line)
        { return std::make_unique<WaitCommand>(engine::ParseDouble(line.Args[0])); });
    Register(
        "frames",
        [](const ScriptLine& line)
        {
            std::string e = ExpectArgCount(line, 1);
            return e.empty() ? ExpectFrameCount(line, 0) : e;
        },
        [](const ScriptLine& line)
        { return std::make_unique<FramesCommand>(engine::ParseInt64(line.Args[0])); });
}

void ScriptRunner::Register(const std::string& command, Validator validate, Factory create)
{
    // Registering a name again replaces both its check and its factory.
    m_Commands[command] = CommandDefinition{std::move(validate), std::move(create)};
}

bool ScriptRunner::HasCommand(const std::string& command) const
{
    return m_Commands.count(command) > 0;
}

bool ScriptRunner::Load(std::string_view text, std::string& error)
{
    // Drops the previous script and its outcome but keeps the registered commands.
    m_Lines.clear();
    m_Next = 0;
    m_Current.reset();
    m_CurrentLine = nullptr;
    m_Status = ScriptStatus::Running;
    m_Error.clear();

    int number = 0;
    size_t start = 0;
    // The <= also visits what follows a final newline: "wait 1\n" has 7 characters, so start
    // reaches 7 and an empty second line is read and skipped.
    while (start <= text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
        {
            end = text.size();
        }
        std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        ++number;
        if (!raw.empty() && raw.back() == '\r')
        {
            raw.remove_suffix(1);
        }
        std::vector<std::string> parts = SplitBlanks(raw);
        // A # marks a comment only at the start of the first word. In "wait 1 # pause" the rest
        // become arguments, and the line is rejected for having 3 instead of 1.
        if (parts.empty() || parts.front().front() == '#')
        {
            if (end == text.size())
            {
                break;
            }
            continue;
        }
        ScriptLine line;
        line.Number = number;
        line.Command = parts.front();
        line.Args.assign(parts.begin() + 1, parts.end());
        auto definition = m_Commands.find(line.Command);
        if (definition == m_Commands.end())
        {
            error = "script line " + std::to_string(number) + ": unknown command '" + line.Command + "'";
            return false;
        }
        if (std::string problem = definition->second.Validate(line); !problem.empty())
        {
            error = "script line " + std::to_string(number) + ": " + problem;
            return false;
        }
        m_Lines.push_back(std::move(line));
        if (end == text.size())
        {
            break;
        }
    }
    return true;
}

ScriptStatus ScriptRunner::Step(float unscaledDelta)
{
    if (m_Status != ScriptStatus::Running)
    {
        return m_Status;
    }
    std::string error;
    if (m_Current)
    {
        // The delta goes only to the command that was waiting. Time beyond its end isn't passed
        // on: after a wait of 0.1 with frames of 0.06, the next wait starts with its full time.
        ScriptStatus s = m_Current->OnFrame(unscaledDelta, error);
        if (s == ScriptStatus::Failed)
        {
            Fail(*m_CurrentLine, error);
            return m_Status;
        }
        if (s == ScriptStatus::Running)
        {
            return m_Status;
        }
        m_Current.reset();
    }
    // Commands that finish at once run back to back before the next frame.
    while (m_Next < m_Lines.size())
    {
        const ScriptLine& line = m_Lines[m_Next++];
        std::unique_ptr<ScriptCommand> command = m_Commands.at(line.Command).Create(line);
        ScriptStatus s = command->Begin(error);
        if (s == ScriptStatus::Failed)
        {
            Fail(line, error);
            return m_Status;
        }
        if (s == ScriptStatus::Running)
        {
            m_Current = std::move(command);
            // Points into m_Lines, which Step never changes, so it holds until the next Load.
            m_CurrentLine = &line;
            return m_Status;
        }
    }
    // Reached when the last command finishes, and on the first step of a script without commands.
    m_Status = ScriptStatus::Done;
    return m_Status;
}

void ScriptRunner::Fail(const ScriptLine& line, const std::string& message)
{
    m_Current.reset();
    m_Status = ScriptStatus::Failed;
    m_Error = "script line " + std::to_string(line.Number) + " (" + line.Command + "): " + message;
}

std::string ScriptRunner::ExpectArgCount(const ScriptLine& line, size_t count)
{
    if (line.Args.size() == count)
    {
        return {};
    }
    return "'" + line.Command + "' takes " + std::to_string(count) + " argument" + (count == 1 ? "" : "s") +
           ", got " + std::to_string(line.Args.size());
}

std::string ScriptRunner::ExpectSeconds(const ScriptLine& line, size_t index)
{
    double value = 0;
    // The isfinite test is needed for NaN, which compares false with both bounds and would
    // otherwise pass the range check.
    if (!engine::TryParseDouble(line.Args.at(index), value) || !std::isfinite(value) || value < 0 ||
        value > engine::HeadlessDriver::MaxSeconds)
    {
        return "'" + line.Args.at(index) + "' is not a number of seconds from 0 to " +
               std::to_string(static_cast<int64_t>(engine::HeadlessDriver::MaxSeconds)) + " (a year)";
    }
    return {};
}

std::string ScriptRunner::ExpectFrameCount(const ScriptLine& line, size_t index)
{
    int64_t value = 0;
    if (!engine::TryParseInt64(line.Args.at(index), value) || value < 0 ||
        value > engine::HeadlessDriver::MaxFrames)
    {
        return "'" + line.Args.at(index) + "' is not a whole number of frames from 0 to " +
               std::to_string(engine::HeadlessDriver::MaxFrames) + " (a year)";
    }
    return {};
}

} // namespace framework
