#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine
{

// Raised by the throwing Parse forms; the message names the text and the kind it should have been.
class ParseException : public std::runtime_error
{
public:
    explicit ParseException(const std::string& message) : std::runtime_error(message) {}
};

// Invariant-culture parsing of saved and authored texts. White space around the text and a leading
// '+' or '-' are allowed. Integers are digits only and fail on overflow. Floats and doubles take an
// optional '.' fraction and an optional exponent, or exactly "Infinity", "-Infinity" or "NaN"; no
// thousands separators; a value too large for the type fails, one too small reads as zero. A float
// is read as a double first and then narrowed, as the game always has. Booleans are "True" or
// "False" in any letter case. An empty or blank text fails.
bool TryParseInt32(std::string_view text, int32_t& result);
bool TryParseInt64(std::string_view text, int64_t& result);
bool TryParseSingle(std::string_view text, float& result);
bool TryParseDouble(std::string_view text, double& result);
bool TryParseBool(std::string_view text, bool& result);

int32_t ParseInt32(std::string_view text);
int64_t ParseInt64(std::string_view text);
float ParseSingle(std::string_view text);
double ParseDouble(std::string_view text);
bool ParseBool(std::string_view text);

// A text as a message quotes it: between single quotes; a long one is cut to its start, followed by its
// length, so a runaway cell does not fill the log.
std::string QuoteText(std::string_view text);

} // namespace engine
