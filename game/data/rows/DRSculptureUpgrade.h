#pragma once

#include "framework/datatable/DataRowBase.h"
#include "game/data/Enums.h"

#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Pavondel2
{

class StatueInfo;

// One bonus of a sculpture. Its level lives in the sculpture's saved record, as the attribute whose
// number is Type; level 0 gives nothing, level k gives Values[k - 1] times Sign. Readers take the
// first row of a bonus type as that bonus.
class DRSculptureUpgrade final : public framework::DataRowBase
{
public:
    enum class UpgradeType : std::int32_t
    {
        OfflineReward = 1,
        ConvertTime = 2,
        AdventureReward = 3,
        Wooden = 4,
        PlumPile = 5,
        Stone = 6,
        MoveSpeed = 7,
        AdventureWinRate = 8,
        TieTouGong = 9,
        Balance = 10,
        ExerciseTime = 11,
        BattleReward = 12,
        Sword = 13,
        Dart = 14,
        WriteTime = 15,
        BookCompoundCost = 16,
        Archery = 17,
        Pole = 18,
    };

    int Id() const override { return m_Id; }
    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

    int SculptureId() const { return m_SculptureId; }
    UpgradeType Type() const { return m_Type; }
    int Sign() const { return m_Sign; }
    // The bonus at level 1, 2, ...; the highest level is their count.
    const std::vector<float>& Values() const { return m_Values; }
    // Costs[i]: jade of going from level i to level i + 1.
    const std::vector<double>& Costs() const { return m_Costs; }
    const std::string& Des() const { return m_Des; }
    const std::string& Icon() const { return m_Icon; }

    // The bonus for a sculpture's saved record: 0 without a record (the statue is not won), without
    // an attribute of this row's type, or at level 0.
    float GetSculptureAddtion(const StatueInfo* info) const;
    // The same for the saved record of this row's sculpture.
    float GetSculptureAddtion() const;

    // The bonus that prices an arena kind's teaching income; an unknown kind takes the wooden one.
    static UpgradeType IncomeUpgradeTypeOf(ArenaType type);

private:
    // A level above the last one (a damaged save) counts as the last level.
    float AdditionAtLevel(int level) const;

    int m_Id = 0;
    int m_SculptureId = 0;
    UpgradeType m_Type = UpgradeType::OfflineReward;
    int m_Sign = 0;
    std::vector<float> m_Values;
    std::vector<double> m_Costs;
    std::string m_Des;
    std::string m_Icon;
};

} // namespace Pavondel2
