/*
 * Keeps named configuration values as text and converts them each time they are read. ReadData
 * asks the resource component for a text asset; when it arrives, Parse checks every line and adds
 * the values, and a success or failure event reports the outcome. The typed getters share one
 * path: Find looks the name up, Read picks a parser and falls back to the default. Names are
 * unique across all assets read and values added by hand.
 */
#include "framework/config/ConfigComponent.h"

#include "engine/core/Log.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/core/GameFrameworkException.h"
#include "framework/core/TextLines.h"
#include "framework/event/EventComponent.h"
#include "framework/resource/ResourceComponent.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

namespace framework
{
namespace
{
// Keeps empty cells, so columns hold their positions: a line starting with a tab gives an empty
// cell 0. The views point into the line and last only as long as its text.
std::vector<std::string_view> SplitTabs(std::string_view line)
{
    std::vector<std::string_view> cells;
    size_t start = 0;
    while (true)
    {
        const size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos)
        {
            cells.push_back(line.substr(start));
            return cells;
        }
        cells.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    {
        text.remove_suffix(1);
    }
    return text;
}

// Takes the whole text or nothing. std::from_chars accepts neither leading blanks nor a plus sign,
// so both are removed first.
template <class T> bool ParseNumber(const std::string& valueText, T& value)
{
    std::string_view text = TrimBlanks(valueText);
    if (!text.empty() && text.front() == '+')
    {
        text.remove_prefix(1);
    }
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, value);
    // The pointer check rejects leftovers: "2.5" read as int stops at the point and fails. A
    // number too large for T fails through result.ec.
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

bool ParseBool(const std::string& text, bool& value)
{
    std::string lower(TrimBlanks(text));
    // The cast to unsigned char matters, as std::tolower is undefined for negative char values.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "true" || lower == "false")
    {
        value = lower == "true";
        return true;
    }
    return false;
}

void Warn(const std::string& message)
{
    engine::Log::Write(engine::LogLevel::Warning, message);
}

// Takes over the event: it goes to the event component or, when there is none, straight back to
// the pool, so the caller must not touch it afterwards.
void FireEvent(GameEventArgs* e, const void* sender)
{
    if (auto* events = FrameworkEntry::GetComponent<EventComponent>())
    {
        events->Fire(sender, e);
    }
    else
    {
        ReferencePool::Release(e);
    }
}

// Reads a typed value; an absent name or a value of another type gives the default.
// Only a read without a default warns about an absent name: one with a default expects it may be.
template <class T, class ParseFn>
T Read(const std::string* text, const std::string& configName, T defaultValue, bool warnIfAbsent,
       const char* typeName, ParseFn parse)
{
    if (text == nullptr)
    {
        if (warnIfAbsent)
        {
            Warn("Config '" + configName + "' is not exist.");
        }
        return defaultValue;
    }
    // Parsed into a separate value because a failed parse may still have written to it: "12abc"
    // stores 12 before it is rejected.
    T value{};
    if (!parse(*text, value))
    {
        Warn("Config '" + configName + "' value '" + *text + "' is not a " + typeName + ".");
        return defaultValue;
    }
    return value;
}
} // namespace

ConfigComponent::~ConfigComponent() = default;

void ConfigComponent::Shutdown()
{
    m_Configs.clear();
}

// An empty name or a missing resource component throws at once; problems found during loading or
// parsing come as a LoadConfigFailureEventArgs instead. userData travels with the request and
// comes back in the event.
void ConfigComponent::ReadData(const std::string& configAssetName, int priority, std::any userData)
{
    if (configAssetName.empty())
    {
        throw GameFrameworkException("Config asset name is invalid.");
    }
    auto* resource = FrameworkEntry::GetComponent<ResourceComponent>();
    if (resource == nullptr)
    {
        throw GameFrameworkException("Resource component is invalid.");
    }
    LoadAssetCallbacks callbacks(
        [this](const std::string& assetName, const std::shared_ptr<const Asset>& asset, float duration,
               const std::any& data)
        {
            std::string error;
            // The cast gives null for an asset of another type, and also for a null asset, so both
            // end in the failure event below.
            const auto* text = dynamic_cast<const TextAsset*>(asset.get());
            if (text == nullptr)
            {
                error = "Config asset '" + assetName + "' is not a text asset.";
            }
            else if (Parse(text->Text(), assetName, &error))
            {
                FireEvent(LoadConfigSuccessEventArgs::Create(assetName, duration, data), this);
                return;
            }
            FireEvent(LoadConfigFailureEventArgs::Create(assetName, error, data), this);
        },
        [this](const std::string& assetName, LoadResourceStatus, const std::string& errorMessage,
               const std::any& data)
        { FireEvent(LoadConfigFailureEventArgs::Create(assetName, errorMessage, data), this); });
    resource->LoadAsset(configAssetName, priority, std::move(callbacks), std::move(userData));
}

// Returns false on the first bad line, with the reason logged and also written to error when that
// is not null.
bool ConfigComponent::Parse(std::string_view text, std::string_view source, std::string* error)
{
    // Parsed whole before anything is added, so a broken line leaves no half of the asset behind.
    std::vector<std::pair<std::string, std::string>> parsed;
    std::string reason;
    int failedLine = 0;
    ForEachLine(text,
                [&](std::string_view line, int lineNumber)
                {
                    if (line.empty() || line.front() == '#')
                    {
                        return true;
                    }
                    const auto cells = SplitTabs(line);
                    // Tab, "Scene.Main", tab, "int", tab, "2" splits into four cells and is stored
                    // as "Scene.Main" with "2". A line ending right after the type has three and
                    // fails, while one with a final tab has four and stores an empty value.
                    if (cells.size() < 4)
                    {
                        reason = "a config line needs a name, a type and a value";
                    }
                    else if (cells[1].empty())
                    {
                        reason = "the config name is empty";
                    }
                    else
                    {
                        std::string name(cells[1]);
                        // Checks the stored values and the lines parsed so far, so a name repeated
                        // within one asset fails as well. Reading an asset again while its names
                        // are still present fails for the same reason.
                        const bool seen = m_Configs.count(name) != 0 ||
                                          std::any_of(parsed.begin(), parsed.end(),
                                                      [&](const auto& p) { return p.first == name; });
                        if (!seen)
                        {
                            parsed.emplace_back(std::move(name), std::string(cells[3]));
                            return true;
                        }
                        reason = "config '" + name + "' is already exist";
                    }
                    failedLine = lineNumber;
                    return false;
                });
    if (failedLine != 0)
    {
        std::string message = "Can not parse config '" + std::string(source) + "' at line " +
                              std::to_string(failedLine) + ": " + reason + ".";
        Warn(message);
        if (error != nullptr)
        {
            *error = std::move(message);
        }
        return false;
    }
    // Each name was checked above, so every emplace here adds a new entry.
    for (auto& [name, value] : parsed)
    {
        m_Configs.emplace(std::move(name), std::move(value));
    }
    return true;
}

// The pointer leads into the map and is good until that entry is removed or the map is cleared.
const std::string* ConfigComponent::Find(const std::string& configName) const
{
    auto it = m_Configs.find(configName);
    return it == m_Configs.end() ? nullptr : &it->second;
}

bool ConfigComponent::HasConfig(const std::string& configName) const
{
    return Find(configName) != nullptr;
}

// The getters without a default pass true for warnIfAbsent; those with one pass false, yet still
// warn when the value has the wrong type.
bool ConfigComponent::GetBool(const std::string& configName) const
{
    return Read<bool>(Find(configName), configName, false, true, "bool", ParseBool);
}

bool ConfigComponent::GetBool(const std::string& configName, bool defaultValue) const
{
    return Read<bool>(Find(configName), configName, defaultValue, false, "bool", ParseBool);
}

int ConfigComponent::GetInt(const std::string& configName) const
{
    return Read<int>(Find(configName), configName, 0, true, "int", ParseNumber<int>);
}

int ConfigComponent::GetInt(const std::string& configName, int defaultValue) const
{
    return Read<int>(Find(configName), configName, defaultValue, false, "int", ParseNumber<int>);
}

float ConfigComponent::GetFloat(const std::string& configName) const
{
    return Read<float>(Find(configName), configName, 0.0f, true, "float", ParseNumber<float>);
}

float ConfigComponent::GetFloat(const std::string& configName, float defaultValue) const
{
    return Read<float>(Find(configName), configName, defaultValue, false, "float", ParseNumber<float>);
}

// Text needs no conversion, so this does not go through Read. The value is returned as stored,
// with blanks that the number and bool parsers would trim.
std::string ConfigComponent::GetString(const std::string& configName) const
{
    const std::string* text = Find(configName);
    if (text == nullptr)
    {
        Warn("Config '" + configName + "' is not exist.");
        return {};
    }
    return *text;
}

std::string ConfigComponent::GetString(const std::string& configName, const std::string& defaultValue) const
{
    const std::string* text = Find(configName);
    return text == nullptr ? defaultValue : *text;
}

// An existing value is never overwritten; to change one, remove it first and add it again.
bool ConfigComponent::AddConfig(const std::string& configName, const std::string& value)
{
    if (configName.empty() || HasConfig(configName))
    {
        return false;
    }
    m_Configs.emplace(configName, value);
    return true;
}

bool ConfigComponent::RemoveConfig(const std::string& configName)
{
    return m_Configs.erase(configName) != 0;
}

} // namespace framework
