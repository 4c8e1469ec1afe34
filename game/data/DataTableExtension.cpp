/*
 * Turns a table name into a registered row type, creates the table for it and starts reading its
 * asset, and also parses comma-separated vectors for table cells. LoadDataTable registers the row
 * types first, looks up the class name built from the first part of the table name, then hands the
 * new table to the table component. GameFrameworkException from the create or read step is logged
 * and not passed on, whereas ParseVector3 throws DataRowException to its caller.
 */
#include "game/data/DataTableExtension.h"

#include "engine/text/Parse.h"
#include "framework/core/GameFrameworkException.h"
#include "framework/core/Log.h"
#include "framework/datatable/DataRowTypeRegistry.h"
#include "framework/datatable/DataTableComponent.h"
#include "game/data/DataRowCells.h"
#include "game/data/rows/DREntity.h"
#include "game/data/rows/DRMusic.h"
#include "game/data/rows/DRParam.h"
#include "game/data/rows/DRScene.h"
#include "game/data/rows/DRSound.h"
#include "game/data/rows/DRUIForm.h"
#include "game/data/rows/RowTypeGroups.h"
#include "game/frame/Constant.h"

#include <string>

namespace Pavondel2
{

void DataTableExtension::RegisterDataRowTypes()
{
    RegisterAssetRowTypes();
    RegisterClubRowTypes();
    RegisterPeopleRowTypes();
    RegisterBattleAdventureRowTypes();
}

void RegisterAssetRowTypes()
{
    // The string must equal the first part of the name given to LoadDataTable, since that part is
    // what the lookup is built from.
    RegisterRowType<DREntity>("Entity");
    RegisterRowType<DRMusic>("Music");
    RegisterRowType<DRScene>("Scene");
    RegisterRowType<DRSound>("Sound");
    RegisterRowType<DRUIForm>("UIForm");
    RegisterRowType<DRParam>("Param");
}

void DataTableExtension::LoadDataTable(framework::DataTableComponent& dataTableComponent,
                                       std::string_view dataTableName, std::string_view dataTableAssetName,
                                       std::any userData)
{
    if (dataTableName.empty())
    {
        framework::Log::Warning("Data table name is invalid.");
        return;
    }

    // "Map" gives one part and "Map_Extra" two; "Map_Extra_2" gives three and is refused, so
    // neither part can contain an underscore.
    const auto splitedNames = DataRowCells::Split(dataTableName, '_');
    if (splitedNames.size() > 2)
    {
        framework::Log::Warning("Data table name is invalid.");
        return;
    }

    // Whoever loads a table gets the game's row types, whether or not start-up registered them yet.
    RegisterDataRowTypes();

    // Only the first part chooses the row type: "Map" and "Map_Extra" both look up
    // "Pavondel2.DRMap".
    std::string dataRowClassName(DataRowClassPrefixName);
    dataRowClassName.append(splitedNames[0]);
    const framework::DataRowTypeEntry* dataRowType = framework::DataRowTypeRegistry::Find(dataRowClassName);
    if (dataRowType == nullptr)
    {
        framework::Log::Warning("Can not get data row type with class name '{0}'.", dataRowClassName);
        return;
    }

    const std::string name = splitedNames.size() > 1 ? std::string(splitedNames[1]) : std::string();
    // Stays null if CreateDataTable throws, which tells the handler that there is no table to
    // destroy.
    framework::DataTableBase* dataTable = nullptr;
    try
    {
        dataTable = dataTableComponent.CreateDataTable(*dataRowType, name);
        dataTableComponent.ReadData(dataTable, std::string(dataTableAssetName),
                                    Constant::AssetPriority::DataTableAsset, std::move(userData));
    }
    catch (const framework::GameFrameworkException& e)
    {
        // A table asked for twice, or a load the service refused: no load starts. A table made for
        // a refused load would never fill, so it goes again.
        if (dataTable != nullptr)
        {
            dataTableComponent.DestroyDataTable(dataTable);
        }
        framework::Log::Warning("Can not load data table '{0}': {1}", std::string(dataTableName), e.what());
    }
}

engine::Vector3 DataTableExtension::ParseVector3(std::string_view value)
{
    const auto splitedValue = DataRowCells::Split(value, ',');
    if (splitedValue.size() < 2)
    {
        throw DataRowException(engine::QuoteText(value) +
                               " is not a valid vector: it needs at least two elements.");
    }
    const float x = engine::ParseSingle(splitedValue[0]);
    const float y = engine::ParseSingle(splitedValue[1]);
    // With four or more elements the third is not parsed at all, so "1,2,x,4" gives (1, 2, 0)
    // instead of throwing.
    const float z = splitedValue.size() == 3 ? engine::ParseSingle(splitedValue[2]) : 0.0f;
    return {x, y, z};
}

} // namespace Pavondel2
