#pragma once

#include "framework/core/Log.h"
#include "framework/datatable/DataTable.h"
#include "framework/datatable/DataTableComponent.h"
#include "game/frame/GameEntry.h"

#include <string_view>

namespace Pavondel2
{

// The loaded table of T from the game's data-table service, for row operations that are called
// without a table. Null, with an error logged, when the table is not there.
template <class T> const framework::DataTable<T>* LoadedTable(std::string_view tableName)
{
    const framework::DataTable<T>* table = GameEntry::DataTable->GetDataTable<T>();
    if (table == nullptr)
    {
        framework::Log::Error("Data table '{0}' is not loaded.", tableName);
    }
    return table;
}

// The same without a message, for rules that treat missing tables as "nothing there".
template <class T> const framework::DataTable<T>* LoadedTable()
{
    return GameEntry::DataTable->GetDataTable<T>();
}

} // namespace Pavondel2
