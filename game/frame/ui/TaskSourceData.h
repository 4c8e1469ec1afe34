#pragma once

namespace Pavondel2
{

class DRTask;

// The user data of a form opened from the quest form: the quest it should help with. Openers pass it
// as std::shared_ptr<TaskSourceData> (derived data too, held through that pointer type), so every
// quest-guided form finds it whatever the concrete kind.
class TaskSourceData
{
public:
    TaskSourceData() = default;
    explicit TaskSourceData(const DRTask* task) : Task(task) {}
    virtual ~TaskSourceData() = default;

    const DRTask* Task = nullptr;
};

} // namespace Pavondel2
