/*
 * Reads typed values out of JSON objects and checks field names and asset paths. The field readers
 * share one contract: a missing or null member leaves the output as it was, and a malformed one
 * throws a JsonException before the output is written. This lets callers preset defaults and then
 * read over them.
 */
#include "engine/assets/AssetFields.h"

#include <algorithm>
#include <array>

namespace engine
{
namespace
{
// Gives 0 to 15 for either letter case, or -1 for another character, which ParseHexColor uses to
// reject the text.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
    {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f')
    {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F')
    {
        return c - 'A' + 10;
    }
    return -1;
}

// The numbers of an array member, which must hold between least and most of them.
template <size_t N>
size_t ReadNumbers(const JsonValue& object, std::string_view key, std::array<float, N>& out, size_t least)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
    {
        return 0;
    }
    const std::string subject = "JSON member '" + std::string(key) + "'";
    if (!it->is_array() || it->size() < least || it->size() > N)
    {
        throw JsonException(subject + " should be an array of " + std::to_string(least) +
                            (least == N ? "" : " to " + std::to_string(N)) + " numbers but is " + it->dump() +
                            ".");
    }
    for (size_t i = 0; i < it->size(); ++i)
    {
        const JsonValue& item = (*it)[i];
        if (!item.is_number())
        {
            throw JsonException(subject + " should hold numbers only but is " + it->dump() + ".");
        }
        out[i] = item.get<float>();
    }
    return it->size();
}
} // namespace

std::optional<Color> ParseHexColor(std::string_view text)
{
    // The length is tested first, so front() is not called on empty text.
    if ((text.size() != 7 && text.size() != 9) || text.front() != '#')
    {
        return std::nullopt;
    }
    std::array<float, 4> channels = {1.0f, 1.0f, 1.0f, 1.0f};
    // Takes two digits per channel: 7 characters give three rounds, 9 give four. Alpha keeps its
    // preset 1 in the short form. "#FF8000" becomes 1, 128 / 255 (about 0.502), 0 and alpha 1.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i)
    {
        const int high = HexDigit(text[1 + i * 2]);
        const int low = HexDigit(text[2 + i * 2]);
        if (high < 0 || low < 0)
        {
            return std::nullopt;
        }
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

void ReadColorField(const JsonValue& object, std::string_view key, Color& out)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
    {
        return;
    }
    std::string text;
    ReadValue(*it, text, key);
    const std::optional<Color> color = ParseHexColor(text);
    if (!color)
    {
        throw JsonException("JSON member '" + std::string(key) + "' holds '" + text +
                            "', which is not a colour of the form #RRGGBB or #RRGGBBAA.");
    }
    out = *color;
}

void ReadVector2Field(const JsonValue& object, std::string_view key, Vector2& out)
{
    std::array<float, 2> numbers{};
    if (ReadNumbers(object, key, numbers, 2) != 0)
    {
        out = Vector2(numbers[0], numbers[1]);
    }
}

void ReadVector3Field(const JsonValue& object, std::string_view key, Vector3& out)
{
    // Starts from the current value so that a two-number array keeps z: reading [1, 2] over (0, 0,
    // 5) gives (1, 2, 5).
    std::array<float, 3> numbers{out.x, out.y, out.z};
    if (ReadNumbers(object, key, numbers, 2) != 0)
    {
        out = Vector3(numbers[0], numbers[1], numbers[2]);
    }
}

// Throws on the first unlisted key, so a misspelt optional field is reported instead of silently
// keeping its default.
void CheckKnownFields(const JsonValue& object, std::span<const std::string_view> known,
                      const std::string& what)
{
    if (!object.is_object())
    {
        throw JsonException(what + " must be an object.");
    }
    for (const auto& [key, value] : object.items())
    {
        (void)value;
        if (std::find(known.begin(), known.end(), key) == known.end())
        {
            throw JsonException(what + " has no field '" + key + "'.");
        }
    }
}

// Accepts relative paths with forward slashes and judges the text alone, without looking at the
// disk. Backslashes and colons are refused because Windows reads them as separators and drive
// markers.
bool IsSafeAssetPath(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find(':') != std::string_view::npos)
    {
        return false;
    }
    size_t start = 0;
    // The bound includes path.size() so that a trailing slash is caught: for "a/" the second round
    // starts at 2 and finds an empty part. "a//b" fails the same way, and "a/../b" fails on its
    // middle part.
    while (start <= path.size())
    {
        const size_t slash = path.find('/', start);
        const std::string_view part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..")
        {
            return false;
        }
        if (slash == std::string_view::npos)
        {
            break;
        }
        start = slash + 1;
    }
    return true;
}

} // namespace engine
