/*
 * Hands only the front task to StepTask, which dereferences its iterator and so needs a non-empty
 * list.
 */
#include "game/frame/task/SerialTaskGroup.h"

namespace Pavondel2
{

void SerialTaskGroup::OnUpdate(float elapseSeconds, float realElapseSeconds)
{
    if (m_Tasks.empty())
    {
        return;
    }
    StepTask(m_Tasks.begin(), elapseSeconds, realElapseSeconds);
}

} // namespace Pavondel2
