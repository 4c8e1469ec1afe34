#pragma once

#include "framework/datatable/DataRowBase.h"

#include <any>
#include <string_view>

namespace Pavondel2
{

// One level of the treasure chest; the saved TreasureId is a row id.
class DRTreasure final : public framework::DataRowBase
{
public:
    int Id() const override { return m_Id; }
    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

    int Lv() const { return m_Lv; }
    // Jade coins to reach this level.
    int Cost() const { return m_Cost; }
    // The level's bonus fraction.
    float Para() const { return m_Para; }

    // The chest's level row: the saved level's, the first row for a level never saved (or one the
    // table lacks); null until the table is read.
    static const DRTreasure* Current();
    // The chest's level as the upgrade form shows it; the saved id, counted from 1, while the table is
    // not read yet (the shipped ids are the levels).
    static int CurrentLevel();

private:
    int m_Id = 0;
    int m_Lv = 0;
    int m_Cost = 0;
    float m_Para = 0.0f;
};

} // namespace Pavondel2
