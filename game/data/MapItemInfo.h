#pragma once

#include "game/data/Enums.h"

#include <vector>

namespace Pavondel2
{

// One cell of an adventure map layout (see DRAdventureMap::ParseLayout).
class MapItemInfo
{
public:
    ChapterType Type = ChapterType::Empty;
    // The step from the previous cell to this one.
    Direction Dir = Direction::None;
    int Chapter = 0;
    // The side branch hanging off this cell, in layout order.
    std::vector<MapItemInfo> SubMapItemInfos;

    bool operator==(const MapItemInfo&) const = default;
};

} // namespace Pavondel2
