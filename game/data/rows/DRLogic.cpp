/*
 * Fills one attribute pairing from table text by fixed column number, own piece first, then the
 * enemy piece, then the points.
 */
#include "game/data/rows/DRLogic.h"

#include "game/data/DataRowCells.h"

namespace Pavondel2
{

bool DRLogic::ParseDataRow(std::string_view dataRowString, const std::any& /*userData*/)
{
    const DataRowCells cells(dataRowString);
    m_Id = cells.Int(1);
    m_RoleType = cells.Enum<AttributeType>(2);
    m_BlockType = cells.Enum<AttributeType>(3);
    m_Para = cells.Int(4);
    return true;
}

} // namespace Pavondel2
