/*
 * Fills one speech-bubble line from table text by fixed column number; the enum cells hold the
 * numeric values declared in the header.
 */
#include "game/data/rows/DRDialog.h"

#include "game/data/DataRowCells.h"

namespace Pavondel2
{

bool DRDialog::ParseDataRow(std::string_view dataRowString, const std::any& /*userData*/)
{
    const DataRowCells cells(dataRowString);
    m_Id = cells.Int(1);
    m_Type = cells.Enum<ConditionType>(2);
    m_Position = cells.Enum<TriggerPosition>(3);
    m_BuildingId = cells.Int(4);
    m_Emotion = cells.Enum<Pavondel2::Emotion>(5);
    m_Text = cells.String(6);
    return true;
}

} // namespace Pavondel2
