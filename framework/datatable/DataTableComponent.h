#pragma once

#include "framework/core/FrameworkComponent.h"
#include "framework/datatable/DataRowTypeRegistry.h"
#include "framework/datatable/DataTable.h"
#include "framework/datatable/LoadDataTableEventArgs.h"

#include <any>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

namespace framework
{

// Data tables, one per row type and name (the empty name is the unnamed table of a row type).
//
// Table text: lines separated by LF, CR or CRLF, after a byte-order mark if there is one. Empty
// lines and lines whose first character is "#" carry no row; every other line is handed to the row
// type's ParseDataRow. A line that fails to parse (false or an exception) or repeats an Id stops the
// table there: a warning names the table, the line number and the reason, and the load fails. Rows
// before that line stay. Every row remembers its line, so later checks of the rows can point at it.
class DataTableComponent : public FrameworkComponent
{
public:
    DataTableComponent() = default;
    ~DataTableComponent() override;

    void Shutdown() override;

    // Throws GameFrameworkException when a table of that row type and name already exists.
    DataTableBase* CreateDataTable(const DataRowTypeEntry& rowType, const std::string& name);

    template <class T> DataTable<T>* CreateDataTable(const std::string& name = {})
    {
        return static_cast<DataTable<T>*>(AddTable(typeid(T), name, std::make_unique<DataTable<T>>(name)));
    }

    template <class T> DataTable<T>* GetDataTable() const { return GetDataTable<T>(std::string()); }

    template <class T> DataTable<T>* GetDataTable(const std::string& name) const
    {
        return static_cast<DataTable<T>*>(Find(typeid(T), name));
    }

    // The table of a registered row type, for code that knows its tables by name only; null when none.
    const DataTableBase* GetDataTable(const DataRowTypeEntry& rowType, const std::string& name = {}) const
    {
        return Find(rowType.RowType, name);
    }

    template <class T> bool HasDataTable(const std::string& name = {}) const
    {
        return Find(typeid(T), name) != nullptr;
    }

    template <class T> bool DestroyDataTable(const std::string& name = {})
    {
        return DestroyDataTable(Find(typeid(T), name));
    }

    bool DestroyDataTable(DataTableBase* dataTable);

    int Count() const { return static_cast<int>(m_Tables.size()); }

    // Loads the text asset through the resource service and parses it when it has arrived (a later
    // frame), then fires LoadDataTableSuccessEventArgs or LoadDataTableFailureEventArgs.
    void ReadData(DataTableBase* dataTable, const std::string& dataTableAssetName, int priority,
                  std::any userData = {});

    // Parses a whole table text at once. On failure returns false, logs the warning and writes the
    // reason into error (when given).
    bool ParseData(DataTableBase* dataTable, std::string_view text, const std::any& userData = {},
                   std::string* error = nullptr);

private:
    using Key = std::pair<std::type_index, std::string>;

    DataTableBase* AddTable(std::type_index rowType, const std::string& name,
                            std::unique_ptr<DataTableBase> table);
    DataTableBase* Find(std::type_index rowType, const std::string& name) const;
    bool Parse(DataTableBase* dataTable, std::string_view text, const std::any& userData,
               std::string_view source, std::string* error);

    std::map<Key, std::unique_ptr<DataTableBase>> m_Tables;
};

} // namespace framework
