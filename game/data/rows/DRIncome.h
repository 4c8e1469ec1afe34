#pragma once

#include "framework/datatable/DataRowBase.h"
#include "framework/datatable/DataTable.h"
#include "game/data/Enums.h"

#include <any>
#include <string_view>

namespace Pavondel2
{

// One step of the teaching income of an arena kind: it applies from level Lv up to the level before
// the kind's next step.
class DRIncome final : public framework::DataRowBase
{
public:
    int Id() const override { return m_Id; }
    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

    ArenaType Type() const { return m_Type; }
    int Lv() const { return m_Lv; }
    // Multiplies Extra.
    int Multiple() const { return m_Multiple; }
    // Income of one teaching run at level Lv.
    float Base() const { return m_Base; }
    // Income added per level above Lv (times Multiple).
    float Extra() const { return m_Extra; }

    // Income of one teaching run at a level this step applies to, in a club with that income
    // multiple: (Base + Extra x (level - Lv) x Multiple) x incomeMutiple, in single precision.
    float Income(int level, int incomeMutiple) const;

    // The step that applies to an arena of that kind at that level: the last row in table order of
    // the kind whose Lv is not above the level; null when there is none.
    static const DRIncome* GetStep(const framework::DataTable<DRIncome>& table, ArenaType type, int level);
    // The highest teaching-income level of every kind: the Lv of the row with the largest Id (0 for
    // an empty table).
    static int MaxLevel(const framework::DataTable<DRIncome>& table);

private:
    int m_Id = 0;
    ArenaType m_Type = ArenaType::None;
    int m_Lv = 0;
    int m_Multiple = 0;
    float m_Base = 0.0f;
    float m_Extra = 0.0f;
};

} // namespace Pavondel2
