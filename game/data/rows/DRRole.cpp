/*
 * Fills a character row from thirteen cells, with tutor texts and pictures taking up most of the
 * later columns.
 */
#include "game/data/rows/DRRole.h"

#include "game/data/DataRowCells.h"

namespace Pavondel2
{

bool DRRole::ParseDataRow(std::string_view dataRowString, const std::any& /*userData*/)
{
    const DataRowCells cells(dataRowString);
    m_Id = cells.Int(1);
    m_Type = cells.Enum<RoleType>(2);
    m_Scene = cells.Int(3);
    m_Building = cells.Enum<ArenaType>(4);
    m_Prefab = cells.String(5);
    m_Icon = cells.StringList(6);
    // The namespace is spelled out because, inside the class, the plain name finds the getter
    // AdventureType() instead of the enum.
    m_AdventureType = cells.Enum<Pavondel2::AdventureType>(7);
    m_TutorName = cells.String(8);
    m_TutorDesc = cells.String(9);
    m_TutorIcon = cells.String(10);
    m_ExcerciseIcon = cells.String(11);
    m_SkillAnimation = cells.String(12);
    m_TutorDesc2 = cells.String(13);
    return true;
}

} // namespace Pavondel2
