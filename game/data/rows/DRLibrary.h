#pragma once

#include "framework/datatable/DataRowBase.h"
#include "framework/datatable/DataTable.h"
#include "game/data/Enums.h"

#include <any>
#include <string>
#include <string_view>

namespace Pavondel2
{

// One study level of the library for an arena kind; level 0 is the kind not yet studied.
class DRLibrary final : public framework::DataRowBase
{
public:
    int Id() const override { return m_Id; }
    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

    int Lv() const { return m_Lv; }
    ArenaType Type() const { return m_Type; }
    // Jade coins to reach this level.
    double Cost() const { return m_Cost; }
    // Share (0 to 1) cut from the arena's teaching time at this level.
    float Time() const { return m_Time; }
    const std::string& Des() const { return m_Des; }
    const std::string& Icon() const { return m_Icon; }

    // The first row in table order of that kind and study level, or null.
    static const DRLibrary* Get(const framework::DataTable<DRLibrary>& table, ArenaType type, int lv);
    // The highest Lv of that kind among its rows above level 0; 0 when it has none.
    static int GetMaxLevel(const framework::DataTable<DRLibrary>& table, ArenaType type);
    // The type's highest study level, or none.
    static const DRLibrary* GetLast(const framework::DataTable<DRLibrary>& table, ArenaType type);
    // The row of a saved study level. A level the table has no row for (a damaged save, or a table
    // that lost rows) counts as the kind's highest row, with a warning once per kind and level; null
    // only when the kind has no rows at all.
    static const DRLibrary* GetStudied(const framework::DataTable<DRLibrary>& table, ArenaType type, int lv);

private:
    int m_Id = 0;
    int m_Lv = 0;
    ArenaType m_Type = ArenaType::None;
    double m_Cost = 0.0;
    float m_Time = 0.0f;
    std::string m_Des;
    std::string m_Icon;
};

} // namespace Pavondel2
