#pragma once

#include <cstdint>

namespace Pavondel2
{

// The two currencies of the game; quest rows and rewards store the number.
enum class Currency : std::int32_t
{
    Coin = 1,
    JadeCoin = 2,
};

} // namespace Pavondel2
