#pragma once

#include "framework/datatable/DataRowBase.h"
#include "framework/datatable/DataTable.h"
#include "game/data/IUpgradeInfo.h"

#include <any>
#include <memory>
#include <string_view>

namespace Pavondel2
{

// One level of a reception desk.
class DRReception final : public framework::DataRowBase, public IUpgradeInfo
{
public:
    int Id() const override { return m_Id; }
    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

    int Level() const override { return m_Level; }
    // Always 1: registration speed.
    int Attribute() const override { return m_Attribute; }
    // Seconds one registration takes at this level.
    float Para() const override { return m_Para; }
    // Coins to go to the next level; 0 on the last level.
    double Cost() const override { return m_Cost; }
    // The desk number counted from 1 (the saved desk's index plus one).
    int Index() const { return m_Index; }

    // The first row in table order of the same desk, attribute 1, one level higher, or null. The
    // row's own attribute number is not compared: every desk level leads on to registration speed.
    const DRReception* GetNextUpgradeInfo(const framework::DataTable<DRReception>& table) const;
    // The same in the game's loaded Reception table.
    std::shared_ptr<const IUpgradeInfo> GetNextUpgradeInfo() const override;

    // The first row in table order of that desk number, attribute and level, or null.
    static const DRReception* Get(const framework::DataTable<DRReception>& table, int index, int attribute,
                                  int level);

private:
    int m_Id = 0;
    int m_Level = 0;
    int m_Attribute = 0;
    float m_Para = 0.0f;
    double m_Cost = 0.0;
    int m_Index = 0;
};

} // namespace Pavondel2
