/*
 * Fills one book row from a line of table text, reading cells by fixed column number from 1, so a
 * moved column must be renumbered here.
 */
#include "game/data/rows/DRBook.h"

#include "game/data/DataRowCells.h"

namespace Pavondel2
{

bool DRBook::ParseDataRow(std::string_view dataRowString, const std::any& /*userData*/)
{
    const DataRowCells cells(dataRowString);
    m_Id = cells.Int(1);
    m_Type = cells.Enum<Book_Type>(2);
    m_Name = cells.String(3);
    m_Des = cells.String(4);
    m_Icon = cells.String(5);
    m_EffectValue = cells.Int(6);
    m_Unlock = cells.String(7);
    m_Cost = cells.Int(8);
    return true;
}

} // namespace Pavondel2
