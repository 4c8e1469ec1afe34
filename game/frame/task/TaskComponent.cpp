/*
 * Steps the task groups each frame and returns them to the pool once they are empty. Groups leave
 * the list before their release, so the list never holds a pooled group.
 */
#include "game/frame/task/TaskComponent.h"

#include "engine/core/Time.h"

namespace Pavondel2
{

void TaskComponent::CheckName(std::string_view name)
{
    if (name.empty())
    {
        throw framework::GameFrameworkException("Name is invalid");
    }
}

void TaskComponent::CancelAllTasks()
{
    for (TaskGroup* group : m_TaskGroups)
    {
        group->CancelAllTasks();
    }
}

void TaskComponent::ReleaseSpentTaskGroups()
{
    for (auto at = m_TaskGroups.begin(); at != m_TaskGroups.end();)
    {
        TaskGroup* group = *at;
        // A group may still list ended tasks here; releasing it does not wait for StepTask to
        // remove them.
        if (group->GetAllAvailableTasks<BaseTask>().empty())
        {
            at = m_TaskGroups.erase(at);
            framework::ReferencePool::Release(group);
        }
        else
        {
            ++at;
        }
    }
}

void TaskComponent::Step(float elapseSeconds, float realElapseSeconds)
{
    // The next group is taken after the update, so a group created during this walk is still
    // reached in this frame.
    auto at = m_TaskGroups.begin();
    while (at != m_TaskGroups.end())
    {
        TaskGroup* group = *at;
        group->OnUpdate(elapseSeconds, realElapseSeconds);
        auto next = std::next(at);
        // A new group without tasks counts as empty too, so add its first task before the
        // scheduler reaches it.
        if (group->Count() == 0)
        {
            m_TaskGroups.erase(at);
            framework::ReferencePool::Release(group);
        }
        at = next;
    }
}

void TaskComponent::Update()
{
    Step(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
}

void TaskComponent::OnDestroy()
{
    // The member list is emptied first, so a task's OnCancel that looks up groups finds none of
    // those being torn down.
    std::list<TaskGroup*> groups;
    groups.swap(m_TaskGroups);
    for (TaskGroup* group : groups)
    {
        group->CancelAllTasks();
        framework::ReferencePool::Release(group);
    }
}

} // namespace Pavondel2
