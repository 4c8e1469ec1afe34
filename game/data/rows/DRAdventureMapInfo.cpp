/*
 * Loads one adventure item, buff or obstacle from columns 1 to 9 of a table line. The column
 * numbers are fixed here, so moving a column in the table means changing them.
 */
#include "game/data/rows/DRAdventureMapInfo.h"

#include "game/data/DataRowCells.h"

namespace Pavondel2
{

bool DRAdventureMapInfo::ParseDataRow(std::string_view dataRowString, const std::any& /*userData*/)
{
    const DataRowCells cells(dataRowString);
    m_Id = cells.Int(1);
    m_Type = cells.Enum<ResourceType>(2);
    m_SubType = cells.Enum<ItemType>(3);
    m_IntValue = cells.Int(4);
    m_FloatValue = cells.Float(5);
    m_Name = cells.String(6);
    m_Des = cells.String(7);
    m_Icon = cells.String(8);
    m_ForMultipleLanguage = cells.Int(9);
    return true;
}

} // namespace Pavondel2
