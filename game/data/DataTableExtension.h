#pragma once

#include "engine/core/Vector.h"

#include <any>
#include <string_view>

namespace framework
{
class DataTableComponent;
}

namespace Pavondel2
{

// The game's side of the data-table service: the cell conventions, the loading of a table by name
// and the registry of the game's row types.
class DataTableExtension
{
public:
    DataTableExtension() = delete;

    // Row types are registered as this prefix followed by the table name ("Pavondel2.DRArena").
    static constexpr std::string_view DataRowClassPrefixName = "Pavondel2.DR";
    // Cells are separated by the tab only.
    static constexpr std::string_view DataSplitSeparators = "\t";
    // Cells lose their leading and trailing double quotes; blanks are kept.
    static constexpr std::string_view DataTrimSeparators = "\"";

    // Starts the asynchronous load of one table. dataTableName is the table name, optionally followed
    // by "_" and the name of the table instance ("Map" or "Map_Extra"); the row type is the registered
    // "Pavondel2.DR" + table name. A bad name or an unknown row type is logged and starts nothing.
    // The service later fires its load success or failure event with userData.
    static void LoadDataTable(framework::DataTableComponent& dataTableComponent,
                              std::string_view dataTableName, std::string_view dataTableAssetName,
                              std::any userData);

    // "x,y" gives (x, y, 0), "x,y,z" gives (x, y, z); with four or more elements z stays 0. Fewer than
    // two elements, or an element that is not a float, throws.
    static engine::Vector3 ParseVector3(std::string_view value);

    // Registers every row type of the game under its class name; registering again is harmless.
    static void RegisterDataRowTypes();
};

} // namespace Pavondel2
