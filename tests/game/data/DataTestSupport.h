#pragma once

#include "engine/core/Log.h"
#include "framework/datatable/DataTable.h"
#include "framework/datatable/DataTableComponent.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Pavondel2::Tests
{

// Collects what is logged while it lives.
class LogCapture
{
public:
    LogCapture()
    {
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view text)
                             { m_Lines.emplace_back(level, std::string(text)); });
    }
    ~LogCapture() { engine::Log::ResetSink(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool HasWarning(const std::string& text) const
    {
        for (const auto& [level, line] : m_Lines)
        {
            if (level == engine::LogLevel::Warning && line == text)
            {
                return true;
            }
        }
        return false;
    }
    const std::vector<std::pair<engine::LogLevel, std::string>>& Lines() const { return m_Lines; }

private:
    std::vector<std::pair<engine::LogLevel, std::string>> m_Lines;
};

inline std::filesystem::path SourceDir()
{
    return PAVONDEL_SOURCE_DIR;
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Parses table text into a fresh unnamed table of T; error receives the reason on failure.
template <class T>
bool ParseTable(framework::DataTable<T>& table, const std::string& text, std::string* error = nullptr)
{
    framework::DataTableComponent service;
    return service.ParseData(&table, text, {}, error);
}

} // namespace Pavondel2::Tests
