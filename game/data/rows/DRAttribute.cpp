/*
 * Loads capacity steps and finds the one that follows a given capacity.
 */
#include "game/data/rows/DRAttribute.h"

#include "game/data/DataRowCells.h"

namespace Pavondel2
{

bool DRAttribute::ParseDataRow(std::string_view dataRowString, const std::any& /*userData*/)
{
    const DataRowCells cells(dataRowString);
    m_Id = cells.Int(1);
    m_Lv = cells.Int(2);
    m_Cost = cells.Double(3);
    m_Type = cells.Enum<AttributeType>(4);
    return true;
}

const DRAttribute* DRAttribute::GetNextStep(const framework::DataTable<DRAttribute>& table,
                                            AttributeType type, int capacity)
{
    // The match is exact: at capacity 5 only a row with Lv 6 will do, and a row with Lv 7 is not
    // taken in its place.
    return table.GetDataRow([&](const DRAttribute& row)
                            { return row.Type() == type && row.Lv() == capacity + 1; });
}

} // namespace Pavondel2
