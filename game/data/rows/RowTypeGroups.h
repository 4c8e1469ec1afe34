#pragma once

#include "framework/datatable/DataRowTypeRegistry.h"
#include "game/data/DataTableExtension.h"

#include <string>
#include <string_view>

namespace Pavondel2
{

// Registers a row type under "Pavondel2.DR" + its table name.
template <class T> void RegisterRowType(std::string_view tableName)
{
    std::string className(DataTableExtension::DataRowClassPrefixName);
    className.append(tableName);
    framework::DataRowTypeRegistry::Register<T>(std::move(className));
}

// The row types by group of tables; each group registers its own rows.
void RegisterAssetRowTypes();  // Entity, Music, Scene, Sound, UIForm, Param
void RegisterClubRowTypes();   // Map, Build, Arena, Reception, Recuit, UpgradeUI, Income, Attribute, ...
void RegisterPeopleRowTypes(); // Role, Tutor, Book, Sculpture, SculptureUpgrade, Task, Story, ...
void RegisterBattleAdventureRowTypes(); // Battle, BattleChap, Logic, Robber..., Chapter, AdventureMap...

} // namespace Pavondel2
