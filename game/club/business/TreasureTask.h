#pragma once

#include "game/frame/task/BaseTask.h"

#include <string>

namespace Pavondel2
{

class DRTreasure;

// The treasure chest filling: adds the elapsed seconds to the saved duration each step, up to
// "Treasure_Max" minutes, and ends there.
class TreasureTask : public BaseTask
{
public:
    // The chest's task group.
    static constexpr const char* GroupName = "Treasure";

    float Total() const { return m_Total; }
    int MaxDuration() const { return m_TreasureMaxDuration; }

    std::string ToString() const;
    void Clear() override;
    void OnStart() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    // Starts the chest's task unless one runs.
    static void StartIfIdle();
    // The chest's table is not among those read at start: the first chest form asks for it, and the
    // forms show their numbers once it is there.
    static void RequestTable();
    // "Treasure_Multiple", 2 without the row.
    static float TreasureMultiple();
    // What the chest pays now: coins per minute / multiple x (bonus + 1) x whole minutes filled.
    static double Reward(const DRTreasure& treasure);

private:
    float m_Total = 0.0f;
    int m_TreasureMaxDuration = 0;
};

} // namespace Pavondel2
