#pragma once

#include "engine/core/DateTime.h"

#include <memory>

namespace engine
{

// A source of wall-clock (local) time. The game reads it through Clock::Now() so runs can inject their own.
class IClock
{
public:
    virtual ~IClock() = default;
    virtual DateTime Now() const = 0;
    // Moves a simulated clock on; clocks that follow the machine ignore it.
    virtual void Advance(double seconds) { (void)seconds; }
};

// The machine's local time.
class SystemClock final : public IClock
{
public:
    DateTime Now() const override;
};

// A clock that only moves when told to: Now() is the start plus every advanced second.
class ManualClock final : public IClock
{
public:
    explicit ManualClock(DateTime start) : m_Start(start) {}

    DateTime Now() const override;
    // NaN is ignored.
    void Advance(double seconds) override;
    double AdvancedSeconds() const { return m_Advanced; }

private:
    DateTime m_Start;
    double m_Advanced = 0.0;
};

// The current wall clock (the system clock unless one was set).
class Clock
{
public:
    static DateTime Now();
    // nullptr goes back to the system clock.
    static void Set(std::shared_ptr<IClock> clock);
    static const std::shared_ptr<IClock>& Current();
    static void ResetToSystem();
};

} // namespace engine
