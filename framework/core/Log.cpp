/*
 * Routes engine::Log messages into an spdlog logger on standard error: UseSpdlog builds the logger
 * and installs a sink that maps each message's level through ToSpdlog.
 */
#include "framework/core/Log.h"

#include <memory>
#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_sinks.h>

namespace framework
{
namespace
{
spdlog::level::level_enum ToSpdlog(engine::LogLevel level)
{
    switch (level)
    {
    case engine::LogLevel::Debug:
        return spdlog::level::debug;
    case engine::LogLevel::Info:
        return spdlog::level::info;
    case engine::LogLevel::Warning:
        return spdlog::level::warn;
    case engine::LogLevel::Error:
        return spdlog::level::err;
    case engine::LogLevel::Fatal:
        return spdlog::level::critical;
    }
    return spdlog::level::info;
}
} // namespace

void Log::UseSpdlog()
{
    // Not registered with spdlog's global registry: engine::Log owns the only reference.
    auto logger =
        std::make_shared<spdlog::logger>("pavondel", std::make_shared<spdlog::sinks::stderr_sink_st>());
    logger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    // The lowest level, because spdlog's default of info would drop Debug messages that
    // engine::Log had let through.
    logger->set_level(spdlog::level::trace);
    logger->flush_on(spdlog::level::warn);
    // Capturing by value keeps the logger alive after this returns. The message is an argument to
    // "{}", so braces in it are not parsed as a format.
    engine::Log::SetSink([logger](engine::LogLevel level, std::string_view message)
                         { logger->log(ToSpdlog(level), "{}", message); });
}

} // namespace framework
