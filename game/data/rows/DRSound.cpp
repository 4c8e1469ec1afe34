/*
 * Fills a sound row from one line of table text, reading cells 1 to 7 in a fixed order that the
 * table's columns must match.
 */
#include "game/data/rows/DRSound.h"

#include "game/data/DataRowCells.h"

namespace Pavondel2
{

bool DRSound::ParseDataRow(std::string_view dataRowString, const std::any& /*userData*/)
{
    const DataRowCells cells(dataRowString);
    m_Id = cells.Int(1);
    m_AssetName = cells.String(2);
    m_Priority = cells.Int(3);
    m_Loop = cells.Bool(4);
    m_Volume = cells.Float(5);
    m_SpatialBlend = cells.Float(6);
    m_MaxDistance = cells.Float(7);
    return true;
}

} // namespace Pavondel2
