#include "game/data/rows/DRArena.h"
#include "game/data/rows/DRAttribute.h"
#include "game/data/rows/DRBuild.h"
#include "game/data/rows/DRDecorate.h"
#include "game/data/rows/DRImprove.h"
#include "game/data/rows/DRIncome.h"
#include "game/data/rows/DRLibrary.h"
#include "game/data/rows/DRMap.h"
#include "game/data/rows/DRReception.h"
#include "game/data/rows/DRRecuit.h"
#include "game/data/rows/DRTreasure.h"
#include "game/data/rows/DRUpgradeUI.h"
#include "game/data/rows/RowTypeGroups.h"

namespace Pavondel2
{

// The row types of clubs, buildings, upgrades, incomes, capacities, improvements, decorations and the
// library.
void RegisterClubRowTypes()
{
    RegisterRowType<DRMap>("Map");
    RegisterRowType<DRBuild>("Build");
    RegisterRowType<DRArena>("Arena");
    RegisterRowType<DRReception>("Reception");
    RegisterRowType<DRRecuit>("Recuit");
    RegisterRowType<DRUpgradeUI>("UpgradeUI");
    RegisterRowType<DRIncome>("Income");
    RegisterRowType<DRAttribute>("Attribute");
    RegisterRowType<DRImprove>("Improve");
    RegisterRowType<DRDecorate>("Decorate");
    RegisterRowType<DRLibrary>("Library");
    // Read when the treasure chest first opens, not with the tables at start.
    RegisterRowType<DRTreasure>("Treasure");
}

} // namespace Pavondel2
