/*
 * Keeps each parameter's value as raw text and converts it only when a reader asks. ParseDataRow
 * stores id, name and text; the typed readers all go through ReadValue, which runs a parser over
 * the text and rewraps its failure with the parameter's name. Find and Get look a row up by name
 * and differ only in how they treat a miss. The "Write_AD" row is also decoded while the table
 * loads, into two static fields shared by all rows.
 */
#include "game/data/rows/DRParam.h"

#include "engine/text/Parse.h"
#include "game/data/DataRowCells.h"

#include <exception>

namespace Pavondel2
{

namespace
{

constexpr std::string_view WriteAdName = "Write_AD";

// Checks the count before indexing, so "1,2" gives {1, 2} while "1" or "1,2,3" throws. T is named
// by the caller because it can't be deduced from the arguments.
template <class T, class Parse> std::pair<T, T> ParsePair(std::string_view text, Parse parse)
{
    const auto parts = DataRowCells::Split(text, ',');
    if (parts.size() != 2)
    {
        throw DataRowException("it needs exactly two elements.");
    }
    return {parse(parts[0]), parse(parts[1])};
}

} // namespace

// Parses the value and, on failure, says which parameter and which grammar was expected.
template <class Parse> auto DRParam::ReadValue(const char* grammar, Parse parse) const
{
    // The return type is deduced from this body, so the definition has to stay above its first use
    // in ParseDataRow.
    try
    {
        return parse(std::string_view(m_Value));
    }
    catch (const std::exception& e)
    {
        throw DataRowException("Parameter '" + m_Name + "' value " + engine::QuoteText(m_Value) + " is not " +
                               grammar + ": " + e.what());
    }
}

bool DRParam::ParseDataRow(std::string_view dataRowString, const std::any& /*userData*/)
{
    const DataRowCells cells(dataRowString);
    m_Id = cells.Int(1);
    m_Name = cells.String(2);
    m_Value = cells.String(3);

    if (m_Name == WriteAdName)
    {
        // Extra elements are ignored; fewer than two fail the table.
        const auto [factor, minutes] =
            ReadValue("an int pair",
                      [](std::string_view v)
                      {
                          // Looser than IntPair: "2,30,5" passes here but makes IntPair throw.
                          const auto parts = DataRowCells::Split(v, ',');
                          if (parts.size() < 2)
                          {
                              throw DataRowException("it needs two elements.");
                          }
                          return std::pair{engine::ParseInt32(parts[0]), engine::ParseInt32(parts[1])};
                      });
        // Both fields are set only after the whole pair has parsed, so a bad value leaves the
        // earlier boost in place. The text holds minutes: "2,30" gives factor 2 and 30 * 60 = 1800
        // seconds. With several such rows the last one parsed wins.
        s_WriteSpeedUpFac = factor;
        s_WriteSpeedUpDuration = minutes * 60;
    }
    return true;
}

const DRParam* DRParam::Find(const framework::DataTable<DRParam>& table, std::string_view name)
{
    return table.GetDataRow([name](const DRParam& row) { return row.Name() == name; });
}

const DRParam& DRParam::Get(const framework::DataTable<DRParam>& table, std::string_view name)
{
    const DRParam* row = Find(table, name);
    if (row == nullptr)
    {
        throw DataRowException("Can not find parameter '" + std::string(name) + "'.");
    }
    return *row;
}

void DRParam::ResetWriteSpeedUp()
{
    // Parsing a table without a "Write_AD" row doesn't touch these statics, so values from an
    // earlier table stay until they are cleared here.
    s_WriteSpeedUpFac = 0;
    s_WriteSpeedUpDuration = 0;
}

std::int32_t DRParam::IntValue() const
{
    return ReadValue("an int", [](std::string_view v) { return engine::ParseInt32(v); });
}

float DRParam::FloatValue() const
{
    return ReadValue("a float", [](std::string_view v) { return engine::ParseSingle(v); });
}

double DRParam::DoubleValue() const
{
    return ReadValue("a double", [](std::string_view v) { return engine::ParseDouble(v); });
}

std::vector<std::int32_t> DRParam::IntList() const
{
    return ReadValue("an int list", DataRowCells::ParseIntList);
}

std::vector<float> DRParam::FloatList() const
{
    return ReadValue("a float list", DataRowCells::ParseFloatList);
}

std::vector<double> DRParam::DoubleList() const
{
    return ReadValue("a double list", DataRowCells::ParseDoubleList);
}

std::pair<std::int32_t, std::int32_t> DRParam::IntPair() const
{
    return ReadValue(
        "an int pair", [](std::string_view v)
        { return ParsePair<std::int32_t>(v, [](std::string_view e) { return engine::ParseInt32(e); }); });
}

std::pair<float, float> DRParam::FloatPair() const
{
    return ReadValue(
        "a float pair", [](std::string_view v)
        { return ParsePair<float>(v, [](std::string_view e) { return engine::ParseSingle(e); }); });
}

} // namespace Pavondel2
