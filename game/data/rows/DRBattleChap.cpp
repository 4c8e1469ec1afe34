/*
 * Loads one battle chapter from columns 1 to 10 of a table line, with numbers, enum and texts each
 * read by the matching cell reader.
 */
#include "game/data/rows/DRBattleChap.h"

#include "game/data/DataRowCells.h"

namespace Pavondel2
{

bool DRBattleChap::ParseDataRow(std::string_view dataRowString, const std::any& /*userData*/)
{
    const DataRowCells cells(dataRowString);
    m_Id = cells.Int(1);
    m_Chap = cells.Int(2);
    m_Level = cells.Int(3);
    m_GradeIcon = cells.String(4);
    // The namespace is needed because the plain name TitleType means the accessor inside this
    // class.
    m_TitleType = cells.Enum<Pavondel2::TitleType>(5);
    m_RewardValue = cells.Float(6);
    m_FieldIcon = cells.String(7);
    m_UnlockText = cells.String(8);
    m_ChapText = cells.String(9);
    m_LevelText = cells.String(10);
    return true;
}

} // namespace Pavondel2
