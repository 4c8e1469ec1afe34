/*
 * Creates a robber's record and converts it to and from JSON; the rules for changing its health
 * and counters are in RobberInfo.
 */
#include "game/data/records/RobberDetail.h"

namespace Pavondel2
{

// The skill and touch counters keep their initial 0. Health is taken as given, and a robber
// created with 0 already counts as dead.
RobberDetail RobberDetail::Create(int position, int id, int health)
{
    RobberDetail detail;
    detail.Position = position;
    detail.RobberId = id;
    detail.Health = health;
    return detail;
}

void RobberDetail::WriteJson(engine::JsonWriter& writer) const
{
    engine::WriteMember(writer, "Position", Position);
    engine::WriteMember(writer, "RobberId", RobberId);
    engine::WriteMember(writer, "Health", Health);
    engine::WriteMember(writer, "SkillTriggerTimes", SkillTriggerTimes);
    engine::WriteMember(writer, "TouchTimes", TouchTimes);
}

void RobberDetail::ReadJson(const engine::JsonValue& object)
{
    engine::ReadMember(object, "Position", Position);
    engine::ReadMember(object, "RobberId", RobberId);
    engine::ReadMember(object, "Health", Health);
    engine::ReadMember(object, "SkillTriggerTimes", SkillTriggerTimes);
    engine::ReadMember(object, "TouchTimes", TouchTimes);
}

} // namespace Pavondel2
