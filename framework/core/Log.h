#pragma once

#include "engine/core/Log.h"
#include "engine/text/Format.h"

#include <string>
#include <string_view>

namespace framework
{

// The framework's log: texts with numbered placeholders ("Load data table '{0}' OK.") formatted by
// engine::Format and written through engine::Log. A text with no arguments is written as it stands.
class Log
{
public:
    template <class... Args> static void Debug(std::string_view format, const Args&... args)
    {
        Write(engine::LogLevel::Debug, format, args...);
    }

    template <class... Args> static void Info(std::string_view format, const Args&... args)
    {
        Write(engine::LogLevel::Info, format, args...);
    }

    template <class... Args> static void Warning(std::string_view format, const Args&... args)
    {
        Write(engine::LogLevel::Warning, format, args...);
    }

    template <class... Args> static void Error(std::string_view format, const Args&... args)
    {
        Write(engine::LogLevel::Error, format, args...);
    }

    template <class... Args> static void Fatal(std::string_view format, const Args&... args)
    {
        Write(engine::LogLevel::Fatal, format, args...);
    }

    // Installs an spdlog logger on standard error as engine::Log's sink: one line per message with a
    // time stamp and the level. engine::Log's minimum level still filters.
    static void UseSpdlog();

    template <class... Args> static std::string FormatMessage(std::string_view format, const Args&... args)
    {
        if constexpr (sizeof...(Args) == 0)
        {
            return std::string(format);
        }
        else
        {
            try
            {
                return engine::Format(format, args...);
            }
            catch (const engine::FormatException&)
            {
                // A broken format must not cost the message: keep the text and the values.
                std::string text(format);
                text += " [";
                bool first = true;
                ((text += (first ? "" : ", "), text += engine::Format("{0}", args), first = false), ...);
                text += "]";
                return text;
            }
        }
    }

private:
    template <class... Args>
    static void Write(engine::LogLevel level, std::string_view format, const Args&... args)
    {
        if (!engine::Log::IsEnabled(level))
        {
            return;
        }
        engine::Log::Write(level, FormatMessage(format, args...));
    }
};

} // namespace framework
