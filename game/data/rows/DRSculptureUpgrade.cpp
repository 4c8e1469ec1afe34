/*
 * Reads sculpture bonuses and works out what one is worth at its saved level. GetSculptureAddtion
 * takes the saved record, finds the attribute numbered like the row's type and passes its level to
 * AdditionAtLevel. IncomeUpgradeTypeOf separately maps an arena kind to its income bonus.
 */
#include "game/data/rows/DRSculptureUpgrade.h"

#include "game/data/DataRowCells.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/StatueInfo.h"

#include <algorithm>

namespace Pavondel2
{

bool DRSculptureUpgrade::ParseDataRow(std::string_view dataRowString, const std::any& /*userData*/)
{
    const DataRowCells cells(dataRowString);
    m_Id = cells.Int(1);
    m_SculptureId = cells.Int(2);
    m_Type = cells.Enum<UpgradeType>(3);
    m_Sign = cells.Int(4);
    m_Values = cells.FloatList(5);
    m_Costs = cells.DoubleList(6);
    m_Des = cells.String(7);
    m_Icon = cells.String(8);
    return true;
}

float DRSculptureUpgrade::GetSculptureAddtion(const StatueInfo* info) const
{
    if (info == nullptr)
    {
        return 0.0f;
    }
    // The enum's number is the key into the saved record, so renumbering UpgradeType would attach
    // saved levels to other bonuses.
    const AttributeInfo* attribute = info->GetAttributeInfo(static_cast<int>(m_Type));
    return attribute == nullptr ? 0.0f : AdditionAtLevel(attribute->Level);
}

float DRSculptureUpgrade::GetSculptureAddtion() const
{
    const auto info = SettingExtension::GetSculptureInfo(m_SculptureId);
    return GetSculptureAddtion(info.get());
}

DRSculptureUpgrade::UpgradeType DRSculptureUpgrade::IncomeUpgradeTypeOf(ArenaType type)
{
    switch (type)
    {
    case ArenaType::Wooden:
        return UpgradeType::Wooden;
    case ArenaType::PlumPile:
        return UpgradeType::PlumPile;
    case ArenaType::Stone:
        return UpgradeType::Stone;
    case ArenaType::TieTouGong:
        return UpgradeType::TieTouGong;
    case ArenaType::Balance:
        return UpgradeType::Balance;
    case ArenaType::Sword:
        return UpgradeType::Sword;
    case ArenaType::Dart:
        return UpgradeType::Dart;
    case ArenaType::Archery:
        return UpgradeType::Archery;
    case ArenaType::Pole:
        return UpgradeType::Pole;
    default:
        return UpgradeType::Wooden;
    }
}

float DRSculptureUpgrade::AdditionAtLevel(int level) const
{
    // Both tests protect the index below: a negative level would turn into a huge unsigned number,
    // and an empty list would make the subtraction wrap around.
    if (level <= 0 || m_Values.empty())
    {
        return 0.0f;
    }
    // With values 0.1, 0.2, 0.3 and sign -1, level 2 gives -0.2, and level 5 is capped at 3 and
    // gives -0.3.
    const auto index = std::min(static_cast<std::size_t>(level), m_Values.size()) - 1;
    return m_Values[index] * static_cast<float>(m_Sign);
}

} // namespace Pavondel2
