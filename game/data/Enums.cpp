#include "game/data/Enums.h"

namespace Pavondel2
{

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
