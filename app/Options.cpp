/*
 * Turns the command line into an Options value in one pass from left to right. Each option that
 * takes a value fetches it through a shared helper, checks it and stores it, and the first bad one
 * ends the parse with a message. A repeated option overwrites the earlier one. Rules between
 * options are checked after the loop, so their order on the command line does not matter. When
 * parsing fails, the options read before the bad one have already been stored.
 */
#include "app/Options.h"

#include "engine/app/HeadlessDriver.h"
#include "engine/text/Parse.h"

#include <cmath>

namespace app
{

// Ends with a newline, so callers print it as it is, after an error message or alone for --help.
const char* UsageText()
{
    return "usage: pavondel [--headless] [--save-dir DIR] [--seed N] [--clock \"yyyy-MM-dd HH:mm:ss\"]\n"
           "                [--seconds S | --frames N] [--script FILE] [--screenshot FILE]\n"
           "                [--log-level debug|info|warning|error]\n";
}

bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error)
{
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& arg = args[i];
        // Advances i past the value so that the loop does not read it as an option; arg still
        // refers to the option's own name for messages. The next argument is taken whatever it
        // looks like, so "--seed -1" reaches the range check and is refused there.
        auto value = [&](std::string& out)
        {
            if (i + 1 >= args.size())
            {
                error = "option " + arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless")
        {
            options.Headless = true;
        }
        else if (arg == "--help" || arg == "-h")
        {
            // Only recorded here: the remaining arguments are still parsed, and a bad one fails
            // even after --help.
            options.Help = true;
        }
        else if (arg == "--save-dir")
        {
            if (!value(v))
            {
                return false;
            }
            if (v.empty())
            {
                error = "--save-dir needs a folder";
                return false;
            }
            options.SaveDir = v;
        }
        else if (arg == "--seed")
        {
            int64_t seed = 0;
            if (!value(v))
            {
                return false;
            }
            // Read as a signed 64-bit number so that values outside 32 bits are refused instead of
            // wrapping: 4294967296 would otherwise become seed 0.
            if (!engine::TryParseInt64(v, seed) || seed < 0 || seed > 0xFFFFFFFFLL)
            {
                error = "--seed takes a whole number from 0 to 4294967295, not '" + v + "'";
                return false;
            }
            options.Seed = static_cast<uint32_t>(seed);
        }
        else if (arg == "--clock")
        {
            engine::DateTime start;
            if (!value(v))
            {
                return false;
            }
            if (!engine::DateTime::TryParse(v, start))
            {
                error = "--clock takes a local time \"yyyy-MM-dd HH:mm:ss\", not '" + v + "'";
                return false;
            }
            options.ClockStart = start;
        }
        else if (arg == "--seconds")
        {
            double seconds = 0;
            if (!value(v))
            {
                return false;
            }
            // NaN would slip through both comparisons, so finiteness is tested as well. Zero is
            // accepted and stays distinct from a missing option because Seconds is optional.
            if (!engine::TryParseDouble(v, seconds) || !std::isfinite(seconds) || seconds < 0 ||
                seconds > engine::HeadlessDriver::MaxSeconds)
            {
                // The cast keeps std::to_string from printing the limit with six decimals.
                error = "--seconds takes a number of seconds from 0 to " +
                        std::to_string(static_cast<int64_t>(engine::HeadlessDriver::MaxSeconds)) +
                        " (a year), not '" + v + "'";
                return false;
            }
            options.Seconds = seconds;
        }
        else if (arg == "--frames")
        {
            int64_t frames = 0;
            if (!value(v))
            {
                return false;
            }
            if (!engine::TryParseInt64(v, frames) || frames < 0 || frames > engine::HeadlessDriver::MaxFrames)
            {
                error = "--frames takes a whole number of frames from 0 to " +
                        std::to_string(engine::HeadlessDriver::MaxFrames) + " (a year), not '" + v + "'";
                return false;
            }
            options.Frames = frames;
        }
        else if (arg == "--script")
        {
            if (!value(v))
            {
                return false;
            }
            options.ScriptFile = v;
        }
        else if (arg == "--screenshot")
        {
            if (!value(v))
            {
                return false;
            }
            if (v.empty())
            {
                error = "--screenshot needs a file name";
                return false;
            }
            options.ScreenshotFile = v;
        }
        else if (arg == "--log-level")
        {
            if (!value(v))
            {
                return false;
            }
            // The names are matched exactly, so "Debug" is refused.
            if (v == "debug")
            {
                options.LogLevel = engine::LogLevel::Debug;
            }
            else if (v == "info")
            {
                options.LogLevel = engine::LogLevel::Info;
            }
            else if (v == "warning")
            {
                options.LogLevel = engine::LogLevel::Warning;
            }
            else if (v == "error")
            {
                options.LogLevel = engine::LogLevel::Error;
            }
            else
            {
                error = "--log-level takes debug, info, warning or error, not '" + v + "'";
                return false;
            }
        }
        else
        {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    // The window runs until it is closed; a limit it would ignore is refused rather than dropped.
    if (!options.Headless && (options.Seconds || options.Frames))
    {
        // The test looks at whether a limit was given, not at its value, so "--frames 0" without
        // --headless is refused too. When both limits are given, the message names --seconds.
        error =
            std::string(options.Seconds ? "--seconds" : "--frames") + " ends a headless run: add --headless";
        return false;
    }
    return true;
}

} // namespace app
