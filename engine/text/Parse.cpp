/*
 * Converts text to integers, floating-point numbers and booleans, independent of the locale. Each
 * TryParse function trims surrounding white space, requires the whole remainder to match, and
 * writes its result only on success. The Parse functions wrap them and throw ParseException
 * instead, quoting the text as it was passed in. Both integer widths share one digit loop with
 * different limits, and float goes through the double parser before being narrowed.
 */
#include "engine/text/Parse.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace engine
{
namespace
{

// The range from tab to carriage return also covers line feed, vertical tab and form feed.
// Non-ASCII spaces do not count as white space.
bool IsWhite(char ch)
{
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsWhite(text.front()))
    {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsWhite(text.back()))
    {
        text.remove_suffix(1);
    }
    return text;
}

bool IsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

// Sign and magnitude of an integer text; fails when the magnitude passes limit.
bool ParseInteger(std::string_view text, uint64_t limitPositive, uint64_t limitNegative, bool& negative,
                  uint64_t& magnitude)
{
    text = Trim(text);
    negative = false;
    // One sign at most, directly before the digits: "+-5" and "- 5" both fail in the digit loop.
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
    {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
    {
        return false;
    }
    const uint64_t limit = negative ? limitNegative : limitPositive;
    magnitude = 0;
    for (const char ch : text)
    {
        if (!IsDigit(ch))
        {
            return false;
        }
        const auto digit = static_cast<uint64_t>(ch - '0');
        // Tests before multiplying, so magnitude can't wrap. With limit 2147483647 and magnitude
        // 214748364, a next digit 7 gives (limit - 7) / 10 = 214748364 and passes, while 8 gives
        // 214748363 and fails.
        if (magnitude > (limit - digit) / 10)
        {
            return false;
        }
        magnitude = magnitude * 10 + digit;
    }
    return true;
}

template <class T> bool TryParseSignedInteger(std::string_view text, T& result)
{
    constexpr auto maxValue = static_cast<uint64_t>(std::numeric_limits<T>::max());
    bool negative = false;
    uint64_t magnitude = 0;
    // The negative side reaches one further than the positive: for int32_t, -2147483648 is
    // accepted and 2147483648 is not.
    if (!ParseInteger(text, maxValue, maxValue + 1, negative, magnitude))
    {
        return false;
    }
    // Negated as unsigned, because the magnitude of the minimum does not fit in T. For int32_t, 0
    // - 2147483648 wraps, and its low 32 bits are exactly the minimum.
    result = negative ? static_cast<T>(0 - magnitude) : static_cast<T>(magnitude);
    return true;
}

// Accepts "5.", ".5" and "1e5", but no digit grouping. The three special names are case-sensitive
// and are matched before the sign is split off, so "+Infinity" fails.
bool TryParseFloating(std::string_view text, double& result)
{
    text = Trim(text);
    if (text == "Infinity")
    {
        result = std::numeric_limits<double>::infinity();
        return true;
    }
    if (text == "-Infinity")
    {
        result = -std::numeric_limits<double>::infinity();
        return true;
    }
    if (text == "NaN")
    {
        result = std::numeric_limits<double>::quiet_NaN();
        return true;
    }

    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
    {
        negative = text.front() == '-';
        // from_chars does not accept a leading plus, so the sign is removed here and applied at
        // the end.
        text.remove_prefix(1);
    }

    // Check the grammar here; the conversion itself is left to from_chars, which rounds correctly.
    // magnitude is the decimal exponent of the first significant digit, to tell overflow from underflow.
    size_t i = 0;
    // Counts digits on both sides of the point, so "." and "e5" are refused while ".5" passes.
    int digits = 0;
    long magnitude = 0;
    bool significant = false;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++digits)
    {
        // Leading zeros do not count: "007" gives magnitude 1 and "12.5" gives 2.
        significant = significant || text[i] != '0';
        if (significant)
        {
            magnitude++;
        }
    }
    if (i < text.size() && text[i] == '.')
    {
        for (++i; i < text.size() && IsDigit(text[i]); ++i, ++digits)
        {
            if (!significant)
            {
                significant = text[i] != '0';
                // Each zero between the point and the first significant digit lowers the
                // magnitude: "0.001" ends at -2.
                magnitude -= significant ? 0 : 1;
            }
        }
    }
    if (digits == 0)
    {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E'))
    {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        {
            negativeExponent = text[i] == '-';
            ++i;
        }
        // An exponent marker without digits, as in "1e" or "1e+", fails the whole text.
        if (i == text.size() || !IsDigit(text[i]))
        {
            return false;
        }
        long exponent = 0;
        for (; i < text.size() && IsDigit(text[i]); ++i)
        {
            // Capped so that a very long exponent can't overflow long. The cap is far outside
            // double's range, so the outcome stays out of range either way.
            exponent = std::min(exponent * 10 + (text[i] - '0'), 1000000L);
        }
        magnitude += negativeExponent ? -exponent : exponent;
    }
    // Anything left over, as in "1.5f", makes the text invalid.
    if (i != text.size())
    {
        return false;
    }

    double value = 0.0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reports the same error for too large and too small, and magnitude tells them
    // apart: "1e400" has 401 and fails, "1e-400" has -399 and reads as zero.
    if (parsed.ec == std::errc::result_out_of_range)
    {
        if (magnitude > 0)
        {
            return false;
        }
        value = 0.0;
    }
    else if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size())
    {
        return false;
    }
    // A zero reads as plain zero, whatever its sign.
    result = value == 0.0 ? 0.0 : (negative ? -value : value);
    return true;
}

} // namespace

