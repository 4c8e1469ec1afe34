/*
 * Reads reception desk levels and finds the row that follows a given one. Both GetNextUpgradeInfo
 * overloads end in Get, which matches desk number, attribute and level together; the one without
 * arguments first fetches the loaded table.
 */
#include "game/data/rows/DRReception.h"

#include "game/data/DataRowCells.h"
#include "game/data/rows/LoadedTable.h"
#include "game/frame/Constant.h"

namespace Pavondel2
{

bool DRReception::ParseDataRow(std::string_view dataRowString, const std::any& /*userData*/)
{
    const DataRowCells cells(dataRowString);
    m_Id = cells.Int(1);
    m_Level = cells.Int(2);
    m_Attribute = cells.Int(3);
    m_Para = cells.Float(4);
    m_Cost = cells.OptionalDouble(5);
    m_Index = cells.Int(6);
    return true;
}

const DRReception* DRReception::GetNextUpgradeInfo(const framework::DataTable<DRReception>& table) const
{
    // A row of desk 2 at level 3 looks for desk 2 at level 4; past the last level nothing matches
    // and the result is null.
    return Get(table, m_Index, Constant::Configs::ReceiptionAttribute::Speed, m_Level + 1);
}

std::shared_ptr<const IUpgradeInfo> DRReception::GetNextUpgradeInfo() const
{
    const auto* table = LoadedTable<DRReception>("Reception");
    // A table that isn't loaded and a desk at its last level are separate cases: only the first is
    // answered here.
    return table == nullptr ? nullptr : BorrowUpgradeInfo(GetNextUpgradeInfo(*table));
}

const DRReception* DRReception::Get(const framework::DataTable<DRReception>& table, int index, int attribute,
                                    int level)
{
    return table.GetDataRow(
        [&](const DRReception& row)
        { return row.Index() == index && row.Attribute() == attribute && row.Level() == level; });
}

} // namespace Pavondel2
