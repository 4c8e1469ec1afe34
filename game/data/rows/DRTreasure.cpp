#include "game/data/rows/DRTreasure.h"

#include "game/data/DataRowCells.h"

namespace Pavondel2
{

bool DRTreasure::ParseDataRow(std::string_view dataRowString, const std::any& /*userData*/)
{
    const DataRowCells cells(dataRowString);
    m_Id = cells.Int(1);
    m_Lv = cells.Int(2);
    m_Cost = cells.Int(3);
    m_Para = cells.Float(4);
    return true;
}

} // namespace Pavondel2
