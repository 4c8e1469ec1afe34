#pragma once

#include "engine/text/Json.h"
#include "game/data/records/AttributeInfo.h"

#include <vector>

namespace Pavondel2
{

// Base of the saved levelled records (arenas, desks, recruiting, sculptures): a list of attribute
// levels. Derived records write their own members first and these last.
class BaseInfo
{
public:
    std::vector<AttributeInfo> Attributes;

    virtual ~BaseInfo() = default;

    // The first entry of that attribute, or null.
    virtual AttributeInfo* GetAttributeInfo(int attribute);
    const AttributeInfo* GetAttributeInfo(int attribute) const;
    // Every level back to 1.
    virtual void Reset();

    // Sets the level of the attribute. An attribute the record does not hold is logged and ignored,
    // and the result is false.
    bool Update(int attribute, int level);

    bool operator==(const BaseInfo& other) const { return Attributes == other.Attributes; }

    void WriteJson(engine::JsonWriter& writer) const;
    void ReadJson(const engine::JsonValue& object);

protected:
    BaseInfo() = default;
    BaseInfo(const BaseInfo&) = default;
    BaseInfo(BaseInfo&&) = default;
    BaseInfo& operator=(const BaseInfo&) = default;
    BaseInfo& operator=(BaseInfo&&) = default;
};

} // namespace Pavondel2
