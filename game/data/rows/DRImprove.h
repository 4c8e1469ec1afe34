#pragma once

#include "framework/datatable/DataRowBase.h"
#include "framework/datatable/DataTable.h"

#include <any>
#include <cstdint>
#include <string_view>

namespace Pavondel2
{

// One improvement milestone: a teaching-income level at which every arena earns a decoration.
class DRImprove final : public framework::DataRowBase
{
public:
    enum class ImproveCategory : std::int32_t
    {
        Income = 1,
        Decorate = 2,
    };

    int Id() const override { return m_Id; }
    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

    ImproveCategory Category() const { return m_Category; }
    int Lv() const { return m_Lv; }

    // The milestone after a level: the first row in table order whose Lv is above it, or null past
    // the last one.
    static const DRImprove* GetNextMilestone(const framework::DataTable<DRImprove>& table, int level);

private:
    int m_Id = 0;
    ImproveCategory m_Category = ImproveCategory::Income;
    int m_Lv = 0;
};

} // namespace Pavondel2
