#pragma once

#include "framework/core/GameFrameworkException.h"
#include "framework/core/ReferencePool.h"
#include "game/frame/task/BaseTask.h"

#include <algorithm>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Pavondel2
{

// A named, pooled list of tasks; the derived groups decide how the list is stepped each frame.
// The group owns its tasks while they are in the list and gives them back to the pool when it
// removes them, or when it is given back itself.
//
// CreateTask, AddTask and CancelTask are meant to be overridable, but member templates cannot be
// virtual, so they and the other generic operations are plain templates here; no group changes them.
class TaskGroup : public framework::IReference
{
public:
    ~TaskGroup() override = 0;

    const std::string& Name() const { return m_Name; }
    const std::list<BaseTask*>& Tasks() const { return m_Tasks; }
    // Every task in the list, whatever its state.
    int32_t Count() const { return static_cast<int32_t>(m_Tasks.size()); }

    // Gives every task back to the pool. The name and the serial counter stay, so a group taken
    // again from the pool goes on counting serial ids where it stopped.
    void Clear() override;
    virtual void OnUpdate(float elapseSeconds, float realElapseSeconds);

    void OnInit(std::string_view name) { m_Name = name; }

    // Takes a task from the pool and gives it the next serial id (1, 2, 3, ...). The task is not in
    // the list yet: the caller fills its fields and then calls AddTask.
    template <class T> T* CreateTask()
    {
        static_assert(std::is_base_of_v<BaseTask, T>, "tasks derive from BaseTask");
        T* task = framework::ReferencePool::Acquire<T>();
        ++m_TaskSerial;
        task->OnInit(m_TaskSerial);
        return task;
    }

    template <class T> void AddTask(T* task)
    {
        static_assert(std::is_base_of_v<BaseTask, T>, "tasks derive from BaseTask");
        if (task == nullptr)
        {
            throw framework::GameFrameworkException("Task is invalid");
        }
        // A task in the list twice would be given back to the pool twice.
        if (std::find(m_Tasks.begin(), m_Tasks.end(), task) != m_Tasks.end())
        {
            throw framework::GameFrameworkException("Task is already added");
        }
        m_Tasks.push_back(task);
    }

    // Only marks the task cancelled; it leaves the list at the group's next update.
    template <class T> bool CancelTask(T* task)
    {
        static_assert(std::is_base_of_v<BaseTask, T>, "tasks derive from BaseTask");
        if (task == nullptr || !IsAvailable(*task))
        {
            return false;
        }
        task->OnCancel();
        return true;
    }

    void CancelAllTasks();

    template <class T> void CancelAllSpecifiedTasks()
    {
        static_assert(std::is_base_of_v<BaseTask, T>, "tasks derive from BaseTask");
        for (BaseTask* task : m_Tasks)
        {
            if (dynamic_cast<T*>(task) != nullptr && IsAvailable(*task))
            {
                task->OnCancel();
            }
        }
    }

    // The waiting and running tasks of type T, in list order.
    template <class T> std::vector<T*> GetAllAvailableTasks() const
    {
        std::vector<T*> result;
        AppendAvailableTasks(result);
        return result;
    }

    template <class T> void AppendAvailableTasks(std::vector<T*>& result) const
    {
        static_assert(std::is_base_of_v<BaseTask, T>, "tasks derive from BaseTask");
        for (BaseTask* task : m_Tasks)
        {
            T* typed = dynamic_cast<T*>(task);
            if (typed != nullptr && IsAvailable(*task))
            {
                result.push_back(typed);
            }
        }
    }

protected:
    static bool IsAvailable(const BaseTask& task)
    {
        return task.State() == TaskState::Waiting || task.State() == TaskState::Running;
    }

    // The one frame step shared by both kinds of group: start a waiting task, step a running one,
    // and give back anything else.
    void StepTask(std::list<BaseTask*>::iterator at, float elapseSeconds, float realElapseSeconds);

    // A list so that tasks appended while the list is walked keep every iterator valid.
    std::list<BaseTask*> m_Tasks;

private:
    std::string m_Name;
    int32_t m_TaskSerial = 0;
};

} // namespace Pavondel2
