#pragma once

#include "game/data/records/BaseInfo.h"

#include <span>

namespace Pavondel2
{

// The upgrade levels of one sculpture, kept for the whole game (not per club) under
// "SculptureLevel_{0}". Each attribute is a sculpture upgrade type; level 0 is not yet upgraded.
class StatueInfo : public BaseInfo
{
public:
    // The sculpture's row id.
    int Id = 0;

    // Copies the given entries into the new record.
    static StatueInfo Create(int id, std::span<const AttributeInfo> attributes);

    // Writes the whole record under the sculpture's id.
    void Save() const;

    bool operator==(const StatueInfo& other) const { return Id == other.Id && BaseInfo::operator==(other); }

    void WriteJson(engine::JsonWriter& writer) const;
    void ReadJson(const engine::JsonValue& object);
};

} // namespace Pavondel2
