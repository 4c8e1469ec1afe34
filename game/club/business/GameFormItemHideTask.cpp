/*
 * Measures how long the task has run and, once Duration is used up, asks Form to hide Handle.
 * OnStart zeroes the clock, OnUpdate advances it, and Clear also drops both pointers.
 */
#include "game/club/business/GameFormItemHideTask.h"

#include "engine/scene/SceneObject.h"
#include "engine/text/Format.h"
#include "game/club/business/GameForm.h"

namespace Pavondel2
{

void GameFormItemHideTask::OnStart()
{
    BaseTask::OnStart();
    m_Current = 0.0f;
}

void GameFormItemHideTask::OnUpdate(float elapseSeconds, float realElapseSeconds)
{
    BaseTask::OnUpdate(elapseSeconds, realElapseSeconds);
    // The test comes before the addition, so completion falls one update after the time is
    // reached: a Duration of 1.0 with steps of 0.5 completes on the third call.
    if (Duration > m_Current)
    {
        m_Current += elapseSeconds;
        return;
    }
    OnCompleted();
}

void GameFormItemHideTask::OnCompleted()
{
    BaseTask::OnCompleted();
    if (Form != nullptr && Handle != nullptr)
    {
        Form->HideItem(Handle);
    }
}

void GameFormItemHideTask::Clear()
{
    BaseTask::Clear();
    m_Current = 0.0f;
    Form = nullptr;
    Handle = nullptr;
    Duration = 0.0f;
}

std::string GameFormItemHideTask::ToString() const
{
    return engine::Format("{0} State: {1} Detail: {{ {2}, {3}, {4} }}", TypeName(), static_cast<int>(State()),
                          Handle != nullptr ? Handle->name() : std::string(), SerialId(), m_Current);
}

} // namespace Pavondel2
