#pragma once

#include <utility>

namespace Pavondel2
{

// Two values carried together (a pass section of the timing bar, an enemy piece of a battle row, ...).
template <class T1, class T2> class Pair
{
public:
    T1 Item1{};
    T2 Item2{};

    Pair() = default;
    Pair(T1 item1, T2 item2) : Item1(std::move(item1)), Item2(std::move(item2)) {}

    bool operator==(const Pair&) const = default;
};

} // namespace Pavondel2
