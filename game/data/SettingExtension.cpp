#include "game/data/SettingExtension.h"

#include "engine/core/Clock.h"
#include "engine/text/Format.h"
#include "engine/text/Parse.h"
#include "framework/setting/SettingComponent.h"
#include "game/frame/GameEntry.h"
#include "game/frame/Utilities.h"

#include <stdexcept>

namespace Pavondel2
{
namespace
{
constexpr const char* RegDateKey = "RegDate";
} // namespace

std::optional<std::string> SettingExtension::GetRegDate()
{
    return GameEntry::Setting->GetStringOrNull(RegDateKey);
}

void SettingExtension::SetRegDate()
{
    GameEntry::Setting->SetString(RegDateKey, engine::Clock::Now().ToString(Utilities::DateFormat));
}

double SettingExtension::GetDouble(const std::string& key)
{
    const std::string text = GameEntry::Setting->GetString(key);
    return text.empty() ? 0.0 : engine::ParseDouble(text);
}

void SettingExtension::SetDouble(const std::string& key, double value)
{
    GameEntry::Setting->SetString(key, engine::ToText(value, "0.##"));
}

engine::DateTime SettingExtension::GetDateTime(const std::string& key)
{
    const std::string text = GameEntry::Setting->GetString(key);
    if (text.empty())
    {
        return engine::DateTime::MinValue();
    }
    engine::DateTime value;
    if (!engine::DateTime::TryParse(text, value))
    {
        throw std::invalid_argument("'" + text + "' under '" + key + "' is not a date-time.");
    }
    return value;
}

void SettingExtension::SetDateTime(const std::string& key, const engine::DateTime& value)
{
    GameEntry::Setting->SetString(key, value.ToString(Utilities::DateTimeFormat));
}

} // namespace Pavondel2
