#pragma once

#include "engine/text/Json.h"
#include "game/data/rows/DRDecorate.h"

namespace Pavondel2
{

// A decoration placed on an arena; an arena holds at most one per decoration type.
class DecorationInfo
{
public:
    // The decoration's row id.
    int Id = 0;
    DRDecorate::DecorationType Type{};

    static DecorationInfo Create(int id, DRDecorate::DecorationType type)
    {
        DecorationInfo info;
        info.Id = id;
        info.Type = type;
        return info;
    }

    bool operator==(const DecorationInfo&) const = default;

    void WriteJson(engine::JsonWriter& writer) const
    {
        engine::WriteMember(writer, "Id", Id);
        engine::WriteMember(writer, "Type", Type);
    }
    void ReadJson(const engine::JsonValue& object)
    {
        engine::ReadMember(object, "Id", Id);
        engine::ReadMember(object, "Type", Type);
    }
};

} // namespace Pavondel2
