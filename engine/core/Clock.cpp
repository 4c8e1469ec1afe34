/*
 * Gives the program its current local time from one shared, replaceable clock. Reads go through
 * Clock::Now() to the installed source: the machine's clock, or a manual one that moves only by
 * Advance(). Installing null puts the machine's clock back, so the holder is not left empty.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace engine
{

DateTime SystemClock::Now() const
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    // Year 0 fails IsValid below, so a failed conversion ends as MinValue.
    const int year = localtime_r(&seconds, &local) != nullptr ? local.tm_year + 1900 : 0;
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec; // a leap second reads as :59
    if (!DateTime::IsValid(year, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, second))
    {
        return DateTime::MinValue();
    }
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1'000'000;
    const DateTime whole =
        DateTime::FromParts(year, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, second);
    // One microsecond is ten ticks of 100 ns.
    return whole + TimeSpan{(micros < 0 ? 0 : micros) * 10};
}

DateTime ManualClock::Now() const
{
    // Recomputed from the start each time, so rounding to ticks does not build up over many small
    // advances.
    return m_Start.AddSeconds(m_Advanced);
}

void ManualClock::Advance(double seconds)
{
    // A NaN would stick in the sum for good.
    if (!std::isnan(seconds))
    {
        m_Advanced += seconds;
    }
}

namespace
{
std::shared_ptr<IClock>& CurrentClock()
{
    static std::shared_ptr<IClock> s_Clock = std::make_shared<SystemClock>();
    return s_Clock;
}
} // namespace

DateTime Clock::Now()
{
    return CurrentClock()->Now();
}

void Clock::Set(std::shared_ptr<IClock> clock)
{
    if (clock)
    {
        CurrentClock() = std::move(clock);
    }
    else
    {
        ResetToSystem();
    }
}

const std::shared_ptr<IClock>& Clock::Current()
{
    return CurrentClock();
}

void Clock::ResetToSystem()
{
    CurrentClock() = std::make_shared<SystemClock>();
}

} // namespace engine
