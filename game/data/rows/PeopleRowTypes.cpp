/*
 * Ties table names to their row classes. RegisterRowType puts a prefix before the string to form
 * the registered class name, so "Task" must be spelled exactly as the table is named. A new table
 * in this group needs its include and its own line here.
 */
#include "game/data/rows/DRBook.h"
#include "game/data/rows/DRDialog.h"
#include "game/data/rows/DRMainStory.h"
#include "game/data/rows/DRRole.h"
#include "game/data/rows/DRSculpture.h"
#include "game/data/rows/DRSculptureUpgrade.h"
#include "game/data/rows/DRStory.h"
#include "game/data/rows/DRTask.h"
#include "game/data/rows/DRTutor.h"
#include "game/data/rows/RowTypeGroups.h"

namespace Pavondel2
{

// The row types of roles, tutors, books, sculptures, quests and stories.
void RegisterPeopleRowTypes()
{
    RegisterRowType<DRRole>("Role");
    RegisterRowType<DRTutor>("Tutor");
    RegisterRowType<DRBook>("Book");
    RegisterRowType<DRSculpture>("Sculpture");
    RegisterRowType<DRSculptureUpgrade>("SculptureUpgrade");
    RegisterRowType<DRTask>("Task");
    RegisterRowType<DRStory>("Story");
    RegisterRowType<DRMainStory>("MainStory");
    RegisterRowType<DRDialog>("Dialog");
}

} // namespace Pavondel2
