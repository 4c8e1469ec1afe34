#pragma once

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app
{

struct Options
{
    bool Headless = false;
    bool Help = false;
    std::optional<std::string> SaveDir;
    std::optional<uint32_t> Seed;
    std::optional<engine::DateTime> ClockStart;
    std::optional<double> Seconds;
    std::optional<int64_t> Frames;
    std::optional<std::string> ScriptFile;
    // A PNG of the last frame, written when the run ends.
    std::optional<std::string> ScreenshotFile;
    engine::LogLevel LogLevel = engine::LogLevel::Info;
};

// Parses the command line; false with a message naming the bad option.
bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error);

const char* UsageText();

} // namespace app
