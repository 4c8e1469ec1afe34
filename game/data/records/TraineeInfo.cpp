/*
 * Writes a trainee snapshot as JSON members and reads it back under the same names. The two
 * methods must stay in step: a member added to one needs the same name in the other, or it is lost
 * on the way through a save. Targets is the one optional member, so both methods handle it by
 * hand.
 */
#include "game/data/records/TraineeInfo.h"

namespace Pavondel2
{

void TraineeInfo::WriteJson(engine::JsonWriter& writer) const
{
    engine::WriteMember(writer, "Area", Area);
    engine::WriteMember(writer, "AreaIndex", AreaIndex);
    engine::WriteMember(writer, "ExpectedArena", ExpectedArena);
    engine::WriteMember(writer, "Status", Status);
    engine::WriteMember(writer, "QueueIndex", QueueIndex);
    engine::WriteMember(writer, "QueueOrder", QueueOrder);
    engine::WriteMember(writer, "TargetIndex", TargetIndex);
    writer.WritePropertyName("Targets");
    // Null marks a trainee with no list, which stays distinct from a list that is present but
    // empty.
    if (Targets.has_value())
    {
        engine::WriteValue(writer, *Targets);
    }
    else
    {
        writer.WriteNull();
    }
    engine::WriteMember(writer, "Position", Position);
    engine::WriteMember(writer, "SpawnPosition", SpawnPosition);
    engine::WriteMember(writer, "Leaving", Leaving);
    engine::WriteMember(writer, "MovingToInner", MovingToInner);
}

void TraineeInfo::ReadJson(const engine::JsonValue& object)
{
    engine::ReadMember(object, "Area", Area);
    engine::ReadMember(object, "AreaIndex", AreaIndex);
    engine::ReadMember(object, "ExpectedArena", ExpectedArena);
    engine::ReadMember(object, "Status", Status);
    engine::ReadMember(object, "QueueIndex", QueueIndex);
    engine::ReadMember(object, "QueueOrder", QueueOrder);
    engine::ReadMember(object, "TargetIndex", TargetIndex);
    // Cleared first, so a record that is read into twice does not keep its old waypoints when the
    // new object has none or holds null.
    Targets.reset();
    if (const auto it = object.find("Targets"); it != object.end() && !it->is_null())
    {
        std::vector<engine::Vector3> targets;
        engine::ReadValue(*it, targets, "Targets");
        Targets = std::move(targets);
    }
    engine::ReadMember(object, "Position", Position);
    engine::ReadMember(object, "SpawnPosition", SpawnPosition);
    engine::ReadMember(object, "Leaving", Leaving);
    engine::ReadMember(object, "MovingToInner", MovingToInner);
}

} // namespace Pavondel2
