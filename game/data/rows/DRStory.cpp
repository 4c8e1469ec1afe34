/*
 * Fills a story row from cells 1 to 12 of one line of table text. Cell 0 is not read, and a column
 * added in the middle shifts every index after it.
 */
#include "game/data/rows/DRStory.h"

#include "game/data/DataRowCells.h"

namespace Pavondel2
{

bool DRStory::ParseDataRow(std::string_view dataRowString, const std::any& /*userData*/)
{
    const DataRowCells cells(dataRowString);
    m_Id = cells.Int(1);
    m_Scene = cells.Int(2);
    m_StoryType = cells.Int(3);
    m_Target = cells.Int(4);
    m_Unlock = cells.String(5);
    m_BookName = cells.String(6);
    m_Story = cells.String(7);
    m_RewardType = cells.Int(8);
    m_RewardValue = cells.Int(9);
    m_BookIcon = cells.String(10);
    m_CarpetIcon = cells.String(11);
    m_Chap = cells.String(12);
    return true;
}

} // namespace Pavondel2
