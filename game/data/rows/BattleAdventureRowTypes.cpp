#include "game/data/rows/RowTypeGroups.h"

namespace Pavondel2
{

// The row types of battles, robbers and the adventure maps.
void RegisterBattleAdventureRowTypes()
{
}

} // namespace Pavondel2
