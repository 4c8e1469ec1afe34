#include "game/data/rows/DRLibrary.h"

#include "game/data/DataRowCells.h"

namespace Pavondel2
{

bool DRLibrary::ParseDataRow(std::string_view dataRowString, const std::any& /*userData*/)
{
    const DataRowCells cells(dataRowString);
    m_Id = cells.Int(1);
    m_Lv = cells.Int(2);
    m_Type = cells.Enum<ArenaType>(3);
    m_Cost = cells.Double(4);
    m_Time = cells.Float(5);
    m_Des = cells.String(6);
    m_Icon = cells.String(7);
    return true;
}

const DRLibrary* DRLibrary::Get(const framework::DataTable<DRLibrary>& table, ArenaType type, int lv)
{
    return table.GetDataRow([&](const DRLibrary& row) { return row.Type() == type && row.Lv() == lv; });
}

} // namespace Pavondel2
