#include "game/data/rows/DRTask.h"

#include "game/data/DataRowCells.h"

namespace Pavondel2
{

bool DRTask::ParseDataRow(std::string_view dataRowString, const std::any& /*userData*/)
{
    const DataRowCells cells(dataRowString);
    m_Id = cells.Int(1);
    m_Type = cells.Enum<TaskType>(2);
    m_SubType = cells.Int(3);
    m_Des = cells.String(4);
    m_Target = cells.Int(5);
    m_RewardType = cells.Enum<Currency>(6);
    m_Reward = cells.Int(7);
    m_SceneId = cells.Int(8);
    return true;
}

} // namespace Pavondel2
