#pragma once

#include "engine/text/Json.h"
#include "framework/datatable/DataTable.h"
#include "game/data/records/RobberDetail.h"

#include <vector>

namespace Pavondel2
{

class DRRobber;

// The robbers of one club, saved under "RobberInfo_{0}" while a wave is on. Every operation that
// takes saveImmediately writes the whole record under the current club when it is true.
class RobberInfo
{
public:
    // Robbers in the wave when it arrived; Total minus those left is the count beaten so far.
    int Total = 0;
    // The robbers still present, in the order added.
    std::vector<RobberDetail> Robbers;
    // Progress of the heart gauge filled by watching videos.
    int HeartValue = 0;

    // An empty record; not saved.
    static RobberInfo Create();

    void Save(int clubId) const;

    void AddRobber(int position, int robberId, int health, bool saveImmediately);
    void AddRobber(const RobberDetail& detail, bool saveImmediately);
    // Removes the first robber at that spot; with none there nothing changes and nothing is saved.
    void RemoveRobber(int position, bool saveImmediately);
    // Removes that very robber (one of Robbers).
    void RemoveRobber(const RobberDetail& robber, bool saveImmediately);
    // The first robber at that spot, or null.
    RobberDetail* FindRobber(int position);
    const RobberDetail* FindRobber(int position) const;
    // Health goes down by damage, not below 0.
    void DamageRobber(RobberDetail& detail, int damage, bool saveImmediately);
    // Health goes up by health, but never above the robber's Hp in the robber table (a robber that
    // already stands above it keeps its health). Without the row the health is not capped.
    void RecoverRobber(RobberDetail& detail, int health, bool saveImmediately);
    void RecoverRobber(const framework::DataTable<DRRobber>* robbers, RobberDetail& detail, int health,
                       bool saveImmediately);
    void AddTouchTimes(RobberDetail& detail, int addValue, bool saveImmediately);
    void SetSkillTriggerTimes(RobberDetail& detail, int timers, bool saveImmediately);
    void AddHeartValue(int value, bool saveImmediately);

    bool operator==(const RobberInfo&) const = default;

    void WriteJson(engine::JsonWriter& writer) const;
    void ReadJson(const engine::JsonValue& object);

private:
    void SaveIf(bool saveImmediately) const;
};

} // namespace Pavondel2
