#pragma once

#include <any>
#include <string>
#include <string_view>
#include <typeindex>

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

    // Parses one line into a new row. On failure nothing is added and error (when given) says why.
    virtual bool AddDataRow(std::string_view dataRowString, const std::any& userData, std::string* error) = 0;

private:
    std::type_index m_RowType;
    std::string m_Name;
};

} // namespace framework
