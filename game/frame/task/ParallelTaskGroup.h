#pragma once

#include "game/frame/task/TaskGroup.h"

namespace Pavondel2
{

// Runs all of its tasks at once: every frame each task is started, stepped or removed.
class ParallelTaskGroup : public TaskGroup
{
public:
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
};

} // namespace Pavondel2
