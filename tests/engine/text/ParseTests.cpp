/*
 * Checks the conversion of text to integers, floating-point numbers and booleans, and the wording
 * of the errors. Most kinds are tested through a pair of functions: the Try form returns false and
 * leaves the target alone, while the plain form throws ParseException for the same text. Tables of
 * good and bad texts run through both, with the target set beforehand to a value the parse should
 * replace or preserve. The last tests fix how a rejected text is quoted, including where a long
 * one is cut.
 */
#include "engine/text/Parse.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace
{
using namespace engine;

TEST(ParseText, Integers)
{
    struct Good
    {
        const char* text;
        int64_t value;
    };
    // Surrounding white space, a leading plus and leading zeros are accepted, and both ends of the
    // 32-bit range are included.
    const Good good32[] = {
        {"0", 0},
        {"42", 42},
        {"-42", -42},
        {"+7", 7},
        {" \t 007\r\n", 7},
        {"-0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483648LL},
    };
    for (const Good& g : good32)
    {
        // No good text yields 99, so a parse that reports success without storing a result is
        // caught.
        int32_t value = 99;
        EXPECT_TRUE(TryParseInt32(g.text, value)) << g.text;
        EXPECT_EQ(value, g.value) << g.text;
        EXPECT_EQ(ParseInt32(g.text), g.value) << g.text;
    }

    // Fractions, exponents, group separators and hex are refused even where the value would be
    // whole. The last three are numerically out of range: one above the maximum, one below the
    // minimum, and one too long for 64 bits as well.
    const char* bad32[] = {"",    "   ", "+",          "-",           "abc",
                           "1.0", "1e3", "1,000",      "0x10",        "- 5",
                           "5 5", "12a", "2147483648", "-2147483649", "99999999999999999999999"};
    for (const char* text : bad32)
    {
        int32_t value = 99;
        EXPECT_FALSE(TryParseInt32(text, value)) << text;
        EXPECT_EQ(value, 99) << "a failed parse leaves the target alone: " << text;
        EXPECT_THROW(ParseInt32(text), ParseException) << text;
    }

    EXPECT_EQ(ParseInt64("9223372036854775807"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(ParseInt64(" -9223372036854775808 "), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(ParseInt64("2147483648"), 2147483648LL);
    int64_t big = 0;
    // One step beyond each end of the 64-bit range must fail and not wrap around.
    EXPECT_FALSE(TryParseInt64("9223372036854775808", big));
    EXPECT_FALSE(TryParseInt64("-9223372036854775809", big));
}

TEST(ParseText, Doubles)
{
    struct Good
    {
        const char* text;
        double value;
    };
    // A digit is needed on one side of the point only, so both "+.5" and "5." pass. Underflow is
    // not an error: 1e-400 becomes zero, whereas 1e400 is in the bad list.
    const Good good[] = {
        {"0", 0.0},
        {"2.35", 2.35},
        {" -1.5 ", -1.5},
        {"+.5", 0.5},
        {"5.", 5.0},
        {"1e3", 1000.0},
        {"1.5E-05", 1.5e-5},
        {"2E+20", 2e20},
        {"007.50", 7.5},
        {"1e-400", 0.0},
        {"123456789012346000", 123456789012346000.0},
        {"0.30000000000000004", 0.1 + 0.2},
        {"1.7976931348623157E+308", std::numeric_limits<double>::max()},
    };
    for (const Good& g : good)
    {
        double value = 99.0;
        EXPECT_TRUE(TryParseDouble(g.text, value)) << g.text;
        // Compared exactly, with no tolerance, so the parser must round to the nearest double. The
        // text 0.30000000000000004 has to give the very bits of 0.1 + 0.2.
        EXPECT_EQ(value, g.value) << g.text;
        EXPECT_EQ(ParseDouble(g.text), g.value) << g.text;
    }
    // Negative zero compares equal to zero, so the sign bit is the only way to see that the sign
    // was dropped.
    EXPECT_FALSE(std::signbit(ParseDouble("-0")));
    EXPECT_EQ(ParseDouble(" Infinity "), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ParseDouble("-Infinity"), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(ParseDouble("NaN")));

    // Includes spellings that strtod would take, such as "0x1p3", "inf" and "nan". The special
    // names are accepted in one exact case and without a plus sign.
    const char* bad[] = {"",      "  ",      ".",     "-",     "e5",     "1e",       "1e+",
                         "1.2.3", "1,000.5", "0x1p3", "inf",   "nan",    "infinity", "+Infinity",
                         "1 2",   "1e5x",    "--1",   "1e400", "-1e400", "1.5f"};
    for (const char* text : bad)
    {
        double value = 99.0;
        EXPECT_FALSE(TryParseDouble(text, value)) << text;
        EXPECT_EQ(value, 99.0) << text;
        EXPECT_THROW(ParseDouble(text), ParseException) << text;
    }
}

TEST(ParseText, SinglesGoThroughDouble)
{
    EXPECT_EQ(ParseSingle("0.1"), 0.1f);
    EXPECT_EQ(ParseSingle("1E+20"), 1e20f);
    EXPECT_EQ(ParseSingle(" -3 "), -3.0f);
    EXPECT_EQ(ParseSingle("3.4028234E+38"), std::numeric_limits<float>::max());
    EXPECT_EQ(ParseSingle("Infinity"), std::numeric_limits<float>::infinity());
    float value = 99.0f;
    // 1e39 is an ordinary double but beyond the float maximum of about 3.4e38, so narrowing must
    // be refused, not turned into infinity. The explicit text "Infinity" above is still allowed.
    EXPECT_FALSE(TryParseSingle("1e39", value)) << "too large for a float";
    EXPECT_FALSE(TryParseSingle("abc", value));
    EXPECT_EQ(value, 99.0f);
    EXPECT_EQ(ParseSingle("1e-50"), 0.0f);
}

TEST(ParseText, Booleans)
{
    const std::pair<const char*, bool> good[] = {{"True", true},    {"true", true},   {"TRUE", true},
                                                 {" tRuE\n", true}, {"False", false}, {"false", false}};
    for (const auto& [text, expected] : good)
    {
        // Starts as the opposite of the expected result, so a parse that stores nothing fails the
        // comparison.
        bool value = !expected;
        EXPECT_TRUE(TryParseBool(text, value)) << text;
        EXPECT_EQ(value, expected) << text;
    }
    const char* bad[] = {"", " ", "1", "0", "yes", "Tru", "True1", "T rue"};
    for (const char* text : bad)
    {
        bool value = true;
        EXPECT_FALSE(TryParseBool(text, value)) << text;
        EXPECT_THROW(ParseBool(text), ParseException) << text;
    }
}

TEST(ParseText, MessagesNameTheTextAndKind)
{
    // Returns the message of the exception, or a fixed text if none is thrown, so a missing
    // exception shows up as an ordinary string mismatch.
    const auto messageOf = [](auto parse)
    {
        try
        {
            parse();
        }
        catch (const ParseException& e)
        {
            return std::string(e.what());
        }
        return std::string("no exception");
    };
    EXPECT_EQ(messageOf([] { ParseInt32("abc"); }), "'abc' is not a valid integer.");
    EXPECT_EQ(messageOf([] { ParseDouble("1,5"); }), "'1,5' is not a valid double.");
    EXPECT_EQ(messageOf([] { ParseBool("1"); }), "'1' is not a valid boolean.");
    EXPECT_EQ(messageOf([] { ParseSingle(""); }), "'' is not a valid float.");
    // A runaway text is quoted by its start and its length.
    EXPECT_EQ(messageOf([] { ParseInt32(std::string(5000, '9')); }),
              "'" + std::string(48, '9') + "...' (5000 bytes) is not a valid integer.");
}

TEST(ParseText, QuoteTextCutsLongTextsBetweenCharacters)
{
    EXPECT_EQ(QuoteText(""), "''");
    // Up to 64 bytes are quoted whole. From 65 on, the first 48 are kept and the full length is
    // added.
    EXPECT_EQ(QuoteText(std::string(64, 'a')), "'" + std::string(64, 'a') + "'");
    EXPECT_EQ(QuoteText(std::string(65, 'a')), "'" + std::string(48, 'a') + "...' (65 bytes)");
    // A three-byte character across the cut stays whole or goes whole.
    const std::string text = std::string(46, 'a') + "\xE4\xB8\xAD" + std::string(30, 'b');
    // The text is 46 + 3 + 30 = 79 bytes. A cut at 48 would fall two bytes into the three-byte
    // character, so it moves back to 46 and leaves valid UTF-8.
    EXPECT_EQ(QuoteText(text), "'" + std::string(46, 'a') + "...' (79 bytes)");
}

} // namespace
