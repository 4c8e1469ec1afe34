/*
 * Parses income steps, picks the step for an arena's level and computes the income from it.
 */
#include "game/data/rows/DRIncome.h"

#include "game/data/DataRowCells.h"

namespace Pavondel2
{

bool DRIncome::ParseDataRow(std::string_view dataRowString, const std::any& /*userData*/)
{
    const DataRowCells cells(dataRowString);
    m_Id = cells.Int(1);
    m_Type = cells.Enum<ArenaType>(2);
    m_Lv = cells.Int(3);
    m_Multiple = cells.Int(4);
    m_Base = cells.Float(5);
    m_Extra = cells.Float(6);
    return true;
}

float DRIncome::Income(int level, int incomeMutiple) const
{
    // Prices and incomes are shown from single-precision arithmetic; keep every step in float.
    const float perLevel = m_Extra * static_cast<float>(level - m_Lv) * static_cast<float>(m_Multiple);
    // With Base 100, Extra 5, Multiple 2 and Lv 10, level 13 adds 5 x 3 x 2 = 30; a club multiple
    // of 3 gives 390.
    return (m_Base + perLevel) * static_cast<float>(incomeMutiple);
}

const DRIncome* DRIncome::GetStep(const framework::DataTable<DRIncome>& table, ArenaType type, int level)
{
    const DRIncome* step = nullptr;
    for (const DRIncome* row : table.GetAllDataRows())
    {
        if (row->Type() == type && row->Lv() <= level)
        {
            // Later matches overwrite earlier ones, so a kind's rows must rise by Lv: with steps
            // 1, 10 and 25, level 12 ends on 10.
            step = row;
        }
    }
    return step;
}

int DRIncome::MaxLevel(const framework::DataTable<DRIncome>& table)
{
    const DRIncome* last = table.MaxIdDataRow();
    return last == nullptr ? 0 : last->Lv();
}

} // namespace Pavondel2
