#pragma once

#include "engine/text/Json.h"
#include "game/data/Enums.h"
#include "game/data/records/ArenaInfo.h"
#include "game/data/records/ReceptionInfo.h"
#include "game/data/records/RecruitInfo.h"

#include <vector>

namespace Pavondel2
{

// The saved state of one club, written whole under "ClubInfo_{0}". The game changes the record of the
// current club in memory and saves it; a copy read from the store is only a snapshot.
class ClubInfo
{
public:
    // The club's row id.
    int Id = 0;
    // In the order they were built.
    std::vector<ArenaInfo> Arenas;
    // In the order they were opened.
    std::vector<ReceptionInfo> Receptions;
    RecruitInfo Recruit;
    // Filled only by saves before version 3; the save migration moves them to their own keys.
    int TreasureId = 0;
    float RecruitSpeedAddition = 0.0f;
    float ReceptionIncomeAddition = 0.0f;

    // A new club: no arenas, desk 0 and recruiting at level 1. Not saved.
    static ClubInfo Create(int id);

    bool HasArena(ArenaType type) const;
    // The first arena of that kind, or null.
    ArenaInfo* GetArena(ArenaType type);
    const ArenaInfo* GetArena(ArenaType type) const;
    // The arena on that plot, or null.
    ArenaInfo* GetArena(int index);
    const ArenaInfo* GetArena(int index) const;
    // The desk with that number, or null.
    ReceptionInfo* GetReception(int index);
    const ReceptionInfo* GetReception(int index) const;

    // Writes the whole record under its Id.
    void Save() const;

    // The attribute operations change nothing, and do not save, for an arena, desk or attribute the
    // record does not hold (logged).
    void SaveArenaAttribute(int index, int attribute, int level, bool saveImmediately);
    void SaveRecruitAttribute(int attribute, int level, bool saveImmediately);
    void AddReception(const ReceptionInfo& reception, bool saveImmediately);
    void SaveReceptionAttribute(int index, int attribute, int level, bool saveImmediately);
    // Back to a fresh club under mapId, keeping only the first desk.
    void Reset(int mapId, bool saveImmediately);

    bool operator==(const ClubInfo&) const = default;

    void WriteJson(engine::JsonWriter& writer) const;
    void ReadJson(const engine::JsonValue& object);
};

} // namespace Pavondel2
