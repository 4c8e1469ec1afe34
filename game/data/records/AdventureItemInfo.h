#pragma once

#include "engine/text/Json.h"
#include "game/data/rows/DRAdventureMapInfo.h"

namespace Pavondel2
{

// An item or buff collected on an adventure map.
class AdventureItemInfo
{
public:
    // The item's row id.
    int Id = 0;
    // Item, buff or obstacle: the row's Type.
    DRAdventureMapInfo::ResourceType ResourceType{};
    // Which one (axe, bridge, key, ...): the row's SubType.
    DRAdventureMapInfo::ItemType Type{};

    static AdventureItemInfo Create(const DRAdventureMapInfo& info)
    {
        AdventureItemInfo item;
        item.Id = info.Id();
        item.ResourceType = info.Type();
        item.Type = info.SubType();
        return item;
    }

    bool operator==(const AdventureItemInfo&) const = default;

    void WriteJson(engine::JsonWriter& writer) const
    {
        engine::WriteMember(writer, "Id", Id);
        engine::WriteMember(writer, "ResourceType", ResourceType);
        engine::WriteMember(writer, "Type", Type);
    }
    void ReadJson(const engine::JsonValue& object)
    {
        engine::ReadMember(object, "Id", Id);
        engine::ReadMember(object, "ResourceType", ResourceType);
        engine::ReadMember(object, "Type", Type);
    }
};

} // namespace Pavondel2
