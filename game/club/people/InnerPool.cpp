/*
 * Keeps the club's pool of trainees, where plain ones are converted into a chosen kind over time
 * and places are bought with coins. The saved settings hold the counts and start times, and the
 * task groups are rebuilt from them: StartTasks and RestartTasks first let CatchUp book what
 * finished in the meantime, then queue the remainder. OrderConversion moves one person from plain
 * to waiting and queues a task, while ConvertAllNow cancels the tasks and books everyone waiting
 * at once. Counts and queues have to change together, or conversions would be lost or run twice.
 */
#include "game/club/people/InnerPool.h"

#include "engine/core/Clock.h"
#include "framework/core/Log.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/event/EventComponent.h"
#include "game/club/people/InnerPoolEvents.h"
#include "game/club/people/SwitchTraineeTask.h"
#include "game/club/tutors/TutorRules.h"
#include "game/data/SettingExtension.h"
#include "game/data/rows/DRAttribute.h"
#include "game/data/rows/DRMap.h"
#include "game/data/rows/DRParam.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/MobileSDKComponent.h"
#include "game/frame/task/SerialTaskGroup.h"
#include "game/frame/task/TaskComponent.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Pavondel2
{

// These names are the keys of the task groups. Queueing, cancelling and StartTasks must get the
// same string for a kind, or queued work would not be found again.
const char* InnerPool::TaskGroupName(AdventureType type)
{
    switch (type)
    {
    case AdventureType::Force:
        return "Force";
    case AdventureType::Agility:
        return "Agility";
    case AdventureType::Skill:
        return "Skill";
    default:
        return "";
    }
}

float InnerPool::SwitchTime()
{
    const auto* table = GameEntry::DataTable->GetDataTable<DRParam>();
    const DRParam* row = table != nullptr ? DRParam::Find(*table, "Switch_Time") : nullptr;
    // Falls back to 15 seconds when the table or its row is missing.
    return row != nullptr ? row->FloatValue() : 15.0f;
}

float InnerPool::SculptureAddition()
{
    return TutorRules::GetSculptureAddition(DRSculptureUpgrade::UpgradeType::ConvertTime);
}

double InnerPool::ConversionSeconds()
{
    const float t = SwitchTime();
    // The addition is a share of the base time: 15 seconds with an addition of -0.2 gives 12.
    // QueueConversions hands the same two parts to each task, so both places must change together.
    return static_cast<double>(t + t * SculptureAddition());
}

int InnerPool::FinishedConversions(int waiting, double elapsed, double duration)
{
    // The elapsed time has to exceed one duration, not just reach it. A negative span, as after
    // the clock was set back, finishes nothing.
    if (waiting <= 0 || duration <= 0.0 || !(elapsed > duration))
    {
        return 0;
    }
    const double whole = std::floor(elapsed / duration);
    // Compared as doubles before the cast, because a long absence divided by a short duration may
    // not fit an int. With 5 waiting, 40 seconds at 15 each finish 2, and 100 seconds finish all
    // 5.
    return whole >= static_cast<double>(waiting) ? waiting : static_cast<int>(whole);
}

// Books the conversions that ended since the saved start and returns how many still wait, which
// the callers pass on to QueueConversions.
int InnerPool::CatchUp(int clubId, AdventureType type, const engine::DateTime& now, double duration)
{
    int waiting = SettingExtension::GetToBeConvertedCount(clubId, type);
    if (waiting <= 0)
    {
        return 0;
    }
    engine::DateTime start = SettingExtension::GetToBeConvertedTime(clubId, type);
    if (start == engine::DateTime::MinValue())
    {
        // Without a saved start the wait begins now, so the elapsed time is 0 and nobody finishes
        // in this call.
        start = now;
    }
    const double elapsed = (now - start).TotalSeconds();
    const int finished = FinishedConversions(waiting, elapsed, duration);
    if (finished == 0)
    {
        // Nothing is written here, so the saved start stands and the time already passed still
        // counts at the next call.
        return waiting;
    }
    waiting -= finished;
    SettingExtension::SetToBeConvertedCount(clubId, type, waiting);
    // The begun part of the next conversion is kept by moving the start back: after 40 seconds at
    // 15 each, 2 are done and the new start lies 10 seconds before now. With nobody left waiting,
    // the start is cleared instead.
    SettingExtension::SetToBeConvertedTime(clubId, type,
                                           waiting == 0 ? engine::DateTime::MinValue()
                                                        : now.AddSeconds(-std::fmod(elapsed, duration)));
    SettingExtension::SetInnerTraineeCount(clubId, type,
                                           SettingExtension::GetInnerTraineeCount(clubId, type) + finished);
    SettingExtension::SetTransformTraineeCount(
        clubId, type, SettingExtension::GetTransformTraineeCount(clubId, type) + finished);
    framework::Log::Info("{0} conversions of kind {1} in club '{2}' finished while away; {3} still wait.",
                         finished, static_cast<int>(type), clubId, waiting);
    return waiting;
}

void InnerPool::QueueConversions(AdventureType type, int count)
{
    if (count <= 0)
    {
        return;
    }
    const char* name = TaskGroupName(type);
    auto* group = GameEntry::Task->GetTaskGroup<SerialTaskGroup>(name);
    // The group is made on first use and then shared by later orders of the same kind.
    // FinishedConversions assumes that a kind is worked off one person at a time, so its tasks
    // belong in one serial group.
    if (group == nullptr)
    {
        group = GameEntry::Task->CreateTaskGroup<SerialTaskGroup>(name);
    }
    const float t = SwitchTime();
    for (int i = 0; i < count; ++i)
    {
        auto* task = group->CreateTask<SwitchTraineeTask>();
        task->SetAdventureType(type);
        task->SetDuration(t);
        // Read when queued: a sculpture raised later shortens the conversions queued after it.
        task->SetDurationAddition(t * SculptureAddition());
        group->AddTask(task);
    }
}

void InnerPool::CancelConversions(AdventureType type)
{
    // A kind that was never queued has no group, and then there is nothing to cancel.
    if (auto* group = GameEntry::Task->GetTaskGroup<SerialTaskGroup>(TaskGroupName(type)))
    {
        group->CancelAllSpecifiedTasks<SwitchTraineeTask>();
    }
}

void InnerPool::StartTasks(int clubId)
{
    const engine::DateTime now = engine::Clock::Now();
    const double duration = ConversionSeconds();
    for (AdventureType type : Kinds)
    {
        // An existing group is taken as a sign that this kind is already queued; queueing its
        // saved count again would convert the same people twice.
        if (SettingExtension::GetToBeConvertedCount(clubId, type) < 1 ||
            GameEntry::Task->HasTaskGroup<SerialTaskGroup>(TaskGroupName(type)))
        {
            continue;
        }
        QueueConversions(type, CatchUp(clubId, type, now, duration));
    }
}

void InnerPool::RestartTasks(int clubId)
{
    // One moment and one duration serve each kind, so all are caught up to the same point.
    const engine::DateTime now = engine::Clock::Now();
    const double duration = ConversionSeconds();
    for (AdventureType type : Kinds)
    {
        if (SettingExtension::GetToBeConvertedCount(clubId, type) <= 0)
        {
            continue;
        }
        // The old tasks go before new ones are queued from the saved count. The new ones also take
        // the current duration, which a task already in the queue would not.
        CancelConversions(type);
        QueueConversions(type, CatchUp(clubId, type, now, duration));
    }
}

int InnerPool::GetMaxCapacity(const DRMap* map, AdventureType type)
{
    if (map == nullptr)
    {
        // A maximum of 0 makes BuyCapacity answer AtMax when there is no map.
        return 0;
    }
    switch (type)
    {
    case AdventureType::None:
        return map->PeopleCount();
    case AdventureType::Force:
        return map->StrengthNum();
    case AdventureType::Agility:
        return map->SpeedNum();
    case AdventureType::Skill:
        return map->SkillNum();
    default:
        return 0;
    }
}

const DRAttribute* InnerPool::NextCapacityStep(AdventureType type, int capacity)
{
    const auto* table = GameEntry::DataTable->GetDataTable<DRAttribute>();
    if (table == nullptr)
    {
        return nullptr;
    }
    // Plain places follow the Normal price steps, while the other kinds share the Inner ones.
    return DRAttribute::GetNextStep(*table,
                                    type == AdventureType::None ? DRAttribute::AttributeType::Normal
                                                                : DRAttribute::AttributeType::Inner,
                                    capacity);
}

InnerPool::OrderResult InnerPool::OrderConversion(int clubId, AdventureType type, const DRMap* map,
                                                  const void* sender)
{
    const int plain = SettingExtension::GetInnerTraineeCount(clubId, AdventureType::None);
    if (plain <= 0)
    {
        return OrderResult::NoPeople;
    }
    const int pending = SettingExtension::GetToBeConvertedCount(clubId, type);
    const int capacity = SettingExtension::GetInnerCapacity(clubId, type);
    // People still waiting already hold a place: with a capacity of 5, 3 converted and 2 waiting
    // leave no room.
    if (pending + SettingExtension::GetInnerTraineeCount(clubId, type) >= capacity)
    {
        // Max says the map allows no further place, Full that the capacity is below that limit and
        // can still grow.
        return capacity == GetMaxCapacity(map, type) ? OrderResult::Max : OrderResult::Full;
    }
    // The person leaves the plain pool when the order is placed, not when the conversion ends, so
    // the same one can't be ordered twice.
    SettingExtension::SetToBeConvertedCount(clubId, type, pending + 1);
    SettingExtension::SetInnerTraineeCount(clubId, AdventureType::None, plain - 1);
    QueueConversions(type, 1);
    GameEntry::Event->Fire(sender, ChangeAbleToConvertEventArgs::Fill());
    return OrderResult::Ordered;
}

InnerPool::PurchaseResult InnerPool::BuyCapacity(int clubId, AdventureType type, const DRMap* map,
                                                 const void* sender)
{
    const int capacity = SettingExtension::GetInnerCapacity(clubId, type);
    // The limit is checked before price and money, so a full pool reports AtMax even to a club
    // that couldn't pay.
    if (capacity >= GetMaxCapacity(map, type))
    {
        framework::Log::Debug("Insufficient capacity");
        return PurchaseResult::AtMax;
    }
    const DRAttribute* step = NextCapacityStep(type, capacity);
    if (step == nullptr)
    {
        return PurchaseResult::NoPrice;
    }
    if (SettingExtension::GetCoinCount(clubId) < step->Cost())
    {
        return PurchaseResult::NoMoney;
    }
    // The price is taken as a negative amount, after all checks have passed, so a refused purchase
    // changes nothing.
    GameController::Instance().AddCoin(-step->Cost(), false);
    SettingExtension::SetInnerCapacity(clubId, type, capacity + 1);
    if (type != AdventureType::None)
    {
        GameEntry::MobileSDK->SendEvent_PersonSwitchUpgrade(capacity + 1, static_cast<int>(type));
    }
    GameEntry::Event->Fire(sender, AddInnerCapacityEventArgs::Fill(type));
    return PurchaseResult::Bought;
}

int InnerPool::ConvertAllNow(int clubId, AdventureType type, const void* sender)
{
    const int pending = SettingExtension::GetToBeConvertedCount(clubId, type);
    if (pending <= 0)
    {
        return 0;
    }
    // Cancelled first, so that no queued task is left to convert people who are booked below.
    CancelConversions(type);
    // MinValue is what CatchUp reads as no saved start, so the next order doesn't inherit this
    // one's elapsed time.
    SettingExtension::SetToBeConvertedTime(clubId, type, engine::DateTime::MinValue());
    SettingExtension::SetToBeConvertedCount(clubId, type, 0);
    GameEntry::MobileSDK->SendEvent_PersonSwitch(static_cast<int>(type), pending);
    // Both totals rise by the same number, just as CatchUp does for conversions that finished
    // while away.
    SettingExtension::SetInnerTraineeCount(clubId, type,
                                           SettingExtension::GetInnerTraineeCount(clubId, type) + pending);
    SettingExtension::SetTransformTraineeCount(
        clubId, type, SettingExtension::GetTransformTraineeCount(clubId, type) + pending);
    GameEntry::Event->Fire(sender, ConvertTraineeEventArgs::Fill(type, pending));
    return pending;
}

// Adds up the saved counts and not the queued tasks, so people whose tasks haven't been started
// yet are included.
int InnerPool::PendingConversions(int clubId)
{
    int total = 0;
    for (AdventureType type : Kinds)
    {
        total += SettingExtension::GetToBeConvertedCount(clubId, type);
    }
    return total;
}

} // namespace Pavondel2
