/*
 * Cuts one line of table text into trimmed cells and turns a cell into a typed value when a column
 * is asked for. The constructor does the cutting, and the typed getters then go through Cell for
 * the bounds check. Getters that parse also go through Read, so a bad value is reported with its
 * column number. Cells are converted only on request, so malformed text in a column nobody reads
 * raises no error here. The static list parsers work on plain text and know nothing of columns,
 * which Read adds when a getter calls them.
 */
#include "game/data/DataRowCells.h"

#include "engine/text/Parse.h"
#include "game/data/DataTableExtension.h"

#include <exception>

namespace Pavondel2
{

namespace
{

std::string_view Trim(std::string_view cell)
{
    // A cell of nothing but trim characters must return here, because npos as a start position
    // would make substr throw.
    const auto first = cell.find_first_not_of(DataTableExtension::DataTrimSeparators);
    if (first == std::string_view::npos)
    {
        return {};
    }
    const auto last = cell.find_last_not_of(DataTableExtension::DataTrimSeparators);
    return cell.substr(first, last - first + 1);
}

template <class T, class Parse> std::vector<T> ParseNumberList(std::string_view text, Parse parse)
{
    // Split turns an empty text into one empty element, so without this check the error would
    // depend on how the element parser treats an empty string.
    if (text.empty())
    {
        throw DataRowException("an empty text is not a list.");
    }
    std::vector<T> values;
    for (std::string_view element : DataRowCells::Split(text, ','))
    {
        values.push_back(parse(element));
    }
    return values;
}

} // namespace

// Each separator ends a cell, so two in a row give an empty cell between them and later columns
// keep their numbers. Even an empty line yields one cell.
DataRowCells::DataRowCells(std::string_view dataRowString)
{
    std::size_t start = 0;
    while (true)
    {
        const auto end = dataRowString.find_first_of(DataTableExtension::DataSplitSeparators, start);
        m_Cells.push_back(
            Trim(dataRowString.substr(start, end == std::string_view::npos ? end : end - start)));
        if (end == std::string_view::npos)
        {
            break;
        }
        // After a trailing separator, start equals the length. The next search then finds nothing
        // and adds a last, empty cell.
        start = end + 1;
    }
}

std::string_view DataRowCells::Cell(int column) const
{
    // The negative test has to come before the cast to size_t, which would turn -1 into a huge
    // index.
    if (column < 0 || column >= Count())
    {
        throw DataRowException("Column " + std::to_string(column) +
                               " is missing: the line has only columns 0 to " + std::to_string(Count() - 1) +
                               ".");
    }
    return m_Cells[static_cast<std::size_t>(column)];
}

// Runs one cell through its parser and puts the column number in front of whatever went wrong.
template <class Parse> auto DataRowCells::Read(int column, Parse parse) const
{
    // Fetched outside the try block, since the error for a missing column already carries its
    // number and would otherwise get it twice.
    const std::string_view cell = Cell(column);
    try
    {
        return parse(cell);
    }
    catch (const std::exception& e)
    {
        throw DataRowException("Column " + std::to_string(column) + ": " + e.what());
    }
}

std::int32_t DataRowCells::Int(int column) const
{
    return Read(column, [](std::string_view cell) { return engine::ParseInt32(cell); });
}

float DataRowCells::Float(int column) const
{
    return Read(column, [](std::string_view cell) { return engine::ParseSingle(cell); });
}

double DataRowCells::Double(int column) const
{
    return Read(column, [](std::string_view cell) { return engine::ParseDouble(cell); });
}

bool DataRowCells::Bool(int column) const
{
    return Read(column, [](std::string_view cell) { return engine::ParseBool(cell); });
}

std::string DataRowCells::String(int column) const
{
    return std::string(Cell(column));
}

double DataRowCells::OptionalDouble(int column) const
{
    // An empty cell counts as 0, whereas Double hands it to the parser.
    return Read(column, [](std::string_view cell) { return cell.empty() ? 0.0 : engine::ParseDouble(cell); });
}

std::vector<std::int32_t> DataRowCells::IntList(int column) const
{
    return Read(column, ParseIntList);
}

std::vector<float> DataRowCells::FloatList(int column) const
{
    return Read(column, ParseFloatList);
}

std::vector<double> DataRowCells::DoubleList(int column) const
{
    return Read(column, ParseDoubleList);
}

// An empty cell gives a list holding one empty string; use OptionalStringList to tell an absent
// list apart.
std::vector<std::string> DataRowCells::StringList(int column) const
{
    return ParseStringList(Cell(column));
}

std::optional<std::vector<std::string>> DataRowCells::OptionalStringList(int column) const
{
    const std::string_view cell = Cell(column);
    if (cell.empty())
    {
        return std::nullopt;
    }
    return ParseStringList(cell);
}

engine::Vector3 DataRowCells::Vector(int column) const
{
    return Read(column, DataTableExtension::ParseVector3);
}

engine::Vector3 DataRowCells::PlaneScale(int column) const
{
    return Read(column, ParsePlaneScale);
}

// Keeps empty parts and never returns an empty vector: "1,,2" gives "1", "" and "2". The parts are
// views into text, so they must not outlive its characters.
std::vector<std::string_view> DataRowCells::Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true)
    {
        const auto end = text.find(separator, start);
        if (end == std::string_view::npos)
        {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::vector<std::int32_t> DataRowCells::ParseIntList(std::string_view text)
{
    return ParseNumberList<std::int32_t>(text, [](std::string_view e) { return engine::ParseInt32(e); });
}

std::vector<float> DataRowCells::ParseFloatList(std::string_view text)
{
    return ParseNumberList<float>(text, [](std::string_view e) { return engine::ParseSingle(e); });
}

std::vector<double> DataRowCells::ParseDoubleList(std::string_view text)
{
    return ParseNumberList<double>(text, [](std::string_view e) { return engine::ParseDouble(e); });
}

std::vector<std::string> DataRowCells::ParseStringList(std::string_view text)
{
    std::vector<std::string> values;
    for (std::string_view element : Split(text, ','))
    {
        values.emplace_back(element);
    }
    return values;
}

// The third component is fixed at 1 and elements after the second are ignored: "2,3,9" gives (2,
// 3, 1).
engine::Vector3 DataRowCells::ParsePlaneScale(std::string_view text)
{
    const auto parts = Split(text, ',');
    if (parts.size() < 2)
    {
        throw DataRowException(engine::QuoteText(text) +
                               " is not a valid plane scale: it needs two elements.");
    }
    return {engine::ParseSingle(parts[0]), engine::ParseSingle(parts[1]), 1.0f};
}

} // namespace Pavondel2
