#pragma once

#include "engine/core/Vector.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Pavondel2
{

// A cell that does not hold what its column needs, or a column the line does not have. Thrown out of
// ParseDataRow, it fails the table at that line.
class DataRowException : public std::runtime_error
{
public:
    explicit DataRowException(const std::string& message) : std::runtime_error(message) {}
};

// One data line cut into its cells: split on the tab only, each cell stripped of surrounding double
// quotes (blanks stay). Column 0 is never read, column 1 is the row's Id. Every reader throws
// DataRowException naming the column when the column is missing or its text does not parse.
//
// The cells are views into the line, so the line must outlive this object; rows copy what they keep.
class DataRowCells
{
public:
    explicit DataRowCells(std::string_view dataRowString);

    int Count() const { return static_cast<int>(m_Cells.size()); }
    // The trimmed text of the column.
    std::string_view Cell(int column) const;

    std::int32_t Int(int column) const;
    float Float(int column) const;
    double Double(int column) const;
    // "True" or "False" in any letter case.
    bool Bool(int column) const;
    // An int taken as a member of E; the number is not checked against E's members.
    template <class E> E Enum(int column) const { return static_cast<E>(Int(column)); }
    std::string String(int column) const;
    // An empty cell reads as 0.
    double OptionalDouble(int column) const;
    // Lists are ","-separated and need at least one element: an empty cell fails.
    std::vector<std::int32_t> IntList(int column) const;
    std::vector<float> FloatList(int column) const;
    std::vector<double> DoubleList(int column) const;
    // An empty cell gives one empty element.
    std::vector<std::string> StringList(int column) const;
    // An empty cell gives no list at all.
    std::optional<std::vector<std::string>> OptionalStringList(int column) const;
    // "x,y" or "x,y,z" (see DataTableExtension::ParseVector3).
    engine::Vector3 Vector(int column) const;
    // "x,y" as (x, y, 1); further elements are ignored.
    engine::Vector3 PlaneScale(int column) const;

    // The grammars above on a bare text, for values that are parsed later than the row (parameters).
    static std::vector<std::string_view> Split(std::string_view text, char separator);
    static std::vector<std::int32_t> ParseIntList(std::string_view text);
    static std::vector<float> ParseFloatList(std::string_view text);
    static std::vector<double> ParseDoubleList(std::string_view text);
    static std::vector<std::string> ParseStringList(std::string_view text);
    static engine::Vector3 ParsePlaneScale(std::string_view text);

private:
    template <class Parse> auto Read(int column, Parse parse) const;

    std::vector<std::string_view> m_Cells;
};

} // namespace Pavondel2
