#include "game/frame/task/TaskGroup.h"

namespace Pavondel2
{

TaskGroup::~TaskGroup() = default;

void TaskGroup::Clear()
{
    // Empty the list first so a task's own Clear never sees itself still listed.
    std::list<BaseTask*> tasks;
    tasks.swap(m_Tasks);
    for (BaseTask* task : tasks)
    {
        framework::ReferencePool::Release(task);
    }
}

void TaskGroup::OnUpdate(float, float) {}

void TaskGroup::CancelAllTasks()
{
    for (BaseTask* task : m_Tasks)
    {
        if (IsAvailable(*task))
        {
            task->OnCancel();
        }
    }
}

void TaskGroup::StepTask(std::list<BaseTask*>::iterator at, float elapseSeconds, float realElapseSeconds)
{
    BaseTask* task = *at;
    switch (task->State())
    {
    case TaskState::Running:
        task->OnUpdate(elapseSeconds, realElapseSeconds);
        break;
    case TaskState::Waiting:
        // Its first step comes in the next frame.
        task->OnStart();
        break;
    default:
        m_Tasks.erase(at);
        framework::ReferencePool::Release(task);
        break;
    }
}

} // namespace Pavondel2
