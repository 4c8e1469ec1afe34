/*
 * Fills one dialogue line from table text by fixed column number; the speaker's id, icon and name
 * are stored with each line.
 */
#include "game/data/rows/DRMainStory.h"

#include "game/data/DataRowCells.h"

namespace Pavondel2
{

bool DRMainStory::ParseDataRow(std::string_view dataRowString, const std::any& /*userData*/)
{
    const DataRowCells cells(dataRowString);
    m_Id = cells.Int(1);
    m_Scene = cells.Int(2);
    m_DialogID = cells.Int(3);
    m_DialogKey = cells.String(4);
    m_RoleID = cells.Int(5);
    m_RoleIcon = cells.String(6);
    m_RoleName = cells.String(7);
    return true;
}

} // namespace Pavondel2
