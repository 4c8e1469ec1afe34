#pragma once

#include "engine/core/DateTime.h"

#include <optional>
#include <string>

namespace Pavondel2
{

// Typed accessors of the saved keys, over the settings service. Booleans are stored as 0/1, doubles
// as "0.##" texts, date-times as "yyyy-MM-dd HH:mm:ss" texts and records as JSON.
class SettingExtension
{
public:
    // "RegDate": the local date of the very first start, "yyyy-MM-dd"; no text when never written.
    static std::optional<std::string> GetRegDate();
    // Writes today's date.
    static void SetRegDate();

    // The storage conventions every key follows.
    static double GetDouble(const std::string& key);
    static void SetDouble(const std::string& key, double value);
    // An absent or empty text reads as DateTime::MinValue(), meaning "not set".
    static engine::DateTime GetDateTime(const std::string& key);
    static void SetDateTime(const std::string& key, const engine::DateTime& value);
};

} // namespace Pavondel2
