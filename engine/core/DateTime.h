#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine
{

// A length of time in ticks of 100 ns.
struct TimeSpan
{
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : m_Ticks(ticks) {}

    static constexpr TimeSpan Zero() { return TimeSpan{}; }
    // Rounded to the nearest tick; NaN gives zero, values beyond the range are clamped.
    static TimeSpan FromSeconds(double seconds);

    constexpr int64_t Ticks() const { return m_Ticks; }
    double TotalSeconds() const { return static_cast<double>(m_Ticks) / TicksPerSecond; }
    double TotalMinutes() const { return static_cast<double>(m_Ticks) / TicksPerMinute; }
    double TotalHours() const { return static_cast<double>(m_Ticks) / TicksPerHour; }
    double TotalDays() const { return static_cast<double>(m_Ticks) / TicksPerDay; }
    double TotalMilliseconds() const { return static_cast<double>(m_Ticks) / TicksPerMillisecond; }

    // The parts of the span; each carries the sign of the span.
    constexpr int32_t Days() const { return static_cast<int32_t>(m_Ticks / TicksPerDay); }
    constexpr int32_t Hours() const { return static_cast<int32_t>((m_Ticks / TicksPerHour) % 24); }
    constexpr int32_t Minutes() const { return static_cast<int32_t>((m_Ticks / TicksPerMinute) % 60); }
    constexpr int32_t Seconds() const { return static_cast<int32_t>((m_Ticks / TicksPerSecond) % 60); }
    constexpr int32_t Milliseconds() const
    {
        return static_cast<int32_t>((m_Ticks / TicksPerMillisecond) % 1000);
    }

    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan{m_Ticks + o.m_Ticks}; }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan{m_Ticks - o.m_Ticks}; }
    constexpr TimeSpan operator-() const { return TimeSpan{-m_Ticks}; }
    constexpr TimeSpan& operator+=(TimeSpan o)
    {
        m_Ticks += o.m_Ticks;
        return *this;
    }
    constexpr TimeSpan& operator-=(TimeSpan o)
    {
        m_Ticks -= o.m_Ticks;
        return *this;
    }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    int64_t m_Ticks = 0;
};

enum class DayOfWeek
{
    Sunday = 0,
    Monday = 1,
    Tuesday = 2,
    Wednesday = 3,
    Thursday = 4,
    Friday = 5,
    Saturday = 6,
};

// A local date-time (no time zone) in ticks of 100 ns since 0001-01-01 00:00:00.
// Arithmetic that would leave the range 0001-01-01 .. 9999-12-31 is clamped to its ends.
struct DateTime
{
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999LL;

    constexpr DateTime() = default;
    // Ticks outside the range are clamped.
    constexpr explicit DateTime(int64_t ticks)
        : m_Ticks(ticks < 0 ? 0 : (ticks > MaxTicks ? MaxTicks : ticks))
    {
    }

    static constexpr DateTime MinValue() { return DateTime{}; }
    static constexpr DateTime MaxValue() { return DateTime{MaxTicks}; }
    // Throws std::invalid_argument with a readable message for a date or time that does not exist.
    static DateTime FromParts(int32_t year, int32_t month, int32_t day, int32_t hour = 0, int32_t minute = 0,
                              int32_t second = 0);
    static bool IsValid(int32_t year, int32_t month, int32_t day, int32_t hour = 0, int32_t minute = 0,
                        int32_t second = 0);
    static bool IsLeapYear(int32_t year);
    static int32_t DaysInMonth(int32_t year, int32_t month);

    constexpr int64_t Ticks() const { return m_Ticks; }
    int32_t Year() const;
    int32_t Month() const;
    int32_t Day() const;
    int32_t Hour() const { return static_cast<int32_t>((m_Ticks / TimeSpan::TicksPerHour) % 24); }
    int32_t Minute() const { return static_cast<int32_t>((m_Ticks / TimeSpan::TicksPerMinute) % 60); }
    int32_t Second() const { return static_cast<int32_t>((m_Ticks / TimeSpan::TicksPerSecond) % 60); }
    int32_t Millisecond() const
    {
        return static_cast<int32_t>((m_Ticks / TimeSpan::TicksPerMillisecond) % 1000);
    }
    engine::DayOfWeek DayOfWeek() const;
    // Midnight of the same day.
    DateTime Date() const { return DateTime{m_Ticks - m_Ticks % TimeSpan::TicksPerDay}; }
    TimeSpan TimeOfDay() const { return TimeSpan{m_Ticks % TimeSpan::TicksPerDay}; }

    DateTime Add(TimeSpan span) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddMinutes(double minutes) const;
    DateTime AddHours(double hours) const;
    DateTime AddDays(double days) const;

    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Add(-span); }
    constexpr TimeSpan operator-(const DateTime& o) const { return TimeSpan{m_Ticks - o.m_Ticks}; }
    constexpr auto operator<=>(const DateTime&) const = default;

    // Custom patterns: yyyy yy y, MMMM MMM MM M, dddd ddd dd d, HH H, hh h, mm m, ss s, f.. (up to 7),
    // tt; text in single or double quotes and characters after a backslash are copied as they are,
    // every other character is a literal.
    std::string ToString(std::string_view pattern = "yyyy-MM-dd HH:mm:ss") const;

    // Reads "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd" and the same with '/' between the date's parts (single
    // digit parts, a 'T' before the time, missing seconds and a fraction are accepted too). On failure
    // result becomes MinValue and false is returned.
    static bool TryParse(std::string_view text, DateTime& result);

private:
    int64_t m_Ticks = 0;
};

} // namespace engine
