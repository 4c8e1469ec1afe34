#pragma once

#include "engine/text/Json.h"

namespace Pavondel2
{

// One robber on the club's floor.
class RobberDetail
{
public:
    // Index of the robber spot it stands on.
    int Position = 0;
    int RobberId = 0;
    // Remaining health; 0 is beaten.
    int Health = 0;
    // 0 until the robber's skill fires, then the tap count at which it fired.
    int SkillTriggerTimes = 0;
    int TouchTimes = 0;

    static RobberDetail Create(int position, int id, int health);

    bool IsDead() const { return Health == 0; }

    bool operator==(const RobberDetail&) const = default;

    void WriteJson(engine::JsonWriter& writer) const;
    void ReadJson(const engine::JsonValue& object);
};

} // namespace Pavondel2
