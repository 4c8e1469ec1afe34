#pragma once

#include "framework/datatable/DataTable.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace framework
{

// A registered row type: its class name and a way to make an empty table of it.
struct DataRowTypeEntry
{
    std::string ClassName;
    std::type_index RowType = typeid(void);
    std::function<std::unique_ptr<DataTableBase>(const std::string& name)> CreateTable;
};

// Row types by class name, so a table can be created from a name read at run time.
class DataRowTypeRegistry
{
public:
    // Registering the same type again under its name is harmless; another type under a taken name
    // or an empty name throws GameFrameworkException.
    template <class T> static void Register(std::string className)
    {
        DataRowTypeEntry entry;
        entry.ClassName = std::move(className);
        entry.RowType = typeid(T);
        entry.CreateTable = [](const std::string& name) -> std::unique_ptr<DataTableBase>
        { return std::make_unique<DataTable<T>>(name); };
        RegisterEntry(std::move(entry));
    }

    // The entry of that class name, or null.
    static const DataRowTypeEntry* Find(const std::string& className);
    static int Count();

private:
    static void RegisterEntry(DataRowTypeEntry entry);
};

} // namespace framework
