/*
 * Filters log messages by level and passes the rest to one process-wide sink. Write() calls the
 * sink only when the level reaches the current minimum, which starts at Info. Both settings live
 * in function-local statics, so they are ready at first use.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

namespace engine
{
namespace
{
void WriteToStderr(LogLevel level, std::string_view message)
{
    // A string_view need not end in a null character, so its length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", Log::LevelName(level), static_cast<int>(message.size()),
                 message.data());
}

Log::Sink& CurrentSink()
{
    static Log::Sink sink = WriteToStderr;
    return sink;
}

LogLevel& CurrentMinLevel()
{
    static LogLevel level = LogLevel::Info;
    return level;
}
} // namespace

void Log::SetSink(Sink sink)
{
    // Calling an empty std::function throws, so an empty sink is replaced by the default.
    CurrentSink() = sink ? std::move(sink) : Sink(WriteToStderr);
}
void Log::ResetSink()
{
    CurrentSink() = WriteToStderr;
}
void Log::SetMinLevel(LogLevel level)
{
    CurrentMinLevel() = level;
}
LogLevel Log::MinLevel()
{
    return CurrentMinLevel();
}
bool Log::IsEnabled(LogLevel level)
{
    return level >= CurrentMinLevel();
}

void Log::Write(LogLevel level, std::string_view message)
{
    if (IsEnabled(level))
    {
        CurrentSink()(level, message);
    }
}

const char* Log::LevelName(LogLevel level)
{
    switch (level)
    {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    case LogLevel::Fatal:
        return "fatal";
    }
    return "?";
}

} // namespace engine
