#pragma once

#include "engine/core/Log.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/core/ReferencePool.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace framework_test
{

struct LoggedLine
{
    engine::LogLevel Level;
    std::string Text;
};

// Catches everything written through engine::Log while it lives.
class LogCapture
{
public:
    LogCapture() : m_PreviousMinLevel(engine::Log::MinLevel())
    {
        engine::Log::SetMinLevel(engine::LogLevel::Debug);
        engine::Log::SetSink(
            [this](engine::LogLevel level, std::string_view text) {
                m_Lines.push_back(LoggedLine{level, std::string(text)});
            });
    }
    ~LogCapture()
    {
        engine::Log::ResetSink();
        engine::Log::SetMinLevel(m_PreviousMinLevel);
    }

    const std::vector<LoggedLine>& Lines() const { return m_Lines; }

    std::vector<std::string> At(engine::LogLevel level) const
    {
        std::vector<std::string> texts;
        for (const auto& line : m_Lines)
        {
            if (line.Level == level)
            {
                texts.push_back(line.Text);
            }
        }
        return texts;
    }

private:
    engine::LogLevel m_PreviousMinLevel;
    std::vector<LoggedLine> m_Lines;
};

// A fresh folder under the system's temporary folder, removed afterwards.
class TempFolder
{
public:
    TempFolder()
    {
        static int s_Serial = 0;
        m_Path = std::filesystem::temp_directory_path() /
                 ("pavondel_framework_" + std::to_string(::getpid()) + "_" + std::to_string(++s_Serial));
        std::filesystem::create_directories(m_Path);
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_Path, ec);
    }

    const std::filesystem::path& Path() const { return m_Path; }

    // Writes the bytes as they are (no line-ending translation).
    void Write(const std::string& relativePath, const std::string& content) const
    {
        const auto file = m_Path / relativePath;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out << content;
    }

private:
    std::filesystem::path m_Path;
};

// Every test starts and ends with an empty registry and pool.
class FrameworkTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        framework::FrameworkEntry::Shutdown();
        framework::ReferencePool::ClearAll();
    }

    // One framework update of a 1/30 s frame.
    static void Step(float seconds = 1.0f / 30.0f) { framework::FrameworkEntry::Update(seconds, seconds); }
};

} // namespace framework_test
