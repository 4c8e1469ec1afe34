/*
 * Gives tests two scoped objects and a few byte-exact file helpers. One object redirects the
 * engine's log into memory for as long as it lives, so a test can act first and then ask which
 * lines were written at which level. The other owns a scratch directory that is created on
 * construction and deleted on destruction. Both undo their effects in the destructor, so they
 * belong on the stack of the test that needs them.
 */
#pragma once

#include "engine/core/Log.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

// Helpers every test program shares.
namespace testsupport
{

struct LoggedLine
{
    engine::LogLevel Level;
    std::string Text;
};

// Catches everything written through engine::Log (from the debug level on) while it lives.
class LogCapture
{
public:
    LogCapture() : m_PreviousMinLevel(engine::Log::MinLevel())
    {
        engine::Log::SetMinLevel(engine::LogLevel::Debug);
        engine::Log::SetSink(
            [this](engine::LogLevel level, std::string_view text) {
                // The text arrives as a view, so it is copied into a string that can outlive the
                // call.
                m_Lines.push_back(LoggedLine{level, std::string(text)});
            });
    }
    ~LogCapture()
    {
        // The sink holds a pointer to this object, so it has to go before the members are
        // destroyed.
        engine::Log::ResetSink();
        engine::Log::SetMinLevel(m_PreviousMinLevel);
    }
    // A copy would run the destructor a second time and reset the sink while the original still
    // expects lines.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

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

    int Count(engine::LogLevel level, std::string_view text) const
    {
        int count = 0;
        for (const auto& line : m_Lines)
        {
            // Level and whole text must both match; a substring does not count.
            count += line.Level == level && line.Text == text ? 1 : 0;
        }
        return count;
    }
    bool HasWarning(std::string_view text) const { return Count(engine::LogLevel::Warning, text) > 0; }

    void Clear() { m_Lines.clear(); }

private:
    engine::LogLevel m_PreviousMinLevel;
    std::vector<LoggedLine> m_Lines;
};

// A fresh folder under the system's temporary folder, named after the running test, removed afterwards.
class TempFolder
{
public:
    TempFolder()
    {
        static int s_Serial = 0;
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = test != nullptr ? test->name() : "folder";
        for (char& c : name)
        {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        // Process id and serial keep folders apart across parallel runs and within one test. The
        // second folder of process 41 in test "Loads/0" ends in "pavondel-41-2-Loads_0".
        m_Path = std::filesystem::temp_directory_path() /
                 ("pavondel-" + std::to_string(::getpid()) + "-" + std::to_string(++s_Serial) + "-" + name);
        // Process ids get reused, so a folder left by an earlier run may still be here.
        std::filesystem::remove_all(m_Path);
        std::filesystem::create_directories(m_Path);
    }
    ~TempFolder()
    {
        // The error code overloads report failures without throwing filesystem errors out of the
        // destructor.
        std::error_code ec;
        // A test may have taken away its own rights to the folder, which would block the removal.
        std::filesystem::permissions(m_Path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_Path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }
    std::filesystem::path operator/(const std::string& name) const { return m_Path / name; }

    // Writes the bytes as they are (no line-ending translation), making folders on the way.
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

// Replaces the file with exactly these bytes.
inline void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Yields an empty string when the file cannot be opened, the same as for an empty file.
inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::filesystem::path SourceDir()
{
    return PAVONDEL_SOURCE_DIR;
}

} // namespace testsupport
