/*
 * Pairs an attribute number with its level as a plain value that compares and saves by its two
 * members; Create stores both numbers unchecked.
 */
#pragma once

#include "engine/text/Json.h"

namespace Pavondel2
{

// One upgradable attribute of a levelled record and its level.
class AttributeInfo
{
public:
    int Attribute = 0;
    int Level = 0;

    static AttributeInfo Create(int attribute, int level)
    {
        AttributeInfo info;
        info.Attribute = attribute;
        info.Level = level;
        return info;
    }

    bool operator==(const AttributeInfo&) const = default;

    // The names written here are the keys ReadJson looks up, so a key renamed in one must be
    // renamed in both.
    void WriteJson(engine::JsonWriter& writer) const
    {
        engine::WriteMember(writer, "Attribute", Attribute);
        engine::WriteMember(writer, "Level", Level);
    }
    void ReadJson(const engine::JsonValue& object)
    {
        engine::ReadMember(object, "Attribute", Attribute);
        engine::ReadMember(object, "Level", Level);
    }
};

} // namespace Pavondel2
