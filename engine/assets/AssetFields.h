#pragma once

#include "engine/core/Vector.h"
#include "engine/text/Json.h"

#include <initializer_list>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

// Readers for the fields of authored asset files (templates, scenes, atlases). Each reads the member
// key of a JSON object into out and leaves out as it is when the member is absent or null; a member
// of the wrong form raises JsonException naming the key.
//
// Forms: colours are "#RRGGBB" or "#RRGGBBAA" texts; 2D values are arrays [x, y]; 3D values are
// [x, y] or [x, y, z] (z stays as it was when left out); named values are texts out of a fixed list.

namespace engine
{

// A damaged asset file: the message names the file and what is wrong with it.
class AssetFormatException : public std::runtime_error
{
public:
    explicit AssetFormatException(const std::string& message) : std::runtime_error(message) {}
};

// "#RRGGBB" or "#RRGGBBAA" (hex digits in either case); nothing for any other text.
std::optional<Color> ParseHexColor(std::string_view text);

void ReadColorField(const JsonValue& object, std::string_view key, Color& out);
void ReadVector2Field(const JsonValue& object, std::string_view key, Vector2& out);
void ReadVector3Field(const JsonValue& object, std::string_view key, Vector3& out);

// Refuses members the reader does not know, so a misspelt field is reported rather than ignored:
// raises JsonException "<what> has no field '<key>'." (or "<what> must be an object.").
void CheckKnownFields(const JsonValue& object, std::span<const std::string_view> known,
                      const std::string& what);
inline void CheckKnownFields(const JsonValue& object, std::initializer_list<std::string_view> known,
                             const std::string& what)
{
    CheckKnownFields(object, std::span<const std::string_view>(known.begin(), known.size()), what);
}

// A path relative to the Assets folder that stays inside it: not empty, not absolute, no "." or ".."
// parts, no backslashes or empty parts.
bool IsSafeAssetPath(std::string_view path);

// Reads a text member that must be one of the given names.
//     ReadNamedField(fields, "alignment", m_Alignment, {{"UpperLeft", TextAnchor::UpperLeft}, ...});
template <class E>
void ReadNamedField(const JsonValue& object, std::string_view key, E& out,
                    std::initializer_list<std::pair<std::string_view, E>> names)
{
    std::string text;
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
    {
        return;
    }
    ReadValue(*it, text, key);
    std::string all;
    for (const auto& [name, value] : names)
    {
        if (name == text)
        {
            out = value;
            return;
        }
        all += all.empty() ? "" : ", ";
        all += name;
    }
    throw JsonException("JSON member '" + std::string(key) + "' holds '" + text + "', which is not one of " +
                        all + ".");
}

} // namespace engine
