/*
 * Loads arena upgrade rows and finds the row one level above a given one. Both forms of
 * GetNextUpgradeInfo end in Get, which scans for a match on kind, attribute and level together.
 */
#include "game/data/rows/DRArena.h"

#include "game/data/DataRowCells.h"
#include "game/data/rows/LoadedTable.h"

namespace Pavondel2
{

bool DRArena::ParseDataRow(std::string_view dataRowString, const std::any& /*userData*/)
{
    const DataRowCells cells(dataRowString);
    m_Id = cells.Int(1);
    m_Type = cells.Enum<ArenaType>(2);
    m_Attribute = cells.Int(3);
    m_Level = cells.Int(4);
    m_Para = cells.Float(5);
    m_Cost = cells.OptionalDouble(6);
    m_Condition = cells.Int(7);
    return true;
}

const DRArena* DRArena::GetNextUpgradeInfo(const framework::DataTable<DRArena>& table) const
{
    // A row at level 3 looks for level 4; on the last level nothing matches and the result is
    // null.
    return Get(table, m_Type, m_Attribute, m_Level + 1);
}

std::shared_ptr<const IUpgradeInfo> DRArena::GetNextUpgradeInfo() const
{
    const auto* table = LoadedTable<DRArena>("Arena");
    // The table is dereferenced only after the null test.
    return table == nullptr ? nullptr : BorrowUpgradeInfo(GetNextUpgradeInfo(*table));
}

const DRArena* DRArena::Get(const framework::DataTable<DRArena>& table, ArenaType type, int attribute,
                            int level)
{
    return table.GetDataRow(
        [&](const DRArena& row)
        { return row.Type() == type && row.Attribute() == attribute && row.Level() == level; });
}

} // namespace Pavondel2
