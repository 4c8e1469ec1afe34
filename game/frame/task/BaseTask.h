#pragma once

#include "framework/core/ReferencePool.h"
#include "game/frame/task/TaskState.h"

#include <cstdint>
#include <string>

namespace Pavondel2
{

// A pooled piece of work that goes on across frames inside a TaskGroup. The group starts it and
// steps it; the task ends itself by calling OnCompleted (or OnFailure) from its own OnUpdate.
class BaseTask : public framework::IReference
{
public:
    ~BaseTask() override = 0;

    TaskState State() const { return m_State; }
    int32_t SerialId() const { return m_SerialId; }

    // Derived tasks call the base first and then reset their own fields. The serial id is kept.
    void Clear() override;
    virtual void OnInit(int32_t serialId);
    // Derived tasks call the base first, then set up their timers.
    virtual void OnStart();
    virtual void OnUpdate(float elapseSeconds, float realElapseSeconds);
    virtual void OnFailure();
    virtual void OnCompleted();
    virtual void OnCancel();

    // The name in the log lines. By default the class's own name without its namespace
    // ("SwitchTraineeTask"), read from the run-time type; a task may override it.
    virtual std::string TypeName() const;

private:
    TaskState m_State = TaskState::Free;
    int32_t m_SerialId = 0;
};

} // namespace Pavondel2
