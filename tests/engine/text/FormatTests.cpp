/*
 * Pins down the exact text that values turn into, first through ToText and then through Format.
 * The tables are built with CASE and run by ExpectAll, which reports a mismatch together with the
 * source text of the failing expression. ToText is tried without a specifier, with standard
 * letters and with custom patterns; Format then uses the same specifiers inside braces and adds
 * argument indexes and alignment. Bad specifiers and malformed composites must raise
 * FormatException. The tests share no mutable state, so they can run in any order.
 */
#include "engine/text/Format.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace
{
using engine::Format;
using engine::FormatException;
using engine::ToText;

struct Case
{
    // Source text of the tested expression, printed on a mismatch because a row has no line number
    // of its own.
    const char* what;
    std::string actual;
    const char* expected;
};

// The # operator turns the expression into text before macro expansion, so a failure shows the row
// as it was typed. Commas are harmless inside the call's parentheses, but a bare comma outside
// them would split the argument.
#define CASE(expr, expected)                                                                                 \
    Case                                                                                                     \
    {                                                                                                        \
#expr, expr, expected                                                                                \
    }

// The rows are already evaluated when this is entered, so an exception from one row ends the test
// before anything is compared. A mismatch does not stop the loop, and later rows are still
// checked.
void ExpectAll(std::initializer_list<Case> cases)
{
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.actual, c.expected) << c.what;
    }
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Fifteen significant digits also decide the notation: 1e14 has fifteen integer digits and is
// written out, while 1e15 needs sixteen and switches to an exponent. Rounding comes first, so
// 999999999999999.9 becomes 1E+15. On the small side 0.0001 stays positional and 0.00001 does not.
// Negative zero prints without its sign, and NaN ignores a pattern.
TEST(FormatText, GeneralFormOfDoublesHasFifteenDigits)
{
    ExpectAll({
        CASE(ToText(0.1 + 0.2), "0.3"),
        CASE(ToText(1e20), "1E+20"),
        CASE(ToText(123456789012345678.0), "1.23456789012346E+17"),
        CASE(ToText(1e15), "1E+15"),
        CASE(ToText(1e14), "100000000000000"),
        CASE(ToText(0.0001), "0.0001"),
        CASE(ToText(0.00001), "1E-05"),
        CASE(ToText(-2.5), "-2.5"),
        CASE(ToText(1.0 / 3.0), "0.333333333333333"),
        CASE(ToText(2.0 / 3.0), "0.666666666666667"),
        CASE(ToText(999999999999999.9), "1E+15"),
        // An exact tie at the fifteenth digit rounds away from zero.
        CASE(ToText(1000000000000005.0), "1.00000000000001E+15"),
        CASE(ToText(5e-324), "4.94065645841247E-324"),
        CASE(ToText(std::numeric_limits<double>::max()), "1.79769313486232E+308"),
        CASE(ToText(-0.0), "0"),
        CASE(ToText(kNaN), "NaN"),
        CASE(ToText(kInf), "Infinity"),
        CASE(ToText(-kInf), "-Infinity"),
        CASE(ToText(kNaN, "0.##"), "NaN"),
    });
}

// With seven digits, 1234567 is written out but the eight-digit 16777216 becomes 1.677722E+07. The
// 2.675f row depends on rounding to seven digits before the pattern applies: widened to double the
// value lies slightly below 2.675 and would give 2.67 instead of 2.68.
TEST(FormatText, GeneralFormOfFloatsHasSevenDigits)
{
    ExpectAll({
        CASE(ToText(0.1f), "0.1"),
        CASE(ToText(3.0f), "3"),
        CASE(ToText(1e20f), "1E+20"),
        CASE(ToText(16777216.0f), "1.677722E+07"),
        CASE(ToText(1.5e-5f), "1.5E-05"),
        CASE(ToText(1234567.0f), "1234567"),
        CASE(ToText(0.3f + 0.6f), "0.9"),
        CASE(ToText(-0.0f), "0"),
        CASE(ToText(std::numeric_limits<float>::infinity()), "Infinity"),
        // The float's own digits, not those of the double it widens to.
        CASE(ToText(2.675f, "0.##"), "2.68"),
        CASE(ToText(0.1f, "F10"), "0.1000000000"),
    });
}

