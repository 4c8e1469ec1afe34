#pragma once

#include "game/frame/task/TaskGroup.h"

namespace Pavondel2
{

// Runs its tasks one after the other. Each frame only the first task is looked at, so a task's end,
// its removal and the start of the next one fall in three different frames.
class SerialTaskGroup : public TaskGroup
{
public:
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
};

} // namespace Pavondel2
