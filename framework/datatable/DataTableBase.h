#pragma once

#include <any>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace framework
{

// The type-erased side of a data table, as the data-table service and its reader see it.
class DataTableBase
{
public:
    DataTableBase(std::type_index rowType, std::string name) : m_RowType(rowType), m_Name(std::move(name)) {}
    DataTableBase(const DataTableBase&) = delete;
    DataTableBase& operator=(const DataTableBase&) = delete;
    virtual ~DataTableBase();

    // Empty for an unnamed table.
    const std::string& Name() const { return m_Name; }
    std::type_index RowType() const { return m_RowType; }
    virtual int Count() const = 0;

    // What the rows were read from: the asset name, or the row type's name for a text parsed directly.
    // Empty before a text was read.
    const std::string& Source() const { return m_Source; }
    // The line of that text (counted from 1) that holds the row with that Id; 0 for no such row.
    int LineOf(int id) const
    {
        const auto it = m_Lines.find(id);
        return it == m_Lines.end() ? 0 : it->second;
    }

    // Parses one line, the lineNumber-th of its text, into a new row. On failure nothing is added and
    // error (when given) says why.
    virtual bool AddDataRow(std::string_view dataRowString, int lineNumber, const std::any& userData,
                            std::string* error) = 0;

protected:
    void NoteLine(int id, int lineNumber) { m_Lines[id] = lineNumber; }

private:
    friend class DataTableComponent;

    std::type_index m_RowType;
    std::string m_Name;
    std::string m_Source;
    std::unordered_map<int, int> m_Lines;
};

} // namespace framework
