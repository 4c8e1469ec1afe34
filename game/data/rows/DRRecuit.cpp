/*
 * Reads recruiting levels and steps from one to the next. The lookup without arguments fetches the
 * loaded table and hands over to the overload that takes one, which searches through Get.
 */
#include "game/data/rows/DRRecuit.h"

#include "game/data/DataRowCells.h"
#include "game/data/rows/LoadedTable.h"

namespace Pavondel2
{

bool DRRecuit::ParseDataRow(std::string_view dataRowString, const std::any& /*userData*/)
{
    const DataRowCells cells(dataRowString);
    m_Id = cells.Int(1);
    m_Level = cells.Int(2);
    m_Attribute = cells.Int(3);
    m_Para = cells.Float(4);
    m_Cost = cells.OptionalDouble(5);
    return true;
}

const DRRecuit* DRRecuit::GetNextUpgradeInfo(const framework::DataTable<DRRecuit>& table) const
{
    // Keeps the row's own attribute, so attribute 1 at level 4 leads to attribute 1 at level 5, or
    // to null when no such row exists.
    return Get(table, m_Attribute, m_Level + 1);
}

std::shared_ptr<const IUpgradeInfo> DRRecuit::GetNextUpgradeInfo() const
{
    const auto* table = LoadedTable<DRRecuit>("Recuit");
    // Passing the table selects the other overload, so this call doesn't recurse.
    return table == nullptr ? nullptr : BorrowUpgradeInfo(GetNextUpgradeInfo(*table));
}

const DRRecuit* DRRecuit::Get(const framework::DataTable<DRRecuit>& table, int attribute, int level)
{
    return table.GetDataRow([&](const DRRecuit& row)
                            { return row.Attribute() == attribute && row.Level() == level; });
}

} // namespace Pavondel2
