#pragma once

#include "framework/datatable/DataRowBase.h"

#include <any>
#include <string_view>

namespace Pavondel2
{

// One level of the treasure chest. The game ships no Treasure table; the row type stays so that the
// chest's saved level keeps its meaning.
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

private:
    int m_Id = 0;
    int m_Lv = 0;
    int m_Cost = 0;
    float m_Para = 0.0f;
};

} // namespace Pavondel2
