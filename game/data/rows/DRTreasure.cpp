/*
 * Parses the treasure rows and finds the one the player is on. CurrentLevel builds on Current, so
 * both share the same order of fallbacks: the row of the saved id, then the table's first row.
 */
#include "game/data/rows/DRTreasure.h"

#include "game/data/DataRowCells.h"
#include "game/data/SettingExtension.h"
#include "game/data/rows/LoadedTable.h"

#include <algorithm>
#include <vector>

namespace Pavondel2
{

bool DRTreasure::ParseDataRow(std::string_view dataRowString, const std::any& /*userData*/)
{
    const DataRowCells cells(dataRowString);
    m_Id = cells.Int(1);
    m_Lv = cells.Int(2);
    m_Cost = cells.Int(3);
    m_Para = cells.Float(4);
    return true;
}

const DRTreasure* DRTreasure::Current()
{
    const auto* table = LoadedTable<DRTreasure>();
    if (table == nullptr)
    {
        return nullptr;
    }
    if (const DRTreasure* saved = table->GetDataRow(SettingExtension::GetTreasureId()))
    {
        return saved;
    }
    const std::vector<const DRTreasure*> rows = table->GetAllDataRows();
    return rows.empty() ? nullptr : rows.front();
}

int DRTreasure::CurrentLevel()
{
    if (const DRTreasure* current = Current())
    {
        return current->Lv();
    }
    // Reached when the table is missing or has no rows. A saved id of 4 gives level 4, and 0 or
    // less gives 1.
    return std::max(SettingExtension::GetTreasureId(), 1);
}

} // namespace Pavondel2
