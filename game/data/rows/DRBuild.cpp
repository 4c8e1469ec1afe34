/*
 * Turns a line of table text into one arena kind by fixed column number, and finds the row of a
 * given kind by scanning the table.
 */
#include "game/data/rows/DRBuild.h"

#include "game/data/DataRowCells.h"

namespace Pavondel2
{

bool DRBuild::ParseDataRow(std::string_view dataRowString, const std::any& /*userData*/)
{
    const DataRowCells cells(dataRowString);
    m_Id = cells.Int(1);
    m_Scene = cells.Int(2);
    m_Type = cells.Enum<ArenaType>(3);
    m_Cost = cells.Double(4);
    m_Icon = cells.String(5);
    m_Name = cells.String(6);
    m_Place = cells.String(7);
    m_Facility = cells.Int(8);
    m_Entity = cells.String(9);
    m_Prefab = cells.String(10);
    m_ShowType = cells.Enum<ArenaShowType>(11);
    m_BaseCost = cells.Float(12);
    m_Desc = cells.String(13);
    return true;
}

const DRBuild* DRBuild::GetByType(const framework::DataTable<DRBuild>& table, ArenaType type)
{
    // Matches on the kind, not the row Id; if two rows share a kind, the later one is not reached.
    return table.GetDataRow([type](const DRBuild& row) { return row.Type() == type; });
}

} // namespace Pavondel2
