#pragma once

#include <functional>
#include <string_view>

namespace engine
{

enum class LogLevel
{
    Debug = 0,
    Info = 1,
    Warning = 2,
    Error = 3,
    Fatal = 4,
};

// The engine's one log sink. The framework formats messages and installs the real sink; tests install
// their own to read what was logged. The default sink writes to standard error.
class Log
{
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void SetSink(Sink sink);
    static void ResetSink();
    static void SetMinLevel(LogLevel level);
    static LogLevel MinLevel();
    static bool IsEnabled(LogLevel level);
    static void Write(LogLevel level, std::string_view message);
    static const char* LevelName(LogLevel level);
};

} // namespace engine
