#include "game/data/rows/DRMap.h"

#include "game/data/DataRowCells.h"

namespace Pavondel2
{

bool DRMap::ParseDataRow(std::string_view dataRowString, const std::any& /*userData*/)
{
    const DataRowCells cells(dataRowString);
    m_Id = cells.Int(1);
    m_Entity = cells.String(2);
    m_IncomeMutiple = cells.Int(3);
    m_ArenaIds = cells.IntList(4);
    m_StrengthNum = cells.Int(5);
    m_SpeedNum = cells.Int(6);
    m_SkillNum = cells.Int(7);
    m_TransferMultiple = cells.Float(8);
    m_ReceptionIncome = cells.Int(9);
    m_Name = cells.String(10);
    m_EmptyArea = cells.Int(11);
    m_NewArenaNames = cells.OptionalStringList(12);
    m_NewArenaIcons = cells.OptionalStringList(13);
    // The map shows icon i beside name i: a name without its icon would read past the icons.
    if (m_NewArenaNames.has_value() != m_NewArenaIcons.has_value() ||
        (m_NewArenaNames.has_value() && m_NewArenaNames->size() != m_NewArenaIcons->size()))
    {
        throw DataRowException(
            "Columns 12 (NewArenaNames) and 13 (NewArenaIcons) must name the same number of "
            "arenas, or both be empty.");
    }
    m_LockIcon = cells.String(14);
    m_UnlockIcon = cells.String(15);
    m_UnlockCost = cells.Double(16);
    m_Revenue = cells.Double(17);
    m_PeopleCount = cells.Int(18);
    m_BaseFulfill = cells.Float(19);
    m_AddFulfill = cells.Float(20);
    m_ChallengeIcon = cells.String(21);
    m_ChallengeDebuff = cells.Float(22);
    // The designers author this one in single precision; keep exactly that value.
    m_DefaultCoin = static_cast<double>(cells.Float(23));
    m_ChapterId = cells.Int(24);
    return true;
}

} // namespace Pavondel2
