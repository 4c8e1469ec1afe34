/*
 * Converts between calendar dates and a single count of 100 ns ticks since 0001-01-01, and does
 * the arithmetic, formatting and parsing on top of it. FromParts turns a date into a day number
 * and adds the time of day; the Year, Month and Day getters and ToString run the reverse
 * conversion from the ticks. Added spans go through clamping helpers, so a result stays between
 * MinValue and MaxValue. TryParse checks its parts with IsValid before handing them to FromParts,
 * which throws on bad ones.
 */
#include "engine/core/DateTime.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace engine
{

namespace
{
// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d)
{
    // Years are counted from March here, so a leap day falls at the end of the year and needs no
    // special case; January and February belong to the year before.
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Days since 1 March: March becomes month 0 and February 11. For 1970-01-01 the year is 1969
    // and the month 10, so doy is 1532 / 5 = 306, doe is 135080, and 4 * 146097 + 135080 - 719468
    // = 0.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Negative, -719162, so subtracting it turns days since 1970 into days since 0001-01-01 and adding
// it goes back.
constexpr int64_t s_DaysToEpoch = DaysFromCivil(1, 1, 1);

struct Civil
{
    int32_t year;
    int32_t month;
    int32_t day;
};

// Inverse of DaysFromCivil: splits the day number into 400-year eras of 146097 days, then finds
// the year of the era, then a month counted from March.
Civil CivilFromTicks(int64_t ticks)
{
    int64_t z = ticks / TimeSpan::TicksPerDay + s_DaysToEpoch + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    // mp 0 is March and 9 is December; 10 and 11 are January and February of the next calendar
    // year, hence the 1 added to y.
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return {static_cast<int32_t>(y), static_cast<int32_t>(m), static_cast<int32_t>(d)};
}

int64_t ClampTicks(double ticks)
{
    if (std::isnan(ticks))
    {
        return 0;
    }
    // The int64 maximum rounds up to 2^63 as a double, so >= also stops that value, which llround
    // could not represent.
    if (ticks >= static_cast<double>(std::numeric_limits<int64_t>::max()))
    {
        return std::numeric_limits<int64_t>::max();
    }
    if (ticks <= static_cast<double>(std::numeric_limits<int64_t>::min()))
    {
        return std::numeric_limits<int64_t>::min();
    }
    return static_cast<int64_t>(std::llround(ticks));
}

// Handles only int64 overflow; a sum that fits but lies outside the date range is cut by the
// DateTime constructor in Add().
int64_t AddClamped(int64_t base, int64_t delta)
{
    int64_t sum = 0;
    if (__builtin_add_overflow(base, delta, &sum))
    {
        return delta > 0 ? DateTime::MaxTicks : 0;
    }
    return sum;
}

const char* const s_MonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};
const char* const s_DayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                  "Thursday", "Friday", "Saturday"};

// width is a minimum: shorter numbers are padded with zeros, longer ones keep all their digits,
// and a minus sign is not counted, so -5 at width 2 gives -05.
void AppendNumber(std::string& out, int64_t value, int width)
{
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (value < 0)
    {
        out += '-';
    }
    for (int i = static_cast<int>(digits.size()); i < width; ++i)
    {
        out += '0';
    }
    out += digits;
}

// Reads 1..maxDigits decimal digits.
bool ReadNumber(std::string_view text, size_t& pos, int maxDigits, int minDigits, int32_t& value)
{
    int count = 0;
    int32_t v = 0;
    while (pos < text.size() && count < maxDigits && text[pos] >= '0' && text[pos] <= '9')
    {
        v = v * 10 + (text[pos] - '0');
        ++pos;
        ++count;
    }
    // pos has already moved past the digits read, while value stays untouched, so a caller must
    // give up rather than retry from pos.
    if (count < minDigits)
    {
        return false;
    }
    value = v;
    return true;
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
} // namespace

TimeSpan TimeSpan::FromSeconds(double seconds)
{
    return TimeSpan{ClampTicks(seconds * static_cast<double>(TicksPerSecond))};
}

bool DateTime::IsLeapYear(int32_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int32_t DateTime::DaysInMonth(int32_t year, int32_t month)
{
    static constexpr int32_t s_Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Guards the table index; a month outside 1..12 has zero days, so no day number fits it.
    if (month < 1 || month > 12)
    {
        return 0;
    }
    return month == 2 && IsLeapYear(year) ? 29 : s_Days[month - 1];
}

bool DateTime::IsValid(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second)
{
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month) && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 &&
           second >= 0 && second < 60;
}

DateTime DateTime::FromParts(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                             int32_t second)
{
    if (!IsValid(year, month, day, hour, minute, second))
    {
        std::string text;
        AppendNumber(text, year, 4);
        text += '-';
        AppendNumber(text, month, 2);
        text += '-';
        AppendNumber(text, day, 2);
        text += ' ';
        AppendNumber(text, hour, 2);
        text += ':';
        AppendNumber(text, minute, 2);
        text += ':';
        AppendNumber(text, second, 2);
        throw std::invalid_argument("DateTime: " + text + " is not a valid date-time");
    }
    const int64_t days = DaysFromCivil(year, month, day) - s_DaysToEpoch;
    return DateTime{days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
                    minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond};
}

int32_t DateTime::Year() const
{
    return CivilFromTicks(m_Ticks).year;
}
int32_t DateTime::Month() const
{
    return CivilFromTicks(m_Ticks).month;
}
int32_t DateTime::Day() const
{
    return CivilFromTicks(m_Ticks).day;
}

// Adding 1 lines the day count up with the enum: day 0 gives (0 + 1) % 7 = 1, Monday, and day 6
// gives 0, Sunday.
engine::DayOfWeek DateTime::DayOfWeek() const
{
    // 0001-01-01 was a Monday.
    return static_cast<engine::DayOfWeek>((m_Ticks / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::Add(TimeSpan span) const
{
    return DateTime{AddClamped(m_Ticks, span.Ticks())};
}
DateTime DateTime::AddSeconds(double seconds) const
{
    // An infinite or huge amount is first held to the int64 range, then to the date range, so it
    // ends at MinValue or MaxValue.
    return Add(TimeSpan::FromSeconds(seconds));
}
DateTime DateTime::AddMinutes(double minutes) const
{
    return Add(TimeSpan::FromSeconds(minutes * 60.0));
}
DateTime DateTime::AddHours(double hours) const
{
    return Add(TimeSpan::FromSeconds(hours * 3600.0));
}
DateTime DateTime::AddDays(double days) const
{
    return Add(TimeSpan::FromSeconds(days * 86400.0));
}

// Walks the pattern in runs of one repeated letter; the run's length picks the form, so in March M
// gives 3, MM 03, MMM Mar and MMMM March.
std::string DateTime::ToString(std::string_view pattern) const
{
    const Civil c = CivilFromTicks(m_Ticks);
    std::string out;
    out.reserve(pattern.size() + 8);
    size_t i = 0;
    while (i < pattern.size())
    {
        const char ch = pattern[i];
        if (ch == '\'' || ch == '"')
        {
            const size_t end = pattern.find(ch, i + 1);
            // A quote with no partner copies the rest of the pattern.
            const size_t stop = end == std::string_view::npos ? pattern.size() : end;
            out.append(pattern.substr(i + 1, stop - i - 1));
            i = stop == pattern.size() ? stop : stop + 1;
            continue;
        }
        if (ch == '\\')
        {
            if (i + 1 < pattern.size())
            {
                out += pattern[i + 1];
            }
            i += 2;
            continue;
        }
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == ch)
        {
            ++run;
        }
        const int n = static_cast<int>(run);
        switch (ch)
        {
        case 'y':
            if (n <= 2)
            {
                AppendNumber(out, c.year % 100, n);
            }
            else
            {
                AppendNumber(out, c.year, n);
            }
            break;
        case 'M':
            if (n <= 2)
            {
                AppendNumber(out, c.month, n);
            }
            else if (n == 3)
            {
                out.append(s_MonthNames[c.month - 1], 3);
            }
            else
            {
                out += s_MonthNames[c.month - 1];
            }
            break;
        case 'd':
            if (n <= 2)
            {
                AppendNumber(out, c.day, n);
            }
            else if (n == 3)
            {
                out.append(s_DayNames[static_cast<int>(DayOfWeek())], 3);
            }
            else
            {
                out += s_DayNames[static_cast<int>(DayOfWeek())];
            }
            break;
        case 'H':
            AppendNumber(out, Hour(), n > 2 ? 2 : n);
            break;
        case 'h':
        {
            // Midnight and noon both read 12; 13 reads 1.
            const int32_t h12 = Hour() % 12 == 0 ? 12 : Hour() % 12;
            AppendNumber(out, h12, n > 2 ? 2 : n);
            break;
        }
        case 'm':
            AppendNumber(out, Minute(), n > 2 ? 2 : n);
            break;
        case 's':
            AppendNumber(out, Second(), n > 2 ? 2 : n);
            break;
        case 'f':
        {
            const int digits = n > 7 ? 7 : n;
            int64_t fraction = m_Ticks % TimeSpan::TicksPerSecond;
            // Cuts rather than rounds: with fff, 0.0567 s is 567000 ticks, divided by ten four
            // times to 56 and printed as 056.
            for (int k = digits; k < 7; ++k)
            {
                fraction /= 10;
            }
            AppendNumber(out, fraction, digits);
            break;
        }
        case 't':
            out += n == 1 ? (Hour() < 12 ? "A" : "P") : (Hour() < 12 ? "AM" : "PM");
            break;
        default:
            // Separators and unknown letters come out as often as they were repeated.
            out.append(run, ch);
            break;
        }
        i += run;
    }
    return out;
}

bool DateTime::TryParse(std::string_view text, DateTime& result)
{
    result = MinValue();
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsSpace(text[begin]))
    {
        ++begin;
    }
    while (end > begin && IsSpace(text[end - 1]))
    {
        --end;
    }
    const std::string_view s = text.substr(begin, end - begin);

    size_t pos = 0;
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    if (!ReadNumber(s, pos, 4, 4, year) || pos >= s.size())
    {
        return false;
    }
    // Remembered so that both separators must match: 2024-01/02 is refused.
    const char separator = s[pos];
    if (separator != '-' && separator != '/')
    {
        return false;
    }
    ++pos;
    if (!ReadNumber(s, pos, 2, 1, month) || pos >= s.size() || s[pos] != separator)
    {
        return false;
    }
    ++pos;
    if (!ReadNumber(s, pos, 2, 1, day))
    {
        return false;
    }

    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int64_t fractionTicks = 0;
    if (pos < s.size())
    {
        if (s[pos] != ' ' && s[pos] != 'T')
        {
            return false;
        }
        while (pos < s.size() && (s[pos] == ' ' || s[pos] == 'T'))
        {
            ++pos;
        }
        if (!ReadNumber(s, pos, 2, 1, hour) || pos >= s.size() || s[pos] != ':')
        {
            return false;
        }
        ++pos;
        if (!ReadNumber(s, pos, 2, 1, minute))
        {
            return false;
        }
        if (pos < s.size() && s[pos] == ':')
        {
            ++pos;
            if (!ReadNumber(s, pos, 2, 1, second))
            {
                return false;
            }
            if (pos < s.size() && s[pos] == '.')
            {
                ++pos;
                // The first digit is worth 1000000 ticks and each next one a tenth of that, so .25
                // gives 2000000 + 500000. After seven digits scale is 0 and further digits are
                // read but add nothing.
                int64_t scale = TimeSpan::TicksPerSecond / 10;
                int count = 0;
                while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9')
                {
                    fractionTicks += (s[pos] - '0') * scale;
                    scale /= 10;
                    ++pos;
                    ++count;
                }
                if (count == 0)
                {
                    return false;
                }
            }
        }
        // Trailing text such as Z or an offset is refused, not ignored.
        if (pos != s.size())
        {
            return false;
        }
    }
    // Must come before FromParts(), which throws, while this method reports failure by its return
    // value.
    if (!IsValid(year, month, day, hour, minute, second))
    {
        return false;
    }
    // fractionTicks is below one second, so it cannot carry into the other parts.
    result = DateTime{FromParts(year, month, day, hour, minute, second).Ticks() + fractionTicks};
    return true;
}

} // namespace engine
