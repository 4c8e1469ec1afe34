#pragma once

#include "engine/core/DateTime.h"
#include "game/data/Enums.h"

#include <array>

namespace Pavondel2
{

class DRAttribute;
class DRMap;

// The rules of the inner pools every view shares: how long a conversion lasts, how the conversions
// that ended while nobody watched are credited, how orders are queued as timed tasks, the capacity
// limits and prices. Everything reads the saved keys of the club it is given each time, so the rooms,
// the panel, the conversion form and the business mode agree.
class InnerPool
{
public:
    InnerPool() = delete;

    static constexpr std::array<AdventureType, 3> Kinds{AdventureType::Force, AdventureType::Agility,
                                                        AdventureType::Skill};

    // The serial task group of a kind's conversions: "Force", "Agility" or "Skill"; empty for others.
    static const char* TaskGroupName(AdventureType type);
    // "Switch_Time": seconds per conversion (15 without the row).
    static float SwitchTime();
    // The sculpture bonus on the conversion time, read now (negative shortens it).
    static float SculptureAddition();
    // One conversion in seconds with the bonus of now: T + T x b.
    static double ConversionSeconds();

    // Conversions finished among `waiting` after `elapsed` seconds of `duration` each: the whole
    // number of durations in the time, only once the time exceeds one duration, never more than
    // waiting and never below 0 (a clock moved backwards gives a negative time).
    static int FinishedConversions(int waiting, double elapsed, double duration);

    // Credits the conversions of (club, kind) finished by `now` and keeps the partial progress of the
    // next one; the orders still waiting.
    static int CatchUp(int clubId, AdventureType type, const engine::DateTime& now, double duration);
    // Adds `count` conversion tasks of the kind to its serial group, creating the group when missing.
    static void QueueConversions(AdventureType type, int count);
    // Cancels the kind's waiting and running conversion tasks; the saved values stay.
    static void CancelConversions(AdventureType type);

    // On entering a club: for each kind without a task group and with orders, catch up and queue the
    // rest. The caller has the cancelled groups of another club gone first.
    static void StartTasks(int clubId);
    // On regaining focus: each kind with orders drops its tasks, catches up and queues the rest.
    static void RestartTasks(int clubId);

    // The most places of a kind: the club's StrengthNum, SpeedNum or SkillNum, PeopleCount for the
    // plain pool.
    static int GetMaxCapacity(const DRMap* map, AdventureType type);
    // The price row of the place after `capacity` (Inner rows for the kinds, Normal for the plain
    // pool), or null.
    static const DRAttribute* NextCapacityStep(AdventureType type, int capacity);

    enum class OrderResult
    {
        Ordered,
        NoPeople,
        Full,
        Max,
    };
    // One plain trainee of the club ordered into `type`: saved, queued and announced.
    static OrderResult OrderConversion(int clubId, AdventureType type, const DRMap* map, const void* sender);

    enum class PurchaseResult
    {
        Bought,
        AtMax,
        NoMoney,
        NoPrice,
    };
    // One more place of the pool for coins: paid, saved and announced.
    static PurchaseResult BuyCapacity(int clubId, AdventureType type, const DRMap* map, const void* sender);

    // Every order of the kind converted at once, also between one conversion ending and the next
    // starting: the tasks are cancelled, the counts saved and announced. The number converted.
    static int ConvertAllNow(int clubId, AdventureType type, const void* sender);
    // Orders of the three kinds.
    static int PendingConversions(int clubId);
};

} // namespace Pavondel2
