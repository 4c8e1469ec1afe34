#pragma once

#include <cstdint>

namespace Pavondel2
{

// Stored in one byte; the numbers are fixed because they show up in logs and tests.
enum class TaskState : uint8_t
{
    Free = 0,      // in the pool, or just constructed
    Waiting = 1,   // initialised, not started yet
    Running = 2,   // started; stepped every frame
    Completed = 3, // finished normally
    Failed = 4,    // finished with a failure
    Canceled = 5,  // stopped before finishing
};

} // namespace Pavondel2
