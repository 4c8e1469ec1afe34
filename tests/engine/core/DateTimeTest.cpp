/*
 * Pins down how dates are parsed, built from parts, shifted, subtracted and formatted. Text and
 * parts lead to the same value, which the tests compare directly or through its formatted text.
 * Bad text gives false and the minimum date, bad parts throw, and arithmetic stops at the ends of
 * the range.
 */
#include "engine/core/DateTime.h"

#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace engine;

TEST(DateTimeTest, BothTextFormsRoundTrip)
{
    struct Case
    {
        const char* text;
        const char* pattern;
    };
    // Includes a leap day and both ends of the range, years 1 and 9999. The pattern repeats the
    // form of the text, so formatting must give back the same characters.
    const Case cases[] = {
        {"2024-02-29 23:59:59", "yyyy-MM-dd HH:mm:ss"}, {"0001-01-01 00:00:00", "yyyy-MM-dd HH:mm:ss"},
        {"9999-12-31 23:59:59", "yyyy-MM-dd HH:mm:ss"}, {"2023-07-04", "yyyy-MM-dd"},
        {"2023/07/04 08:05:09", "yyyy/MM/dd HH:mm:ss"},
    };
    for (const auto& c : cases)
    {
        DateTime parsed;
        ASSERT_TRUE(DateTime::TryParse(c.text, parsed)) << c.text;
        EXPECT_EQ(parsed.ToString(c.pattern), c.text);
    }
    DateTime d;
    ASSERT_TRUE(DateTime::TryParse("2023-07-04", d));
    // Text without a time means midnight, the same as leaving out the time parts.
    EXPECT_EQ(d, DateTime::FromParts(2023, 7, 4));
    ASSERT_TRUE(DateTime::TryParse("  2023-7-4 8:05:09 ", d)); // lenient about single digits and blanks
    EXPECT_EQ(d, DateTime::FromParts(2023, 7, 4, 8, 5, 9));
    ASSERT_TRUE(DateTime::TryParse("2023-07-04 08:05:09.250", d));
    EXPECT_EQ(d.Millisecond(), 250);
}

TEST(DateTimeTest, InvalidTextFailsAndLeavesTheMinimum)
{
    // Covers fields out of range, days their month lacks (2023 is no leap year), hour 24, a time
    // without minutes, mixed separators, missing separators and trailing text.
    const char* bad[] = {"2023-13-01 00:00:00",
                         "2023-02-29",
                         "2024-02-30",
                         "2023-04-31",
                         "2023-00-10",
                         "2023-01-01 24:00:00",
                         "2023-01-01 10:60:00",
                         "2023-01-01 10:00:61",
                         "0000-01-01",
                         "2023-01-01 10",
                         "2023-01/01",
                         "2023-01-01x",
                         "20230101",
                         "",
                         "abc",
                         "2023-01-01 10:00:00 extra"};
    for (const char* text : bad)
    {
        // Starts from a date other than the minimum, so the check below proves that a failed parse
        // overwrites the output.
        DateTime d = DateTime::FromParts(2000, 1, 1);
        EXPECT_FALSE(DateTime::TryParse(text, d)) << text;
        EXPECT_EQ(d, DateTime::MinValue()) << text;
    }
    EXPECT_THROW(DateTime::FromParts(2023, 2, 29), std::invalid_argument);
    EXPECT_THROW(DateTime::FromParts(2023, 1, 1, 25), std::invalid_argument);
}