TEST(FormatText, StandardFormats)
{
    ExpectAll({
        CASE(ToText(0.1 + 0.2, "R"), "0.30000000000000004"),
        CASE(ToText(0.1, "R"), "0.1"),
        CASE(ToText(1e16, "R"), "1E+16"),
        CASE(ToText(std::numeric_limits<double>::max(), "R"), "1.7976931348623157E+308"),
        CASE(ToText(1.1f, "R"), "1.1"),
        CASE(ToText(16777217.0f, "R"), "16777216"),
        CASE(ToText(0.1f + 0.2f, "R"), "0.3"),
        CASE(ToText(1.0f / 3.0f, "R"), "0.333333343"),
        CASE(ToText(1234.5678, "G"), "1234.5678"),
        CASE(ToText(1234.5678, "G3"), "1.23E+03"),
        CASE(ToText(1234.5678, "g6"), "1234.57"),
        CASE(ToText(0.1, "G17"), "0.10000000000000001"),
        CASE(ToText(1234.5678, "F"), "1234.57"),
        CASE(ToText(1234.5678, "f0"), "1235"),
        CASE(ToText(0.5, "F0"), "1"),
        CASE(ToText(-0.001, "F2"), "0.00"),
        CASE(ToText(0.001, "F4"), "0.0010"),
        CASE(ToText(1234.5, "N"), "1,234.50"),
        CASE(ToText(-1234567.5, "N0"), "-1,234,568"),
        CASE(ToText(123.0, "N1"), "123.0"),
        CASE(ToText(1234.5678, "E"), "1.234568E+003"),
        CASE(ToText(-0.00012, "e2"), "-1.20e-004"),
        CASE(ToText(0.0, "E0"), "0E+000"),
        CASE(ToText(0.5, "P"), "50.00 %"),
        CASE(ToText(0.125, "P0"), "13 %"),
        CASE(ToText(-12.345, "P1"), "-1,234.5 %"),
        CASE(ToText(int64_t{-5}, "D3"), "-005"),
        CASE(ToText(42, "D"), "42"),
        CASE(ToText(12345, "G2"), "1.2E+04"),
        CASE(ToText(12345, "G"), "12345"),
        CASE(ToText(1234567, "N0"), "1,234,567"),
        CASE(ToText(7, "F2"), "7.00"),
        CASE(ToText(std::numeric_limits<int64_t>::min()), "-9223372036854775808"),
        CASE(ToText(std::numeric_limits<uint64_t>::max()), "18446744073709551615"),
        CASE(ToText(std::numeric_limits<int32_t>::min(), "N0"), "-2,147,483,648"),
        CASE(ToText(true), "True"),
        CASE(ToText(false), "False"),
    });
}

