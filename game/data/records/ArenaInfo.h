#pragma once

#include "game/data/Enums.h"
#include "game/data/records/BaseInfo.h"
#include "game/data/records/DecorationInfo.h"

#include <vector>

namespace Pavondel2
{

// One built arena of a club. Attribute 1 is the count of training places, 2 the teaching speed and
// 3 the teaching income; they are kept in the order 1, 3, 2.
class ArenaInfo : public BaseInfo
{
public:
    // The building plot the arena stands on.
    int Index = 0;
    ArenaType Type = ArenaType::None;
    std::vector<DecorationInfo> Decorations;
    // The library study level of this arena; 0 until the first study.
    int Level = 0;

    // A new arena: every attribute at level 1, no decorations, study level 0.
    static ArenaInfo Create(int index, ArenaType type);

    // Places the decoration, replacing one of the same type. False, and nothing changes, when this very
    // decoration is already there. The caller saves the club record.
    bool AddDecoration(const DRDecorate& decoration);

    bool operator==(const ArenaInfo& other) const
    {
        return Index == other.Index && Type == other.Type && Decorations == other.Decorations &&
               Level == other.Level && BaseInfo::operator==(other);
    }

    void WriteJson(engine::JsonWriter& writer) const;
    void ReadJson(const engine::JsonValue& object);
};

} // namespace Pavondel2
