#pragma once

#include "framework/datatable/DataRowBase.h"

#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Pavondel2
{

// A robber's skill, fired once when its health share falls below TriggerPara. SkillPara stays text:
// a Recover skill holds the share of Hp healed ("0.3"), a Summon skill the least and greatest number
// of bandits called ("1,2"), a Transposition skill nothing. The text is checked against its skill's
// grammar when the row is parsed.
class DRRobberSkill final : public framework::DataRowBase
{
public:
    enum class SkillType : std::int32_t
    {
        Recover = 1,
        Summon = 2,
        Transposition = 3,
    };

    int Id() const override { return m_Id; }
    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

    SkillType Type() const { return m_Type; }
    int Trigger() const { return m_Trigger; }
    float TriggerPara() const { return m_TriggerPara; }
    const std::string& SkillPara() const { return m_SkillPara; }

    // SkillPara as a float; throws DataRowException when it is not one.
    float GetFloatValue() const;
    // SkillPara split on ","; throws DataRowException when an element is not a whole number.
    std::vector<int> GetIntArrayValue() const;

private:
    int m_Id = 0;
    SkillType m_Type = SkillType::Recover;
    int m_Trigger = 0;
    float m_TriggerPara = 0.0f;
    std::string m_SkillPara;
};

} // namespace Pavondel2
