/*
 * Connects the row classes of this group with their table names, one RegisterRowType call for each
 * table. A new table of the group needs its row header included here and a line in the function.
 */
#include "game/data/rows/DRAdventureEntity.h"
#include "game/data/rows/DRAdventureMap.h"
#include "game/data/rows/DRAdventureMapInfo.h"
#include "game/data/rows/DRBattle.h"
#include "game/data/rows/DRBattleChap.h"
#include "game/data/rows/DRChapter.h"
#include "game/data/rows/DRLogic.h"
#include "game/data/rows/DRRobber.h"
#include "game/data/rows/DRRobberLayout.h"
#include "game/data/rows/DRRobberSkill.h"
#include "game/data/rows/RowTypeGroups.h"

namespace Pavondel2
{

// The row types of battles, robbers and the adventure maps.
void RegisterBattleAdventureRowTypes()
{
    // Class and name are paired only by hand: the compiler accepts any text here, so a wrong name
    // would still build.
    RegisterRowType<DRBattle>("Battle");
    RegisterRowType<DRBattleChap>("BattleChap");
    RegisterRowType<DRLogic>("Logic");
    RegisterRowType<DRRobber>("Robber");
    RegisterRowType<DRRobberLayout>("RobberLayout");
    RegisterRowType<DRRobberSkill>("RobberSkill");
    RegisterRowType<DRChapter>("Chapter");
    RegisterRowType<DRAdventureEntity>("AdventureEntity");
    RegisterRowType<DRAdventureMap>("AdventureMap");
    RegisterRowType<DRAdventureMapInfo>("AdventureMapInfo");
}

} // namespace Pavondel2
