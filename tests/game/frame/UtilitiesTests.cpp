/*
 * Checks the text and color helpers of Utilities against fixed tables of input and expected
 * output. Three of the four tests loop over a local table and attach the input to the failure
 * message, so a broken row can be told from its neighbors; the last one checks a single color. The
 * tests share no state and need no running game, so they can run in any order.
 */
#include "game/frame/Utilities.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Pavondel2
{
namespace
{

TEST(UtilitiesTest, FormatFloatValue)
{
    struct Case
    {
        double Value;
        std::string Text;
    };
    // After t the suffix becomes two letters that count up by one for every factor of 1000: 1e15
    // is aa, 1e90 lies 25 steps further and is az, and 1e93 carries to ba. The nextafter row is
    // the largest double below a million, which must not turn into 1000k.
    const std::vector<Case> cases{
        {0, "0"},           {0.5, "0.5"},
        {0.999, "1"}, // below 1, so "0.##" rounds it
        {1, "1"},           {999, "999"},
        {999.99, "999.9"},  {1000, "1k"},
        {1234, "1.2k"},     {1999, "1.9k"}, // cut, not rounded
        {999999, "999.9k"}, {1000000, "1m"},
        {1234567, "1.2m"},  {2.5e9, "2.5b"},
        {1e12, "1t"},       {1e15, "1aa"},
        {1e18, "1ab"},      {1e90, "1az"},
        {1e93, "1ba"},      {std::nextafter(1e6, 0.0), "999.9k"},
        {-5, "-5"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Utilities::FormatFloatValue(c.Value), c.Text) << "value " << c.Value;
    }
    // Floats (a table's seconds or prices) read as the decimal they were written as: widened to a
    // double, 3.6f is just below 3.6 and the cut alone would show 3.5.
    const std::vector<std::pair<float, std::string>> floats{
        {3.6f, "3.6"}, {1.3f, "1.3"}, {999.9f, "999.9"}, {2100.0f, "2.1k"}, {1999.0f, "1.9k"}, {0.5f, "0.5"},
    };
    for (const auto& [value, text] : floats)
    {
        EXPECT_EQ(Utilities::FormatFloatValue(value), text) << "float " << value;
    }
}

TEST(UtilitiesTest, FormatSeconds)
{
    struct Case
    {
        int32_t Seconds;
        std::string Text;
    };
    // Hours show up from 3600 on, and whole days are dropped: 86400 starts again at 00:00, and
    // 90000 leaves 3600, hence 01:00:00.
    const std::vector<Case> cases{
        {0, "00:00"},       {59, "00:59"},       {90, "01:30"},    {3599, "59:59"},     {3600, "01:00:00"},
        {3725, "01:02:05"}, {86399, "23:59:59"}, {86400, "00:00"}, {90000, "01:00:00"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Utilities::FormatSeconds(c.Seconds), c.Text) << "seconds " << c.Seconds;
    }
}

TEST(UtilitiesTest, ParseColor)
{
    struct Case
    {
        std::string Text;
        engine::Color Color;
    };
    // Hex 80 is 128, so this is the channel value behind both "#00ff0080" and the halves of navy
    // and grey.
    const float c80 = 128.0f / 255.0f;
    const engine::Color clear = engine::Color::Clear();
    // Short forms double each digit: the 8 in "#f008" becomes hex 88, which is 136. Without alpha
    // digits the color is opaque.
    const std::vector<Case> cases{
        {"#FF0000", {1, 0, 0, 1}},
        {"#00ff0080", {0, 1, 0, c80}},
        {"#000000", {0, 0, 0, 1}},
        {"#0F0", {0, 1, 0, 1}},
        {"#f008", {1, 0, 0, 136.0f / 255.0f}},
        {"red", {1, 0, 0, 1}},
        {"Navy", {0, 0, c80, 1}},
        {"grey", {c80, c80, c80, 1}},
        {"orange", {1, 165.0f / 255.0f, 0, 1}},
        {"magenta", {1, 0, 1, 1}},
        // Broken texts give transparent black.
        {"", clear},
        {"#", clear},
        {"#12345", clear},
        {"#1234567", clear},
        {"#GG0000", clear},
        {"FF0000", clear},
        {"#FF0000 ", clear},
        {"reddish", clear},
    };
    for (const Case& c : cases)
    {
        const engine::Color color = Utilities::ParseColor(c.Text);
        EXPECT_FLOAT_EQ(color.r, c.Color.r) << '"' << c.Text << '"';
        EXPECT_FLOAT_EQ(color.g, c.Color.g) << '"' << c.Text << '"';
        EXPECT_FLOAT_EQ(color.b, c.Color.b) << '"' << c.Text << '"';
        EXPECT_FLOAT_EQ(color.a, c.Color.a) << '"' << c.Text << '"';
    }
}

TEST(UtilitiesTest, CreateColorScalesFrom255)
{
    const engine::Color color = Utilities::CreateColor(255, 51, 0, 127.5f);
    EXPECT_FLOAT_EQ(color.r, 1.0f);
    EXPECT_FLOAT_EQ(color.g, 0.2f);
    EXPECT_FLOAT_EQ(color.b, 0.0f);
    EXPECT_FLOAT_EQ(color.a, 0.5f);
}

} // namespace
} // namespace Pavondel2
