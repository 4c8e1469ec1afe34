/*
 * Keeps the list of robbers in a wave and applies damage, healing and counters to them. Callers
 * usually get a robber from FindRobber, pass it to one of the change methods, and that method ends
 * in SaveIf. The robber passed in must be an element of Robbers, because the save writes this
 * record and a change to a copy would not be in it.
 */
#include "game/data/records/RobberInfo.h"

#include "framework/core/Log.h"
#include "framework/datatable/DataTableComponent.h"
#include "game/data/SettingExtension.h"
#include "game/data/rows/DRRobber.h"
#include "game/frame/GameEntry.h"

#include <algorithm>
#include <cstdint>

namespace Pavondel2
{

RobberInfo RobberInfo::Create()
{
    return RobberInfo{};
}

void RobberInfo::Save(int clubId) const
{
    SettingExtension::SetRobberInfo(clubId, this);
}

// The record does not know its club, so the current club's id is used. Pass true only on the
// current club's record; for another club, call Save with its id.
void RobberInfo::SaveIf(bool saveImmediately) const
{
    if (saveImmediately)
    {
        // "CurrentClubId" is the club being played.
        Save(SettingExtension::GetCurrentClubId());
    }
}

void RobberInfo::AddRobber(int position, int robberId, int health, bool saveImmediately)
{
    AddRobber(RobberDetail::Create(position, robberId, health), saveImmediately);
}

void RobberInfo::AddRobber(const RobberDetail& detail, bool saveImmediately)
{
    // Total is not changed here. Adding can move the list's elements, so pointers from an earlier
    // FindRobber must not be used afterwards.
    Robbers.push_back(detail);
    SaveIf(saveImmediately);
}

void RobberInfo::RemoveRobber(int position, bool saveImmediately)
{
    const RobberDetail* robber = FindRobber(position);
    if (robber == nullptr)
    {
        // Returning here skips the save as well; the overload below saves when asked even if it
        // removed nothing.
        return;
    }
    RemoveRobber(*robber, saveImmediately);
}

void RobberInfo::RemoveRobber(const RobberDetail& robber, bool saveImmediately)
{
    // The match is by address, so of two robbers with equal values exactly the one passed in is
    // removed.
    const auto it = std::find_if(Robbers.begin(), Robbers.end(),
                                 [&robber](const RobberDetail& detail) { return &detail == &robber; });
    if (it != Robbers.end())
    {
        // After this the caller's reference no longer names the removed robber and must not be
        // used.
        Robbers.erase(it);
    }
    SaveIf(saveImmediately);
}

RobberDetail* RobberInfo::FindRobber(int position)
{
    for (RobberDetail& detail : Robbers)
    {
        if (detail.Position == position)
        {
            return &detail;
        }
    }
    return nullptr;
}

const RobberDetail* RobberInfo::FindRobber(int position) const
{
    return const_cast<RobberInfo*>(this)->FindRobber(position);
}

void RobberInfo::DamageRobber(RobberDetail& detail, int damage, bool saveImmediately)
{
    // Health has to stop at exactly 0 because IsDead tests for equality: 3 health and 5 damage
    // give 0, where -2 would not count as dead. The beaten robber stays in the list until
    // RemoveRobber is called.
    detail.Health = std::max(0, detail.Health - damage);
    SaveIf(saveImmediately);
}

void RobberInfo::RecoverRobber(RobberDetail& detail, int health, bool saveImmediately)
{
    RecoverRobber(GameEntry::DataTable->GetDataTable<DRRobber>(), detail, health, saveImmediately);
}

void RobberInfo::RecoverRobber(const framework::DataTable<DRRobber>* robbers, RobberDetail& detail,
                               int health, bool saveImmediately)
{
    // The sum is made in 64 bits so that a large heal cannot overflow int before it is capped.
    int64_t recovered = static_cast<int64_t>(detail.Health) + health;
    // A null table is handled like a missing row: the heal still applies, without the cap.
    const DRRobber* row = robbers != nullptr ? robbers->GetDataRow(detail.RobberId) : nullptr;
    if (row != nullptr)
    {
        // A heal never lifts a robber above its full health.
        recovered = std::min<int64_t>(recovered, std::max(row->Hp(), detail.Health));
    }
    else
    {
        framework::Log::Warning("Can not find robber id '{0}' in data table; its health is not capped.",
                                detail.RobberId);
    }
    // Without a row nothing has limited the sum yet, so it is brought into int range before the
    // cast.
    detail.Health = static_cast<int>(std::clamp<int64_t>(recovered, INT32_MIN, INT32_MAX));
    SaveIf(saveImmediately);
}

void RobberInfo::AddTouchTimes(RobberDetail& detail, int addValue, bool saveImmediately)
{
    detail.TouchTimes += addValue;
    SaveIf(saveImmediately);
}

void RobberInfo::SetSkillTriggerTimes(RobberDetail& detail, int timers, bool saveImmediately)
{
    // This replaces the stored value, unlike AddTouchTimes, which adds to it.
    detail.SkillTriggerTimes = timers;
    SaveIf(saveImmediately);
}

void RobberInfo::AddHeartValue(int value, bool saveImmediately)
{
    // The value is added as given, with no upper limit applied here.
    HeartValue += value;
    SaveIf(saveImmediately);
}

void RobberInfo::WriteJson(engine::JsonWriter& writer) const
{
    engine::WriteMember(writer, "Total", Total);
    engine::WriteMember(writer, "Robbers", Robbers);
    engine::WriteMember(writer, "HeartValue", HeartValue);
}

void RobberInfo::ReadJson(const engine::JsonValue& object)
{
    engine::ReadMember(object, "Total", Total);
    engine::ReadMember(object, "Robbers", Robbers);
    engine::ReadMember(object, "HeartValue", HeartValue);
}

} // namespace Pavondel2
