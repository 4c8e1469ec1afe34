#pragma once

#include "game/data/records/BaseInfo.h"

namespace Pavondel2
{

// The recruiting of a club: attribute 1 is the recruiting speed. It has no members of its own.
class RecruitInfo : public BaseInfo
{
public:
    // Recruiting speed at level 1.
    static RecruitInfo Create();

    bool operator==(const RecruitInfo& other) const { return BaseInfo::operator==(other); }

    void WriteJson(engine::JsonWriter& writer) const { BaseInfo::WriteJson(writer); }
    void ReadJson(const engine::JsonValue& object) { BaseInfo::ReadJson(object); }
};

} // namespace Pavondel2
