/*
 * Fills a sculpture row from six cells; the lit icon comes last, apart from the ordinary icon in
 * column 2.
 */
#include "game/data/rows/DRSculpture.h"

#include "game/data/DataRowCells.h"

namespace Pavondel2
{

bool DRSculpture::ParseDataRow(std::string_view dataRowString, const std::any& /*userData*/)
{
    const DataRowCells cells(dataRowString);
    m_Id = cells.Int(1);
    m_Icon = cells.String(2);
    m_Des = cells.String(3);
    m_Condition = cells.Int(4);
    m_UnlockDes = cells.String(5);
    m_LightIcon = cells.String(6);
    return true;
}

} // namespace Pavondel2
