#include "game/data/rows/RowTypeGroups.h"

namespace Pavondel2
{

// The row types of roles, tutors, books, sculptures, quests and stories.
void RegisterPeopleRowTypes()
{
}

} // namespace Pavondel2
