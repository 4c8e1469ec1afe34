#include "game/data/Enums.h"

#include <iterator>

namespace Pavondel2
{

std::string ToString(ArenaType type)
{
    static constexpr const char* Names[] = {"None",    "Wooden", "PlumPile", "Stone",   "TieTouGong",
                                            "Balance", "Sword",  "Dart",     "Archery", "Pole"};
    const auto index = static_cast<std::size_t>(type);
    // Table numbers are not validated, so keep an unknown kind distinct.
    return index < std::size(Names) ? Names[index] : std::to_string(static_cast<std::int32_t>(type));
}

std::string ToString(AdventureType type)
{
    switch (type)
    {
    case AdventureType::None:
        return "None";
    case AdventureType::Force:
        return "Force";
    case AdventureType::Agility:
        return "Agility";
    case AdventureType::Skill:
        return "Skill";
    case AdventureType::Destination:
        return "Destination";
    }
    // Table numbers are not validated, so keep an unknown kind distinct in keys.
    return std::to_string(static_cast<std::int32_t>(type));
}

} // namespace Pavondel2
