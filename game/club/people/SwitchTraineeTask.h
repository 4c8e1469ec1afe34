#pragma once

#include "engine/core/DateTime.h"
#include "game/data/Enums.h"
#include "game/frame/task/BaseTask.h"

#include <string>

namespace Pavondel2
{

// One ordered conversion of a plain trainee into kind AdventureType, on the wall clock: its start is
// saved, so time outside the game counts and a conversion running at quit goes on from that start.
// The kind's serial group runs them one after the other.
class SwitchTraineeTask : public BaseTask
{
public:
    Pavondel2::AdventureType AdventureType() const { return m_AdventureType; }
    void SetAdventureType(Pavondel2::AdventureType value) { m_AdventureType = value; }
    float Duration() const { return m_Duration; }
    void SetDuration(float value) { m_Duration = value; }
    float DurationAddition() const { return m_DurationAddition; }
    void SetDurationAddition(float value) { m_DurationAddition = value; }
    const engine::DateTime& Start() const { return m_Start; }
    // Seconds left of this conversion.
    float Current() const { return m_Current; }

    std::string ToString() const;
    void Clear() override;
    void OnStart() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnCompleted() override;

private:
    Pavondel2::AdventureType m_AdventureType = Pavondel2::AdventureType::None;
    float m_Duration = 0.0f;
    float m_DurationAddition = 0.0f;
    engine::DateTime m_Start = engine::DateTime::MinValue();
    float m_Current = 0.0f;
};

} // namespace Pavondel2
