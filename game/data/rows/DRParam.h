#pragma once

#include "framework/datatable/DataRowBase.h"
#include "framework/datatable/DataTable.h"

#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Pavondel2
{

// One named tuning value. The value stays text: each reader knows the grammar of the parameter it
// asks for and parses it with one of the readers below, which throw DataRowException naming the
// parameter when the text does not match.
//
// Parsing the row "Write_AD" also sets the writing boost (factor and seconds) for the whole run.
class DRParam final : public framework::DataRowBase
{
public:
    int Id() const override { return m_Id; }
    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

    const std::string& Name() const { return m_Name; }
    const std::string& Value() const { return m_Value; }

    // The first row in table order whose name matches exactly, or null.
    static const DRParam* Find(const framework::DataTable<DRParam>& table, std::string_view name);
    // As Find, but a missing parameter throws DataRowException naming it.
    static const DRParam& Get(const framework::DataTable<DRParam>& table, std::string_view name);

    std::int32_t IntValue() const;
    float FloatValue() const;
    double DoubleValue() const;
    // ","-separated, at least one element.
    std::vector<std::int32_t> IntList() const;
    std::vector<float> FloatList() const;
    std::vector<double> DoubleList() const;
    // Exactly two ","-separated elements.
    std::pair<std::int32_t, std::int32_t> IntPair() const;
    std::pair<float, float> FloatPair() const;

    // Speed factor of writing while the rewarded writing boost runs; 0 until "Write_AD" is parsed.
    static int WriteSpeedUpFac() { return s_WriteSpeedUpFac; }
    // Seconds the writing boost lasts; 0 until "Write_AD" is parsed.
    static int WriteSpeedUpDuration() { return s_WriteSpeedUpDuration; }
    // Back to the state of a run that has read no Param table (for tests that read several).
    static void ResetWriteSpeedUp();

private:
    template <class Parse> auto ReadValue(const char* grammar, Parse parse) const;

    int m_Id = 0;
    std::string m_Name;
    std::string m_Value;

    static inline int s_WriteSpeedUpFac = 0;
    static inline int s_WriteSpeedUpDuration = 0;
};

} // namespace Pavondel2
