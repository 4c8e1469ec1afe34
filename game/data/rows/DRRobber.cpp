/*
 * Fills a robber row from fixed cell positions, counted from 1 for the id; moving a column in the
 * table means changing its number here.
 */
#include "game/data/rows/DRRobber.h"

#include "game/data/DataRowCells.h"

namespace Pavondel2
{

bool DRRobber::ParseDataRow(std::string_view dataRowString, const std::any& /*userData*/)
{
    const DataRowCells cells(dataRowString);
    m_Id = cells.Int(1);
    m_Type = cells.Enum<RobberType>(2);
    m_Name = cells.String(3);
    m_Des = cells.String(4);
    m_Image = cells.String(5);
    m_Hp = cells.Int(6);
    m_Skill = cells.Int(7);
    return true;
}

} // namespace Pavondel2
