#pragma once

#include "framework/datatable/DataRowBase.h"

#include <any>
#include <cstdint>
#include <string>
#include <string_view>

namespace Pavondel2
{

// An item, buff or obstacle of the adventure maps. Tools (Axe, Bridge, Key) clear obstacles; an
// obstacle's IntValue is the id of the tool row that clears it.
class DRAdventureMapInfo final : public framework::DataRowBase
{
public:
    enum class ResourceType : std::int32_t
    {
        Item = 1,
        Buff = 2,
        Obstacle = 3,
    };

    enum class ItemType : std::int32_t
    {
        Axe = 1,
        Bridge = 2,
        Key = 3,
        IncreaseProbability = 4,
        ReduceTarget = 5,
        ShowProbability = 6,
        DoubleReward = 7,
        Tree = 8,
        River = 9,
        Pass = 10,
    };

    int Id() const override { return m_Id; }
    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

    ResourceType Type() const { return m_Type; }
    ItemType SubType() const { return m_SubType; }
    int IntValue() const { return m_IntValue; }
    float FloatValue() const { return m_FloatValue; }
    const std::string& Name() const { return m_Name; }
    const std::string& Des() const { return m_Des; }
    // Sprite of the item ("UI" atlas).
    const std::string& Icon() const { return m_Icon; }
    // 1: Icon has a "_T" twin for "Chinese Traditional".
    int ForMultipleLanguage() const { return m_ForMultipleLanguage; }

private:
    int m_Id = 0;
    ResourceType m_Type = ResourceType::Item;
    ItemType m_SubType = ItemType::Axe;
    int m_IntValue = 0;
    float m_FloatValue = 0.0f;
    std::string m_Name;
    std::string m_Des;
    std::string m_Icon;
    int m_ForMultipleLanguage = 0;
};

} // namespace Pavondel2
