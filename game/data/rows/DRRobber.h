#pragma once

#include "framework/datatable/DataRowBase.h"

#include <any>
#include <cstdint>
#include <string>
#include <string_view>

namespace Pavondel2
{

// One kind of robber that visits a club.
class DRRobber final : public framework::DataRowBase
{
public:
    enum class RobberType : std::int32_t
    {
        Bandit = 1,
        Cadres = 2,
        Leader = 3,
    };

    int Id() const override { return m_Id; }
    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

    RobberType Type() const { return m_Type; }
    const std::string& Name() const { return m_Name; }
    const std::string& Des() const { return m_Des; }
    // Sprite of the robber ("UI" atlas).
    const std::string& Image() const { return m_Image; }
    // The damage needed to beat the robber.
    int Hp() const { return m_Hp; }
    // The DRRobberSkill id of its skill; 0 or less: none.
    int Skill() const { return m_Skill; }

private:
    int m_Id = 0;
    RobberType m_Type = RobberType::Bandit;
    std::string m_Name;
    std::string m_Des;
    std::string m_Image;
    int m_Hp = 0;
    int m_Skill = 0;
};

} // namespace Pavondel2
