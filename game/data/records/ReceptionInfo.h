#pragma once

#include "game/data/records/BaseInfo.h"

namespace Pavondel2
{

// One reception desk of a club: attribute 1 is the reception speed.
class ReceptionInfo : public BaseInfo
{
public:
    // The desk number, from 0; the reception area places the desks by it.
    int Index = 0;

    // A desk with that number and its speed at level 1.
    static ReceptionInfo Create(int index);

    bool operator==(const ReceptionInfo& other) const
    {
        return Index == other.Index && BaseInfo::operator==(other);
    }

    void WriteJson(engine::JsonWriter& writer) const;
    void ReadJson(const engine::JsonValue& object);
};

} // namespace Pavondel2