TEST(DateTimeTest, PartsArithmeticAndWeekdays)
{
    const DateTime d = DateTime::FromParts(2024, 2, 28, 22, 30, 15);
    EXPECT_EQ(d.Year(), 2024);
    EXPECT_EQ(d.Month(), 2);
    EXPECT_EQ(d.Day(), 28);
    EXPECT_EQ(d.Hour(), 22);
    EXPECT_EQ(d.Minute(), 30);
    EXPECT_EQ(d.Second(), 15);
    EXPECT_EQ(d.DayOfWeek(), DayOfWeek::Wednesday);
    // The calendar rules run back unchanged to 0001-01-01, which makes that day a Monday.
    EXPECT_EQ(DateTime::MinValue().DayOfWeek(), DayOfWeek::Monday);
    EXPECT_EQ(d.Date(), DateTime::FromParts(2024, 2, 28));

    EXPECT_EQ(d.AddHours(2).ToString(), "2024-02-29 00:30:15"); // leap day
    EXPECT_EQ(d.AddDays(2).ToString(), "2024-03-01 22:30:15");
    EXPECT_EQ(d.AddMinutes(-31).ToString(), "2024-02-28 21:59:15");
    // Fractions of a second are kept, not rounded away.
    EXPECT_EQ(d.AddSeconds(0.5).Millisecond(), 500);

    // From 28 February 22:30:15, two days lead over the leap day to 1 March 22:30:15, and 2:31:48
    // more to 2 March 01:02:03. Days, Hours, Minutes and Seconds are the parts of that span, while
    // the Total methods give the whole span in one unit.
    const TimeSpan span = DateTime::FromParts(2024, 3, 2, 1, 2, 3) - d;
    EXPECT_EQ(span.Days(), 2);
    EXPECT_EQ(span.Hours(), 2);
    EXPECT_EQ(span.Minutes(), 31);
    EXPECT_EQ(span.Seconds(), 48);
    EXPECT_DOUBLE_EQ(span.TotalSeconds(), 2 * 86400 + 2 * 3600 + 31 * 60 + 48);
    EXPECT_DOUBLE_EQ(TimeSpan::FromSeconds(5400).TotalHours(), 1.5);
    EXPECT_DOUBLE_EQ(TimeSpan::FromSeconds(90).TotalMinutes(), 1.5);
    EXPECT_DOUBLE_EQ(TimeSpan::FromSeconds(43200).TotalDays(), 0.5);
    // Parts of a negative span are cut towards zero: -3661 seconds are a little over an hour back,
    // so Hours is -1 and not -2.
    EXPECT_EQ((-TimeSpan::FromSeconds(3661)).Hours(), -1);
    EXPECT_LT(TimeSpan::FromSeconds(1), TimeSpan::FromSeconds(2));
    EXPECT_LT(d, d.AddSeconds(1));
    EXPECT_EQ(d + TimeSpan::FromSeconds(60) - TimeSpan::FromSeconds(60), d);
}

TEST(DateTimeTest, ArithmeticStaysInsideTheRange)
{
    EXPECT_EQ(DateTime::MinValue().AddSeconds(-1), DateTime::MinValue());
    EXPECT_EQ(DateTime::MaxValue().AddDays(1), DateTime::MaxValue());
    // A number of days far too large for an integer count must be caught before it is converted,
    // and ends at the maximum. NaN, in the next check, leaves the date as it was.
    EXPECT_EQ(DateTime::MinValue().AddDays(1e300), DateTime::MaxValue());
    EXPECT_EQ(DateTime::FromParts(2020, 1, 1).AddSeconds(std::nan("")), DateTime::FromParts(2020, 1, 1));
    EXPECT_EQ(DateTime::MaxValue().ToString("yyyy-MM-dd HH:mm:ss.fff"), "9999-12-31 23:59:59.999");
}

TEST(DateTimeTest, FormatPatterns)
{
    // Adds 42.5 milliseconds, so the fraction patterns show its leading digits: 042 for fff, 04
    // for ff and 0 for f.
    const DateTime d = DateTime::FromParts(2023, 3, 5, 7, 8, 9).AddSeconds(0.0425);
    struct Case
    {
        const char* pattern;
        const char* expected;
    };
    // The count of a letter picks the form: M gives 3, MM gives 03, MMM gives Mar and MMMM gives
    // March. Quoted text and a letter after a backslash are copied as they are, and so are
    // brackets and bars.
    const Case cases[] = {
        {"yyyy-MM-dd HH:mm:ss", "2023-03-05 07:08:09"},
        {"yyyy/M/d H:m:s", "2023/3/5 7:8:9"},
        {"yy.MM.dd", "23.03.05"},
        {"HH:mm:ss.fff", "07:08:09.042"},
        {"ff|f", "04|0"},
        {"hh:mm tt", "07:08 AM"},
        {"ddd, d MMM yyyy", "Sun, 5 Mar 2023"},
        {"dddd MMMM", "Sunday March"},
        {"'Day' d", "Day 5"},
        {"\\d d", "d 5"},
        {"[yyyy]", "[2023]"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(d.ToString(c.pattern), c.expected) << c.pattern;
    }
    // The 12-hour clock has no hour 0: 13 becomes 1 and midnight becomes 12.
    EXPECT_EQ(DateTime::FromParts(2023, 1, 1, 13).ToString("h tt"), "1 PM");
    EXPECT_EQ(DateTime::FromParts(2023, 1, 1, 0).ToString("h"), "12");
}
