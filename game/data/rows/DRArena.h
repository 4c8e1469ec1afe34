#pragma once

#include "framework/datatable/DataRowBase.h"
#include "framework/datatable/DataTable.h"
#include "game/data/Enums.h"
#include "game/data/IUpgradeInfo.h"

#include <any>
#include <memory>
#include <string_view>

namespace Pavondel2
{

// One level of one attribute of an arena kind: 1 the count of places, 2 the seconds of one teaching
// run. (Teaching income, attribute 3, is computed from the Income table instead.)
class DRArena final : public framework::DataRowBase, public IUpgradeInfo
{
public:
    int Id() const override { return m_Id; }
    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

    ArenaType Type() const { return m_Type; }
    int Attribute() const override { return m_Attribute; }
    int Level() const override { return m_Level; }
    // Places (attribute 1) or seconds of one run (attribute 2) at this level.
    float Para() const override { return m_Para; }
    // Coins to go to the next level; 0 on the last level.
    double Cost() const override { return m_Cost; }
    // For the count of places: the teaching-income level the arena needs before this upgrade.
    int Condition() const { return m_Condition; }

    // The first row in table order of the same kind and attribute one level higher, or null.
    const DRArena* GetNextUpgradeInfo(const framework::DataTable<DRArena>& table) const;
    // The same in the game's loaded Arena table.
    std::shared_ptr<const IUpgradeInfo> GetNextUpgradeInfo() const override;

    // The first row in table order with that kind, attribute and level, or null.
    static const DRArena* Get(const framework::DataTable<DRArena>& table, ArenaType type, int attribute,
                              int level);

private:
    int m_Id = 0;
    ArenaType m_Type = ArenaType::None;
    int m_Attribute = 0;
    int m_Level = 0;
    float m_Para = 0.0f;
    double m_Cost = 0.0;
    int m_Condition = 0;
};

} // namespace Pavondel2
