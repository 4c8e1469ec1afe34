/*
 * Parses the library's study levels and looks them up by arena kind. An exact lookup may give
 * null; the lookup for a saved level falls back to the kind's highest row instead.
 */
#include "game/data/rows/DRLibrary.h"

#include "framework/core/Log.h"
#include "game/data/DataRowCells.h"

#include <set>
#include <utility>

namespace Pavondel2
{

bool DRLibrary::ParseDataRow(std::string_view dataRowString, const std::any& /*userData*/)
{
    const DataRowCells cells(dataRowString);
    m_Id = cells.Int(1);
    m_Lv = cells.Int(2);
    m_Type = cells.Enum<ArenaType>(3);
    m_Cost = cells.Double(4);
    m_Time = cells.Float(5);
    m_Des = cells.String(6);
    m_Icon = cells.String(7);
    return true;
}

const DRLibrary* DRLibrary::Get(const framework::DataTable<DRLibrary>& table, ArenaType type, int lv)
{
    return table.GetDataRow([&](const DRLibrary& row) { return row.Type() == type && row.Lv() == lv; });
}

int DRLibrary::GetMaxLevel(const framework::DataTable<DRLibrary>& table, ArenaType type)
{
    int max = 0;
    for (const DRLibrary* row : table.GetAllDataRows())
    {
        // Starting from 0 makes a kind with only a level 0 row give the same result as a kind with
        // no rows.
        if (row->Type() == type && row->Lv() > max)
        {
            max = row->Lv();
        }
    }
    return max;
}

const DRLibrary* DRLibrary::GetLast(const framework::DataTable<DRLibrary>& table, ArenaType type)
{
    const DRLibrary* last = nullptr;
    for (const DRLibrary* row : table.GetAllDataRows())
    {
        // The null test lets a level 0 row be taken, so null here means the kind has no rows. On
        // equal levels the earlier row stays.
        if (row->Type() == type && (last == nullptr || row->Lv() > last->Lv()))
        {
            last = row;
        }
    }
    return last;
}

const DRLibrary* DRLibrary::GetStudied(const framework::DataTable<DRLibrary>& table, ArenaType type, int lv)
{
    if (const DRLibrary* row = Get(table, type, lv))
    {
        return row;
    }
    const DRLibrary* last = GetLast(table, type);
    // Asked for at every training run, so said once.
    static std::set<std::pair<int, int>> s_Warned;
    // The insert reports true only for a new pair of kind and level, which limits the warning to
    // once per pair for the life of the process.
    if (s_Warned.insert({static_cast<int>(type), lv}).second)
    {
        framework::Log::Warning("No library row for arena type {0} at study level {1}; level {2} is used.",
                                static_cast<int>(type), lv, last != nullptr ? last->Lv() : 0);
    }
    return last;
}

} // namespace Pavondel2
