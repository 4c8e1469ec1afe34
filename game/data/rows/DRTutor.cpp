/*
 * Parses tutor rows and answers questions about levels and about how many tutors are bought. Each
 * query has a form that takes the table and one that fetches the loaded table and passes it on, so
 * the rule itself is written once and can run on any table handed in.
 */
#include "game/data/rows/DRTutor.h"

#include "framework/datatable/DataTableComponent.h"
#include "game/data/DataRowCells.h"
#include "game/data/SettingExtension.h"
#include "game/frame/GameEntry.h"

namespace Pavondel2
{

namespace
{

// Returns null without logging, and each caller turns that into its own neutral answer: null,
// false or 0.
const framework::DataTable<DRTutor>* LoadedTable()
{
    return GameEntry::DataTable->GetDataTable<DRTutor>();
}

} // namespace

bool DRTutor::ParseDataRow(std::string_view dataRowString, const std::any& /*userData*/)
{
    const DataRowCells cells(dataRowString);
    m_Id = cells.Int(1);
    m_TutorID = cells.Int(2);
    m_Type = cells.Enum<AttributeType>(3);
    m_Lv = cells.Int(4);
    m_Cost = cells.Float(5);
    m_Attribute = cells.Int(6);
    m_Exp = cells.Int(7);
    m_BattleId = cells.Int(8);
    m_Requirement = cells.String(9);
    return true;
}

const DRTutor* DRTutor::NextLevel(const framework::DataTable<DRTutor>& table) const
{
    // Matches on tutor and level rather than on row id, so ids need not be consecutive. For tutor
    // 3 at level 2, it looks for a row of tutor 3 with level 3.
    return table.GetDataRow([this](const DRTutor& row)
                            { return row.TutorID() == m_TutorID && row.Lv() == m_Lv + 1; });
}

const DRTutor* DRTutor::NextLevel() const
{
    const auto* table = LoadedTable();
    return table == nullptr ? nullptr : NextLevel(*table);
}

bool DRTutor::HasNextLevel(const framework::DataTable<DRTutor>& table) const
{
    return table.GetDataRow([this](const DRTutor& row) { return row.Lv() > m_Lv; }) != nullptr;
}

bool DRTutor::HasNextLevel() const
{
    const auto* table = LoadedTable();
    return table != nullptr && HasNextLevel(*table);
}

int DRTutor::GetTutorCount(const framework::DataTable<DRTutor>& table,
                           const std::function<int(int tutorId)>& tutorLevel)
{
    int count = 0;
    // Starting from the level 0 rows counts a tutor once however many levels it has, provided the
    // table holds one such row per tutor.
    for (const DRTutor* row : table.GetDataRows([](const DRTutor& r) { return r.Lv() == 0; }))
    {
        if (tutorLevel(row->TutorID()) > 0)
        {
            ++count;
        }
    }
    return count;
}

int DRTutor::GetTutorCount()
{
    const auto* table = LoadedTable();
    return table == nullptr ? 0 : GetTutorCount(*table, SettingExtension::GetTutorLevel);
}

} // namespace Pavondel2