// Keeps error messages short: up to 64 bytes are quoted whole, longer texts are cut to at most 48
// bytes and followed by the full byte count.
std::string QuoteText(std::string_view text)
{
    constexpr std::size_t Longest = 64;
    constexpr std::size_t Kept = 48;
    if (text.size() <= Longest)
    {
        return "'" + std::string(text) + "'";
    }
    // Cut before a character, never inside one of UTF-8's continuation bytes.
    std::size_t cut = Kept;
    // text[cut] is the first byte dropped. If a three-byte character starts at 47, byte 48 is a
    // continuation byte, so cut moves to 47 and the whole character is left out.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
    {
        --cut;
    }
    return "'" + std::string(text.substr(0, cut)) + "...' (" + std::to_string(text.size()) + " bytes)";
}

bool TryParseInt32(std::string_view text, int32_t& result)
{
    return TryParseSignedInteger(text, result);
}

bool TryParseInt64(std::string_view text, int64_t& result)
{
    return TryParseSignedInteger(text, result);
}

bool TryParseDouble(std::string_view text, double& result)
{
    return TryParseFloating(text, result);
}

bool TryParseSingle(std::string_view text, float& result)
{
    double value = 0.0;
    if (!TryParseFloating(text, value))
    {
        return false;
    }
    const auto narrowed = static_cast<float>(value);
    // A finite double such as 1e39 that turns infinite as a float is refused, while the text
    // "Infinity" is accepted. Values too small for a float become zero.
    if (std::isinf(narrowed) && !std::isinf(value))
    {
        return false;
    }
    result = narrowed;
    return true;
}

bool TryParseBool(std::string_view text, bool& result)
{
    text = Trim(text);
    // Only a is lowered, so b must be passed in lower case. Just A to Z are folded, which keeps
    // the locale out of it.
    const auto equalsIgnoreCase = [](std::string_view a, std::string_view b)
    {
        if (a.size() != b.size())
        {
            return false;
        }
        for (size_t i = 0; i < a.size(); ++i)
        {
            const char ca = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
            if (ca != b[i])
            {
                return false;
            }
        }
        return true;
    };
    if (equalsIgnoreCase(text, "true"))
    {
        result = true;
        return true;
    }
    if (equalsIgnoreCase(text, "false"))
    {
        result = false;
        return true;
    }
    // Numbers and other words, such as "1" or "yes", are not booleans here.
    return false;
}

int32_t ParseInt32(std::string_view text)
{
    int32_t result = 0;
    if (!TryParseInt32(text, result))
    {
        // Quotes the untrimmed argument, so stray white space stays visible in the message.
        throw ParseException(QuoteText(text) + " is not a valid integer.");
    }
    return result;
}

int64_t ParseInt64(std::string_view text)
{
    int64_t result = 0;
    if (!TryParseInt64(text, result))
    {
        throw ParseException(QuoteText(text) + " is not a valid 64-bit integer.");
    }
    return result;
}

float ParseSingle(std::string_view text)
{
    float result = 0.0f;
    if (!TryParseSingle(text, result))
    {
        throw ParseException(QuoteText(text) + " is not a valid float.");
    }
    return result;
}

double ParseDouble(std::string_view text)
{
    double result = 0.0;
    if (!TryParseDouble(text, result))
    {
        throw ParseException(QuoteText(text) + " is not a valid double.");
    }
    return result;
}

bool ParseBool(std::string_view text)
{
    bool result = false;
    if (!TryParseBool(text, result))
    {
        throw ParseException(QuoteText(text) + " is not a valid boolean.");
    }
    return result;
}

} // namespace engine
