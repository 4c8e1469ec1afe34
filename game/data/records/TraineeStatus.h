#pragma once

#include <cstdint>

namespace Pavondel2
{

// Where a trainee is in its visit; saved with each walking trainee as its number.
enum class TraineeStatus : std::int32_t
{
    Free = 0,
    Wait = 1,
    Moving = 2,
    Registering = 3,
    Training = 4,
};

} // namespace Pavondel2
