/*
 * Fills an upgrade line's row from cells 1 to 10 of one line of table text. Two of the cells
 * become enum values, the upgrade type and the show type borrowed from DRBuild.
 */
#include "game/data/rows/DRUpgradeUI.h"

#include "game/data/DataRowCells.h"

namespace Pavondel2
{

bool DRUpgradeUI::ParseDataRow(std::string_view dataRowString, const std::any& /*userData*/)
{
    const DataRowCells cells(dataRowString);
    m_Id = cells.Int(1);
    m_Type = cells.Enum<UpgradeType>(2);
    m_SubType = cells.Int(3);
    m_Icon1 = cells.String(4);
    m_Icon2 = cells.String(5);
    m_TitleName = cells.String(6);
    m_ContentName = cells.String(7);
    m_Attribute = cells.String(8);
    m_ArenaShowType = cells.Enum<DRBuild::ArenaShowType>(9);
    m_MaxDesc = cells.String(10);
    return true;
}

} // namespace Pavondel2