// The cut to fifteen digits matters for 2.675, which is stored slightly below that value: it is
// first restored to 2.675 and then rounds up to 2.68. Commas at the end of the integer part divide
// by a thousand each, so "#,," takes 1234567890 to 1234.56789 and prints 1235. An E with no zero
// after it is plain text.
TEST(FormatText, CustomPatterns)
{
    // The section is settled after rounding: -0.001 under "0.0;(0.0);zero" rounds to zero and
    // takes the third section, not the negative one. An empty negative section falls back to the
    // first and keeps the minus sign. A lone # prints nothing for zero, so "#.##" gives an empty
    // string.
    ExpectAll({
        // Doubles are cut to fifteen significant digits before the pattern rounds them.
        CASE(ToText(2.675, "0.##"), "2.68"),
        CASE(ToText(1.005, "0.##"), "1.01"),
        CASE(ToText(1e20, "0.##"), "100000000000000000000"),
        CASE(ToText(123456789012345678.0, "0.##"), "123456789012346000"),
        CASE(ToText(2.3456, "0.##"), "2.35"),
        CASE(ToText(0.5, "0.##"), "0.5"),
        CASE(ToText(0.0, "0.##"), "0"),
        CASE(ToText(0.999, "0.##"), "1"),
        CASE(ToText(-1.5, "0.##"), "-1.5"),
        // A value that rounds to zero loses its sign.
        CASE(ToText(-0.001, "0.##"), "0"),
        CASE(ToText(-0.0, "0.00"), "0.00"),
        CASE(ToText(5.5, "#0"), "6"),
        CASE(ToText(0.5, "0"), "1"),
        CASE(ToText(2.5, "0"), "3"),
        CASE(ToText(-2.5, "0"), "-3"),
        CASE(ToText(1234567.891, "#,###.##"), "1,234,567.89"),
        CASE(ToText(-1234567, "#,##0"), "-1,234,567"),
        CASE(ToText(12, "#,##0"), "12"),
        CASE(ToText(7, "00"), "07"),
        CASE(ToText(123, "00"), "123"),
        CASE(ToText(1.96, "0.#"), "2"),
        CASE(ToText(999.9, "0.#"), "999.9"),
        CASE(ToText(0.0, "#.##"), ""),
        CASE(ToText(0.25, "#.00"), ".25"),
        CASE(ToText(3.0, "0.00"), "3.00"),
        CASE(ToText(1234567890, "#,,"), "1235"),
        CASE(ToText(1234567.0, "#,"), "1235"),
        CASE(ToText(0.25, "0%"), "25%"),
        CASE(ToText(0.0125, "0.0\xE2\x80\xB0"), "12.5\xE2\x80\xB0"),
        CASE(ToText(5, "0 'pts'"), "5 pts"),
        CASE(ToText(5, "\"#\"0"), "#5"),
        CASE(ToText(5, "\\#0\\"), "#5"),
        CASE(ToText(5, "0\xE5\x85\x83"), "5\xE5\x85\x83"),
        CASE(ToText(1234.5, "0.00E+00"), "1.23E+03"),
        CASE(ToText(0.00012, "0.0e0"), "1.2e-4"),
        CASE(ToText(5.0, "0E"), "5E"),
        // Sections: positive;negative;zero. A negative section supplies its own sign.
        CASE(ToText(-5.0, "0;(0)"), "(5)"),
        CASE(ToText(5.0, "0;(0)"), "5"),
        CASE(ToText(0.0, "0;(0);zero"), "zero"),
        CASE(ToText(-0.001, "0.0;(0.0);zero"), "zero"),
        CASE(ToText(-5.0, "0;;zero"), "-5"),
        CASE(ToText(-1234567.891, "#,##0.00;(#,##0.00)"), "(1,234,567.89)"),
        CASE(ToText(0, "+0;-0;'nil'"), "nil"),
        CASE(ToText(-0.5f, "0.#"), "-0.5"),
    });
}

// D is for integers and R for floating point, so each throws on the other kind. In "F100" the
// final two zeros are digit places and "F1" is literal, which is how 5 becomes F105.
TEST(FormatText, BadSpecifiersThrow)
{
    EXPECT_THROW(ToText(1.5, "D"), FormatException);
    EXPECT_THROW(ToText(1.5f, "d2"), FormatException);
    EXPECT_THROW(ToText(1.5, "Q"), FormatException);
    EXPECT_THROW(ToText(15, "R"), FormatException);
    try
    {
        ToText(2.0, "D");
        // Reached only if the call above did not throw; FAIL then leaves the test body at once.
        FAIL() << "no exception";
    }
    catch (const FormatException& e)
    {
        EXPECT_NE(std::string(e.what()).find("'D'"), std::string::npos) << e.what();
    }
    // A letter with three digits is no standard format: it is a pattern with literal text.
    EXPECT_EQ(ToText(5, "F100"), "F105");
}

