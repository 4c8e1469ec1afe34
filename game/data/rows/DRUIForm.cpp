/*
 * Fills a UI form row from cells 1 to 5 of one line of table text, where the cell order must match
 * the table's columns.
 */
#include "game/data/rows/DRUIForm.h"

#include "game/data/DataRowCells.h"

namespace Pavondel2
{

bool DRUIForm::ParseDataRow(std::string_view dataRowString, const std::any& /*userData*/)
{
    const DataRowCells cells(dataRowString);
    m_Id = cells.Int(1);
    m_AssetName = cells.String(2);
    m_UIGroupName = cells.String(3);
    m_AllowMultiInstance = cells.Bool(4);
    m_PauseCoveredUIForm = cells.Bool(5);
    return true;
}

} // namespace Pavondel2
