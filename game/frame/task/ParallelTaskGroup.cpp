#include "game/frame/task/ParallelTaskGroup.h"

namespace Pavondel2
{

void ParallelTaskGroup::OnUpdate(float elapseSeconds, float realElapseSeconds)
{
    // Take the next task before acting on this one, so removing this one leaves the walk intact.
    // Tasks appended meanwhile are reached in this same walk unless the last task appended them.
    auto at = m_Tasks.begin();
    while (at != m_Tasks.end())
    {
        auto next = std::next(at);
        StepTask(at, elapseSeconds, realElapseSeconds);
        at = next;
    }
}

} // namespace Pavondel2
