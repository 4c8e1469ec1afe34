/*
 * Holds the working side of a club's record: lookups by kind, plot or desk number, level changes,
 * reset and JSON. A level change finds the arena or desk, lets its Update set the level, and then
 * saves the whole club if asked. With saveImmediately false the change stays in memory until a
 * later Save, which lets several changes share one write.
 */
#include "game/data/records/ClubInfo.h"

#include "framework/core/Log.h"
#include "game/data/SettingExtension.h"

namespace Pavondel2
{

ClubInfo ClubInfo::Create(int id)
{
    ClubInfo info;
    info.Id = id;
    // Desk 0 goes in first, and Reset relies on that position: it keeps the front desk and drops
    // the others.
    info.Receptions.push_back(ReceptionInfo::Create(0));
    info.Recruit = RecruitInfo::Create();
    return info;
}

bool ClubInfo::HasArena(ArenaType type) const
{
    return GetArena(type) != nullptr;
}

ArenaInfo* ClubInfo::GetArena(ArenaType type)
{
    // Arenas is searched in build order, so with two arenas of one kind only the first is found;
    // use the plot overload to reach the other.
    for (ArenaInfo& arena : Arenas)
    {
        if (arena.Type == type)
        {
            return &arena;
        }
    }
    return nullptr;
}

const ArenaInfo* ClubInfo::GetArena(ArenaType type) const
{
    return const_cast<ClubInfo*>(this)->GetArena(type);
}

ArenaInfo* ClubInfo::GetArena(int index)
{
    for (ArenaInfo& arena : Arenas)
    {
        if (arena.Index == index)
        {
            return &arena;
        }
    }
    return nullptr;
}

const ArenaInfo* ClubInfo::GetArena(int index) const
{
    return const_cast<ClubInfo*>(this)->GetArena(index);
}

ReceptionInfo* ClubInfo::GetReception(int index)
{
    for (ReceptionInfo& reception : Receptions)
    {
        if (reception.Index == index)
        {
            return &reception;
        }
    }
    return nullptr;
}

const ReceptionInfo* ClubInfo::GetReception(int index) const
{
    return const_cast<ClubInfo*>(this)->GetReception(index);
}

void ClubInfo::Save() const
{
    // The record goes under its current Id, so changing Id first changes where it is written.
    SettingExtension::SetClubInfo(Id, this);
}

void ClubInfo::SaveArenaAttribute(int index, int attribute, int level, bool saveImmediately)
{
    ArenaInfo* arena = GetArena(index);
    if (arena == nullptr)
    {
        framework::Log::Warning("Club '{0}' has no arena on plot '{1}'; level {2} is not saved.", Id, index,
                                level);
        return;
    }
    // Update must stay on the left of the &&: it sets the level even when saveImmediately is
    // false. With the operands swapped, an unsaved change would not be made at all.
    if (arena->Update(attribute, level) && saveImmediately)
    {
        Save();
    }
}

void ClubInfo::SaveRecruitAttribute(int attribute, int level, bool saveImmediately)
{
    // Recruit is a member and not a list entry, so there is no lookup here; an unknown attribute
    // is logged by Update, which then returns false and prevents the save.
    if (Recruit.Update(attribute, level) && saveImmediately)
    {
        Save();
    }
}

void ClubInfo::AddReception(const ReceptionInfo& reception, bool saveImmediately)
{
    // The desk number is not checked for duplicates, and GetReception would only find the first of
    // two equal ones. Growing the vector can also move the desks, so pointers from GetReception
    // must be fetched again.
    Receptions.push_back(reception);
    if (saveImmediately)
    {
        Save();
    }
}

void ClubInfo::SaveReceptionAttribute(int index, int attribute, int level, bool saveImmediately)
{
    ReceptionInfo* reception = GetReception(index);
    if (reception == nullptr)
    {
        framework::Log::Warning("Club '{0}' has no reception desk '{1}'; level {2} is not saved.", Id, index,
                                level);
        return;
    }
    if (reception->Update(attribute, level) && saveImmediately)
    {
        Save();
    }
}

void ClubInfo::Reset(int mapId, bool saveImmediately)
{
    // Id is set before the save at the end, so the reset record is written under mapId and not
    // under the old id.
    Id = mapId;
    Arenas.clear();
    // The size check keeps begin() + 1 valid when there are no desks. With desks 0, 1 and 2, the
    // last two are erased and desk 0 stays.
    if (Receptions.size() > 1)
    {
        Receptions.erase(Receptions.begin() + 1, Receptions.end());
    }
    if (!Receptions.empty())
    {
        // This sets the desk's levels to 1 and leaves its Index alone.
        Receptions.front().Reset();
    }
    Recruit.Reset();
    if (saveImmediately)
    {
        Save();
    }
}

void ClubInfo::WriteJson(engine::JsonWriter& writer) const
{
    engine::WriteMember(writer, "Id", Id);
    engine::WriteMember(writer, "Arenas", Arenas);
    engine::WriteMember(writer, "Receptions", Receptions);
    engine::WriteMember(writer, "Recruit", Recruit);
    engine::WriteMember(writer, "TreasureId", TreasureId);
    engine::WriteMember(writer, "RecruitSpeedAddition", RecruitSpeedAddition);
    engine::WriteMember(writer, "ReceptionIncomeAddition", ReceptionIncomeAddition);
}

void ClubInfo::ReadJson(const engine::JsonValue& object)
{
    engine::ReadMember(object, "Id", Id);
    engine::ReadMember(object, "Arenas", Arenas);
    engine::ReadMember(object, "Receptions", Receptions);
    engine::ReadMember(object, "Recruit", Recruit);
    engine::ReadMember(object, "TreasureId", TreasureId);
    engine::ReadMember(object, "RecruitSpeedAddition", RecruitSpeedAddition);
    engine::ReadMember(object, "ReceptionIncomeAddition", ReceptionIncomeAddition);
}

} // namespace Pavondel2