// The byte-sized underlying type checks that an enum prints as a number and not as a character.
// High is above 127, so reading it as signed would show -56 instead of 200.
enum class Grade : uint8_t
{
    Low = 1,
    High = 200,
};

// A positive alignment pads on the left, a negative one on the right, and text longer than the
// width is not cut. Width counts characters, not bytes: the two three-byte characters in a field
// of four get two spaces. Doubled braces stand for one brace, also inside a specifier, and an
// argument may be used repeatedly or out of order.
TEST(FormatText, CompositeFormats)
{
    ExpectAll({
        CASE(Format("{0:00}:{1:00}", 1, 30), "01:30"),
        CASE(Format("{0:00}:{1:00}:{2:00}", 1, 2, 5), "01:02:05"),
        CASE(Format("+{0}", 120), "+120"),
        CASE(Format("+{0}", 5.5f), "+5.5"),
        CASE(Format("{0:0.#}{1}", 1.2, "k"), "1.2k"),
        CASE(Format("x{0}", 0.1f), "x0.1"),
        CASE(Format("{0} {1}", true, false), "True False"),
        CASE(Format("[{0,5}][{1,-5}]", 12, "ab"), "[   12][ab   ]"),
        CASE(Format("[{0,3}]", "abcdef"), "[abcdef]"),
        CASE(Format("[{0 , -6 :0.0}]", 2.25), "[2.3   ]"),
        CASE(Format("[{0,4}]", "\xE7\x94\xB2\xE4\xB9\x99"), "[  \xE7\x94\xB2\xE4\xB9\x99]"),
        CASE(Format("{{{0}}} {{}}", 7), "{7} {}"),
        CASE(Format("{0:0'{{'}", 7), "7{"),
        CASE(Format("{1}{0}{1}", 'a', std::string("b")), "bab"),
        CASE(Format("{0}|{1}", Grade::High, static_cast<int8_t>(-3)), "200|-3"),
        CASE(Format("{0:}", 1.5), "1.5"),
        CASE(Format("{0:0.00} {0:F1} {0}", 2.675), "2.68 2.7 2.675"),
        CASE(Format("no placeholders"), "no placeholders"),
        CASE(Format("{0}", std::numeric_limits<uint64_t>::max()), "18446744073709551615"),
        CASE(Format("{0:N0}", 1234567890123LL), "1,234,567,890,123"),
    });
}

TEST(FormatText, MalformedCompositesThrow)
{
    // Each entry breaks the brace syntax itself. The loop supplies one argument, so those that
    // refer to index 0 cannot fail merely because it is absent.
    const char* malformed[] = {"{0",   "{",     "}",     "a}b",   "{a}",  "{-1}",
                               "{0,}", "{0,x}", "{0:00", "{0 x}", "{0:{}"};
    for (const char* composite : malformed)
    {
        EXPECT_THROW(Format(composite, 1), FormatException) << composite;
    }
    // Here the syntax is valid and the index is what fails: one argument covers index 0 only, and
    // no arguments cover none.
    EXPECT_THROW(Format("{1}", 1), FormatException);
    EXPECT_THROW(Format("{0}"), FormatException);
    try
    {
        // Index 0 is available, so the message has to name the placeholder that failed, not the
        // first one.
        Format("{0} and {2}", 1, 2);
        FAIL() << "no exception";
    }
    catch (const FormatException& e)
    {
        EXPECT_NE(std::string(e.what()).find("argument 2"), std::string::npos) << e.what();
    }
}

TEST(FormatText, SpanOverloadMatchesTemplate)
{
    const std::string name = "club";
    // Arguments of three types are packed into one array by hand and passed as a span. The
    // specifiers must still act on each by its own type: 3 becomes 03 and 0.5f becomes 50 %.
    const engine::FormatArg args[] = {name, 3, 0.5f};
    EXPECT_EQ(Format("{0} {1:00} {2:P0}", std::span<const engine::FormatArg>(args)), "club 03 50 %");
}

} // namespace
