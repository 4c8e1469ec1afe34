#include "game/data/rows/RowTypeGroups.h"

namespace Pavondel2
{

// The row types of clubs, buildings, upgrades, incomes, capacities, improvements, decorations and the library.
void RegisterClubRowTypes()
{
}

} // namespace Pavondel2
