#pragma once

#include "framework/datatable/DataRowBase.h"
#include "framework/datatable/DataTable.h"
#include "game/data/IUpgradeInfo.h"

#include <any>
#include <memory>
#include <string_view>

namespace Pavondel2
{

// One level of a recruiting attribute.
class DRRecuit final : public framework::DataRowBase, public IUpgradeInfo
{
public:
    int Id() const override { return m_Id; }
    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

    int Level() const override { return m_Level; }
    // 1: recruiting speed.
    int Attribute() const override { return m_Attribute; }
    // Recruits per minute at this level.
    float Para() const override { return m_Para; }
    // Coins to go to the next level; 0 on the last level.
    double Cost() const override { return m_Cost; }

    // The first row in table order of the same attribute one level higher, or null.
    const DRRecuit* GetNextUpgradeInfo(const framework::DataTable<DRRecuit>& table) const;
    // The same in the game's loaded Recuit table.
    std::shared_ptr<const IUpgradeInfo> GetNextUpgradeInfo() const override;

    // The first row in table order of that attribute and level, or null.
    static const DRRecuit* Get(const framework::DataTable<DRRecuit>& table, int attribute, int level);

private:
    int m_Id = 0;
    int m_Level = 0;
    int m_Attribute = 0;
    float m_Para = 0.0f;
    double m_Cost = 0.0;
};

} // namespace Pavondel2
