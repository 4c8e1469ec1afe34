#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace framework
{

// One line of a headless script: a command and its arguments, split on blanks.
struct ScriptLine
{
    int Number = 0;
    std::string Command;
    std::vector<std::string> Args;
};

enum class ScriptStatus
{
    Running,
    Done,
    Failed,
};

// A command in progress. Begin runs when the command's turn comes (before a frame); OnFrame is then
// called before every following frame, with the unscaled seconds the last frame took, until the
// command reports Done or Failed.
class ScriptCommand
{
public:
    virtual ~ScriptCommand() = default;
    virtual ScriptStatus Begin(std::string& error) = 0;
    virtual ScriptStatus OnFrame(float unscaledDelta, std::string& error)
    {
        (void)unscaledDelta;
        (void)error;
        return ScriptStatus::Done;
    }
};

// Runs a script of one command a line, each waiting for the previous to finish. Every line is checked
// when the script is loaded, so a typo stops the run before anything happens.
class ScriptRunner
{
public:
    // Checks a line's arguments; returns an empty text when they are fine, else what is wrong.
    using Validator = std::function<std::string(const ScriptLine&)>;
    using Factory = std::function<std::unique_ptr<ScriptCommand>(const ScriptLine&)>;

    ScriptRunner();

    void Register(const std::string& command, Validator validate, Factory create);
    bool HasCommand(const std::string& command) const;

    // Parses and checks the whole text; false with a message naming the line when a line is wrong.
    bool Load(std::string_view text, std::string& error);

    // Called before each frame with the unscaled seconds of the previous frame (0 before the first).
    ScriptStatus Step(float unscaledDelta);

    bool IsFinished() const { return m_Status != ScriptStatus::Running; }
    ScriptStatus Status() const { return m_Status; }
    const std::string& Error() const { return m_Error; }
    size_t LineCount() const { return m_Lines.size(); }

    // Argument checks shared by command definitions. Seconds and frames go from 0 to a year of game
    // time (engine::HeadlessDriver::MaxSeconds, MaxFrames).
    static std::string ExpectArgCount(const ScriptLine& line, size_t count);
    static std::string ExpectSeconds(const ScriptLine& line, size_t index);
    static std::string ExpectFrameCount(const ScriptLine& line, size_t index);

private:
    struct CommandDefinition
    {
        Validator Validate;
        Factory Create;
    };

    void Fail(const ScriptLine& line, const std::string& message);

    std::map<std::string, CommandDefinition> m_Commands;
    std::vector<ScriptLine> m_Lines;
    size_t m_Next = 0;
    std::unique_ptr<ScriptCommand> m_Current;
    const ScriptLine* m_CurrentLine = nullptr;
    ScriptStatus m_Status = ScriptStatus::Running;
    std::string m_Error;
};

} // namespace framework
