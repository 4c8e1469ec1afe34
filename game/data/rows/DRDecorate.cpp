/*
 * Parses the decoration of one arena kind at one improvement level, and looks a row up by that
 * pair.
 */
#include "game/data/rows/DRDecorate.h"

#include "game/data/DataRowCells.h"

namespace Pavondel2
{

bool DRDecorate::ParseDataRow(std::string_view dataRowString, const std::any& /*userData*/)
{
    const DataRowCells cells(dataRowString);
    m_Id = cells.Int(1);
    // The enum needs its namespace here, because inside the class the plain name finds the
    // ArenaType() accessor.
    m_ArenaType = cells.Enum<Pavondel2::ArenaType>(2);
    m_Lv = cells.Int(3);
    m_Icon = cells.String(4);
    m_Scale = cells.Vector(5);
    m_Des = cells.String(6);
    m_Type = cells.Enum<DecorationType>(7);
    m_AtlasName = cells.String(8);
    m_PScale = cells.PlaneScale(9);
    m_PCount = cells.Int(10);
    m_ReplaceImageNames = cells.OptionalStringList(11);
    return true;
}

const DRDecorate* DRDecorate::Get(const framework::DataTable<DRDecorate>& table,
                                  Pavondel2::ArenaType arenaType, int lv)
{
    // The level must match exactly; a level between two decorations gives null, not the lower one.
    return table.GetDataRow([&](const DRDecorate& row)
                            { return row.ArenaType() == arenaType && row.Lv() == lv; });
}

} // namespace Pavondel2
