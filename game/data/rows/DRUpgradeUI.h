#pragma once

#include "framework/datatable/DataRowBase.h"
#include "game/data/rows/DRBuild.h"

#include <any>
#include <cstdint>
#include <string>
#include <string_view>

namespace Pavondel2
{

// How an upgrade form presents one upgrade line.
class DRUpgradeUI final : public framework::DataRowBase
{
public:
    // Which upgrade form shows the line.
    enum class UpgradeType : std::int32_t
    {
        Recruit = 1,
        Arena = 2,
        Reception = 3,
    };

    int Id() const override { return m_Id; }
    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

    UpgradeType Type() const { return m_Type; }
    // For arena lines the attribute number is SubType % 100.
    int SubType() const { return m_SubType; }
    const std::string& Icon1() const { return m_Icon1; }
    const std::string& Icon2() const { return m_Icon2; }
    const std::string& TitleName() const { return m_TitleName; }
    const std::string& ContentName() const { return m_ContentName; }
    // Term of the next-value text.
    const std::string& Attribute() const { return m_Attribute; }
    // For arena lines: None shows the line for every arena, another value only for arenas built
    // with that show type.
    DRBuild::ArenaShowType ArenaShowType() const { return m_ArenaShowType; }
    // Term shown at the last level; empty for none.
    const std::string& MaxDesc() const { return m_MaxDesc; }

private:
    int m_Id = 0;
    UpgradeType m_Type = UpgradeType::Recruit;
    int m_SubType = 0;
    std::string m_Icon1;
    std::string m_Icon2;
    std::string m_TitleName;
    std::string m_ContentName;
    std::string m_Attribute;
    DRBuild::ArenaShowType m_ArenaShowType = DRBuild::ArenaShowType::None;
    std::string m_MaxDesc;
};

} // namespace Pavondel2
