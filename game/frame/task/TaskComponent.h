#pragma once

#include "engine/core/Guid.h"
#include "engine/scene/Component.h"
#include "framework/core/GameFrameworkException.h"
#include "framework/core/ReferencePool.h"
#include "game/frame/task/TaskGroup.h"

#include <list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Pavondel2
{

// The game's task scheduler (GameEntry.Task). It owns the task groups, steps them once per frame in
// creation order and gives a group back to the pool as soon as it has no tasks left.
class TaskComponent : public engine::Component
{
public:
    const std::list<TaskGroup*>& TaskGroups() const { return m_TaskGroups; }

    template <class T> T* CreateTaskGroup(std::string_view name)
    {
        static_assert(std::is_base_of_v<TaskGroup, T>, "task groups derive from TaskGroup");
        if (HasTaskGroup<T>(name))
        {
            throw framework::GameFrameworkException("Task group is existed");
        }
        T* group = framework::ReferencePool::Acquire<T>();
        group->OnInit(name);
        m_TaskGroups.push_back(group);
        return group;
    }

    // Named by a new GUID.
    template <class T> T* CreateTaskGroup() { return CreateTaskGroup<T>(engine::NewGuidText()); }

    // The first group with this name whose type is T or derived from it; null when there is none.
    template <class T> T* GetTaskGroup(std::string_view name) const
    {
        static_assert(std::is_base_of_v<TaskGroup, T>, "task groups derive from TaskGroup");
        CheckName(name);
        for (TaskGroup* group : m_TaskGroups)
        {
            T* typed = dynamic_cast<T*>(group);
            if (typed != nullptr && group->Name() == name)
            {
                return typed;
            }
        }
        return nullptr;
    }

    template <class T> bool HasTaskGroup(std::string_view name) const
    {
        return GetTaskGroup<T>(name) != nullptr;
    }

    // The first group of type T whatever its name, else a new one with a GUID name.
    template <class T> T* GetAvailableTaskGroup()
    {
        static_assert(std::is_base_of_v<TaskGroup, T>, "task groups derive from TaskGroup");
        for (TaskGroup* group : m_TaskGroups)
        {
            if (T* typed = dynamic_cast<T*>(group))
            {
                return typed;
            }
        }
        return CreateTaskGroup<T>();
    }

    // Every waiting or running task of type T, group by group and task by task in list order.
    template <class T> std::vector<T*> GetAllAvailableTasks() const
    {
        std::vector<T*> result;
        for (const TaskGroup* group : m_TaskGroups)
        {
            group->AppendAvailableTasks(result);
        }
        return result;
    }

    // Only marks the tasks cancelled; they leave their groups in the next frames.
    void CancelAllTasks();
    // Gives back at once every group with no waiting or running task left (cancelled ones would
    // otherwise hold their names for a few frames). Not to be called from inside a task's step.
    void ReleaseSpentTaskGroups();

    // One frame of the scheduler; Update calls it with the frame's deltas.
    void Step(float elapseSeconds, float realElapseSeconds);

protected:
    void Update() override;
    // The game ends: every group cancels its tasks and goes back to the pool.
    void OnDestroy() override;

private:
    static void CheckName(std::string_view name);

    std::list<TaskGroup*> m_TaskGroups;
};

} // namespace Pavondel2
