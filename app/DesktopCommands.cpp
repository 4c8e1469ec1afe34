/*
 * Adds the script commands that take screenshots and simulate a finger drag. Each registration
 * pairs a check, which returns an empty string for a good line or else the message, with a factory
 * that builds the command from the line. The factories read the arguments without checking them
 * again, so they must only be given lines the check accepted. A screenshot is finished within
 * Begin, while a drag stays Running and feeds one touch a frame into the engine's input.
 */
#include "app/DesktopCommands.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/text/Parse.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace app
{

namespace
{
// Script fingers stay clear of the ids the mouse and the wheel use.
constexpr int32_t s_ScriptFinger = 9;

// Does all its work in Begin and so never returns Running. It keeps references to the desktop and
// the application, which must both outlive it.
class ScreenshotCommand final : public framework::ScriptCommand
{
public:
    ScreenshotCommand(Desktop& desktop, engine::Application& application, std::string file, int32_t width,
                      int32_t height)
        : m_Desktop(desktop), m_Application(application), m_File(std::move(file)), m_Width(width),
          m_Height(height)
    {
    }
    framework::ScriptStatus Begin(std::string& error) override
    {
        std::string why;
        if (!m_Desktop.WriteScreenshot(m_Application.GetWorld(), m_File, why, m_Width, m_Height))
        {
            error = "the screenshot " + m_File + " could not be written: " + why;
            return framework::ScriptStatus::Failed;
        }
        engine::Log::Write(engine::LogLevel::Info, "Screenshot written to " + m_File);
        return framework::ScriptStatus::Done;
    }

private:
    Desktop& m_Desktop;
    engine::Application& m_Application;
    std::string m_File;
    int32_t m_Width;
    int32_t m_Height;
};

// "WxH" of a screenshot, each side from 1 to 4096 pixels (a phone's screen and more).
bool ParseShotSize(const std::string& text, int32_t& width, int32_t& height)
{
    const size_t x = text.find('x');
    if (x == std::string::npos)
    {
        return false;
    }
    // Parsed as 64-bit numbers so that the range is checked before narrowing to 32 bits. "540x960"
    // splits at index 3 into 540 and 960. On false, width and height keep the caller's values.
    int64_t w = 0;
    int64_t h = 0;
    if (!engine::TryParseInt64(text.substr(0, x), w) || !engine::TryParseInt64(text.substr(x + 1), h) ||
        w < 1 || h < 1 || w > 4096 || h > 4096)
    {
        return false;
    }
    width = static_cast<int32_t>(w);
    height = static_cast<int32_t>(h);
    return true;
}

// Began at the start, Moved along the line, Ended at the end: one touch a frame, injected before the
// frame's input is read.
class DragCommand final : public framework::ScriptCommand
{
public:
    DragCommand(engine::Vector2 from, engine::Vector2 to) : m_From(from), m_To(to) {}

    framework::ScriptStatus Begin(std::string& error) override
    {
        (void)error;
        Emit(m_From, engine::TouchPhase::Began);
        return framework::ScriptStatus::Running;
    }

    framework::ScriptStatus OnFrame(float unscaledDelta, std::string& error) override
    {
        (void)unscaledDelta;
        (void)error;
        // Steps 1 to 10 move and step 11 lifts, so with the press a drag makes 12 touches. From x
        // 100 to x 600 each move covers 50 pixels: step 1 is at 150, step 5 at 350 and step 10 at
        // 600. The finger has therefore arrived before the release, which adds no movement of its
        // own.
        ++m_Step;
        if (m_Step > DragMoveFrames)
        {
            Emit(m_To, engine::TouchPhase::Ended);
            return framework::ScriptStatus::Done;
        }
        const float t = static_cast<float>(m_Step) / static_cast<float>(DragMoveFrames);
        Emit(m_From + (m_To - m_From) * t, engine::TouchPhase::Moved);
        return framework::ScriptStatus::Running;
    }

private:
    void Emit(engine::Vector2 position, engine::TouchPhase phase)
    {
        engine::Input& input = engine::Input::Writer();
        // A press has no earlier position, so its delta is zero; later touches report the distance
        // from the one before.
        const engine::Vector2 delta =
            phase == engine::TouchPhase::Began ? engine::Vector2{} : position - m_Last;
        input.AddTouch({s_ScriptFinger, position, delta, phase});
        m_Last = position;
    }

    engine::Vector2 m_From;
    engine::Vector2 m_To;
    engine::Vector2 m_Last;
    int m_Step = 0;
};

// X (even index) from 0 to the screen's width, Y from 0 to its height.
std::string ExpectCoordinate(const framework::ScriptLine& line, size_t index)
{
    // The arguments alternate X1 Y1 X2 Y2, so index 2 is checked against the width and index 3
    // against the height. Both ends of the range are allowed.
    const float limit =
        index % 2 == 0 ? engine::RectTransform::ReferenceSize.x : engine::RectTransform::ReferenceSize.y;
    double value = 0.0;
    // The index is tested before the argument is read. The finite test is needed because NaN would
    // pass both range comparisons.
    if (index >= line.Args.size() || !engine::TryParseDouble(line.Args[index], value) ||
        !std::isfinite(value) || value < 0.0 || value > limit)
    {
        return "'" + line.Command +
               "' takes X1 Y1 X2 Y2 in pixels of the 1080 x 1920 screen from its top-left " +
               "corner, not '" + (index < line.Args.size() ? line.Args[index] : std::string()) + "'";
    }
    return {};
}

// A point of the screen as scripts and screenshots give it (from the top-left, y down) as touches
// report it (from the bottom-left, y up).
engine::Vector2 TouchPoint(double x, double y)
{
    // Only y is flipped: on a screen 1920 high, a script's y of 100 becomes 1820, and y 0 becomes
    // the top edge at 1920.
    return {static_cast<float>(x), engine::RectTransform::ReferenceSize.y - static_cast<float>(y)};
}
} // namespace

void RegisterDesktopCommands(framework::ScriptRunner& runner, Desktop& desktop,
                             engine::Application& application)
{
    runner.Register(
        "screenshot",
        [](const framework::ScriptLine& line) -> std::string
        {
            int32_t w = 0;
            int32_t h = 0;
            if (line.Args.empty() || line.Args.size() > 2)
            {
                return "'screenshot' takes FILE and an optional size WxH (540x960), not " +
                       std::to_string(line.Args.size()) + " arguments";
            }
            if (line.Args.size() == 2 && !ParseShotSize(line.Args[1], w, h))
            {
                return "'screenshot' takes its size as WxH, each from 1 to 4096 pixels (540x960), not '" +
                       line.Args[1] + "'";
            }
            return {};
        },
        [&desktop, &application](const framework::ScriptLine& line)
        {
            int32_t w = 1080;
            int32_t h = 1920;
            if (line.Args.size() == 2)
            {
                // The result can be ignored because the check above accepted the same text;
                // without a size argument the defaults stay.
                ParseShotSize(line.Args[1], w, h);
            }
            return std::make_unique<ScreenshotCommand>(desktop, application, line.Args[0], w, h);
        });
    runner.Register(
        "drag",
        [](const framework::ScriptLine& line)
        {
            std::string problem = framework::ScriptRunner::ExpectArgCount(line, 4);
            // Stops at the first problem, so a wrong argument count is reported before any
            // coordinate is looked at.
            for (size_t i = 0; problem.empty() && i < 4; ++i)
            {
                problem = ExpectCoordinate(line, i);
            }
            return problem;
        },
        [](const framework::ScriptLine& line)
        {
            auto number = [&](size_t i)
            {
                double v = 0.0;
                engine::TryParseDouble(line.Args[i], v);
                return v;
            };
            return std::make_unique<DragCommand>(TouchPoint(number(0), number(1)),
                                                 TouchPoint(number(2), number(3)));
        });
}

} // namespace app
