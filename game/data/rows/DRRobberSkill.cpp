/*
 * Reads a robber skill and checks its text parameter while the table loads, so a malformed one
 * fails there rather than when the skill fires. ParseDataRow does this by calling the same getters
 * that later decode the text.
 */
#include "game/data/rows/DRRobberSkill.h"

#include "engine/text/Parse.h"
#include "game/data/DataRowCells.h"

#include <exception>

namespace Pavondel2
{

bool DRRobberSkill::ParseDataRow(std::string_view dataRowString, const std::any& /*userData*/)
{
    const DataRowCells cells(dataRowString);
    m_Id = cells.Int(1);
    m_Type = cells.Enum<SkillType>(2);
    m_Trigger = cells.Int(3);
    m_TriggerPara = cells.Float(4);
    m_SkillPara = cells.String(5);
    // Runs after the id, type and text are stored, because the getters read the members and put
    // the id in their messages.
    try
    {
        if (m_Type == SkillType::Recover)
        {
            // The number is discarded; the call matters only for the exception it throws on bad
            // text.
            GetFloatValue();
        }
        else if (m_Type == SkillType::Summon && GetIntArrayValue().size() != 2)
        {
            throw DataRowException("a Summon skill needs two numbers \"least,greatest\", not " +
                                   engine::QuoteText(m_SkillPara) + ".");
        }
    }
    catch (const std::exception& e)
    {
        throw DataRowException(std::string("Column 5: ") + e.what());
    }
    return true;
}

float DRRobberSkill::GetFloatValue() const
{
    float value = 0.0f;
    if (!engine::TryParseSingle(m_SkillPara, value))
    {
        throw DataRowException("SkillPara " + engine::QuoteText(m_SkillPara) + " of robber skill " +
                               std::to_string(m_Id) + " is not a number.");
    }
    return value;
}

std::vector<int> DRRobberSkill::GetIntArrayValue() const
{
    try
    {
        return DataRowCells::ParseIntList(m_SkillPara);
    }
    catch (const std::exception& e)
    {
        throw DataRowException("SkillPara " + engine::QuoteText(m_SkillPara) + " of robber skill " +
                               std::to_string(m_Id) + " is not a list of whole numbers: " + e.what());
    }
}

} // namespace Pavondel2
