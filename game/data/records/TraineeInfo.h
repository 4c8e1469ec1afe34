#pragma once

#include "engine/core/Vector.h"
#include "engine/text/Json.h"
#include "game/data/Enums.h"
#include "game/data/records/TraineeStatus.h"

#include <optional>
#include <vector>

namespace Pavondel2
{

// The saved snapshot of one walking trainee of a club, so it can be shown again after a restart or a
// club switch. The business mode fills and reads these; the record has no rules of its own.
class TraineeInfo
{
public:
    AreaType Area = AreaType::None;
    // Index among the club's reception areas (Registered) or training areas (Training); 0 for None.
    int AreaIndex = 0;
    ArenaType ExpectedArena = ArenaType::None;
    // Saved as Wait whenever the trainee holds a queue place.
    TraineeStatus Status = TraineeStatus::Free;
    // The queue (desk) it stands in; -1 for none.
    int QueueIndex = -1;
    int QueueOrder = 0;
    // For a moving trainee, the next waypoint (at most the last index); else 0.
    int TargetIndex = 0;
    // The waypoints of a moving trainee; no list (JSON null) otherwise.
    std::optional<std::vector<engine::Vector3>> Targets;
    engine::Vector3 Position;
    AreaPosition SpawnPosition = AreaPosition::Left;
    bool Leaving = false;
    bool MovingToInner = false;

    bool operator==(const TraineeInfo&) const = default;

    void WriteJson(engine::JsonWriter& writer) const;
    void ReadJson(const engine::JsonValue& object);
};

} // namespace Pavondel2
