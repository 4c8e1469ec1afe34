/*
 * Parses improvement milestones and finds the next one above a level.
 */
#include "game/data/rows/DRImprove.h"

#include "game/data/DataRowCells.h"

namespace Pavondel2
{

bool DRImprove::ParseDataRow(std::string_view dataRowString, const std::any& /*userData*/)
{
    const DataRowCells cells(dataRowString);
    m_Id = cells.Int(1);
    m_Category = cells.Enum<ImproveCategory>(2);
    m_Lv = cells.Int(3);
    return true;
}

const DRImprove* DRImprove::GetNextMilestone(const framework::DataTable<DRImprove>& table, int level)
{
    // Strictly above: with milestones 10 and 25, level 10 gives 25. Rows must rise by Lv.
    return table.GetDataRow([level](const DRImprove& row) { return row.Lv() > level; });
}

} // namespace Pavondel2
