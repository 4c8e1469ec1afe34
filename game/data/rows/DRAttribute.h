#pragma once

#include "framework/datatable/DataRowBase.h"
#include "framework/datatable/DataTable.h"

#include <any>
#include <cstdint>
#include <string_view>

namespace Pavondel2
{

// One capacity step of the inner pool.
class DRAttribute final : public framework::DataRowBase
{
public:
    // Which capacity the step raises: the pool of plain trainees, or that of an advanced kind.
    enum class AttributeType : std::int32_t
    {
        Normal = 0,
        Inner = 1,
    };

    int Id() const override { return m_Id; }
    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

    // The capacity this step raises the pool to.
    int Lv() const { return m_Lv; }
    // Coins the step costs.
    double Cost() const { return m_Cost; }
    AttributeType Type() const { return m_Type; }

    // The step after a capacity: the first row in table order of that type with Lv = capacity + 1,
    // or null when the capacity cannot be raised further.
    static const DRAttribute* GetNextStep(const framework::DataTable<DRAttribute>& table, AttributeType type,
                                          int capacity);

private:
    int m_Id = 0;
    int m_Lv = 0;
    double m_Cost = 0.0;
    AttributeType m_Type = AttributeType::Normal;
};

} // namespace Pavondel2
