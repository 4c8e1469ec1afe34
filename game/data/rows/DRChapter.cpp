/*
 * Parses one chapter row and walks between neighbouring chapters of the same adventure map. A main
 * row steps only to main rows, while a sub-chapter stays within its own chapter. The overloads
 * without a table fetch the loaded one and pass it to the overloads that do the search.
 */
#include "game/data/rows/DRChapter.h"

#include "engine/text/Format.h"
#include "framework/datatable/DataTableComponent.h"
#include "game/data/DataRowCells.h"
#include "game/frame/GameEntry.h"

namespace Pavondel2
{

namespace
{

const framework::DataTable<DRChapter>* LoadedTable()
{
    // Fetched anew on each call; the callers turn a null table into a null chapter.
    return GameEntry::DataTable->GetDataTable<DRChapter>();
}

} // namespace

bool DRChapter::ParseDataRow(std::string_view dataRowString, const std::any& /*userData*/)
{
    const DataRowCells cells(dataRowString);
    m_Id = cells.Int(1);
    m_AdventureMapId = cells.Int(2);
    m_Chapter = cells.Int(3);
    m_SubChapter = cells.Int(4);
    m_Type = cells.Enum<ChapterType>(5);
    m_ShowRate = cells.Bool(6);
    m_Condition = cells.Enum<ConditionType>(7);
    m_ConditionValue = cells.Int(8);
    m_MapInfoIds = cells.IntList(9);
    m_Coin = cells.Double(10);
    m_JadeCoin = cells.Double(11);
    m_BookId = cells.Int(12);
    m_BookCount = cells.Int(13);
    m_AdventureEntityId = cells.Int(14);
    m_WinRates = cells.FloatList(15);
    m_StartEntityId = cells.Int(16);
    m_DestinationEntityId = cells.Int(17);
    return true;
}

std::string DRChapter::GetChapterDesc() const
{
    if (m_SubChapter <= 0)
    {
        return std::to_string(m_Chapter);
    }
    return engine::Format("{0}-{1}", m_Chapter, m_SubChapter);
}

const DRChapter* DRChapter::GetPreviosChapter(const framework::DataTable<DRChapter>& table) const
{
    const DRChapter* previous = nullptr;
    for (const DRChapter* row : table.GetAllDataRows())
    {
        // With rows 3, 3-1 and 3-2 in rising id order, 3-2 leads back to 3-1 and 3-1 to the main
        // row 3, since a sub-chapter accepts SubChapter 0 too.
        const bool candidate = row->AdventureMapId() == m_AdventureMapId &&
                               (m_SubChapter == 0 ? row->SubChapter() == 0 : row->Chapter() == m_Chapter);
        if (candidate && row->Id() < m_Id)
        {
            // No early exit: a later match overwrites an earlier one, so the nearest predecessor
            // comes out only if ids rise in table order.
            previous = row;
        }
    }
    return previous;
}

const DRChapter* DRChapter::GetPreviosChapter() const
{
    const auto* table = LoadedTable();
    return table == nullptr ? nullptr : GetPreviosChapter(*table);
}

const DRChapter* DRChapter::GetNextChapter(const framework::DataTable<DRChapter>& table) const
{
    // Here the Chapter and SubChapter numbers decide, not the ids as in the backward search. The
    // first match wins, so rows must be listed in rising order.
    if (m_SubChapter == 0)
    {
        return table.GetDataRow(
            [this](const DRChapter& row) {
                return row.AdventureMapId() == m_AdventureMapId && row.SubChapter() == 0 &&
                       row.Chapter() > m_Chapter;
            });
    }
    // The last sub-chapter gets null; the search does not run on into the next chapter.
    return table.GetDataRow(
        [this](const DRChapter& row)
        {
            return row.AdventureMapId() == m_AdventureMapId && row.Chapter() == m_Chapter &&
                   row.SubChapter() > m_SubChapter;
        });
}

const DRChapter* DRChapter::GetNextChapter() const
{
    const auto* table = LoadedTable();
    return table == nullptr ? nullptr : GetNextChapter(*table);
}

} // namespace Pavondel2
