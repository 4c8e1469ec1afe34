/*
 * Fills an adventure entity row from one line of table text, taking id, type and asset name from
 * columns 1 to 3.
 */
#include "game/data/rows/DRAdventureEntity.h"

#include "game/data/DataRowCells.h"

namespace Pavondel2
{

bool DRAdventureEntity::ParseDataRow(std::string_view dataRowString, const std::any& /*userData*/)
{
    const DataRowCells cells(dataRowString);
    m_Id = cells.Int(1);
    m_Type = cells.Enum<AdventureType>(2);
    m_AssetName = cells.String(3);
    return true;
}

} // namespace Pavondel2
