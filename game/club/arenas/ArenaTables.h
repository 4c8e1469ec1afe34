#pragma once

#include "framework/core/Log.h"
#include "framework/datatable/DataTable.h"
#include "framework/datatable/DataTableComponent.h"
#include "game/data/DataRowCells.h"
#include "game/data/rows/DRParam.h"
#include "game/data/rows/LoadedTable.h"
#include "game/frame/GameEntry.h"

#include <string_view>

namespace Pavondel2::ArenaTables
{

// The loaded table of a row type, or null before the tables are loaded.
template <class T> const framework::DataTable<T>* Get()
{
    return LoadedTable<T>();
}

// A tuning value read with one of DRParam's readers. A missing or malformed parameter is a data
// error: it is logged and the fallback is used, so a broken table cannot stop the club.
template <class Read, class Value> Value ReadParam(std::string_view name, Read read, Value fallback)
{
    const auto* table = Get<DRParam>();
    const DRParam* row = table != nullptr ? DRParam::Find(*table, name) : nullptr;
    if (row == nullptr)
    {
        framework::Log::Error("Parameter '{0}' is missing.", name);
        return fallback;
    }
    try
    {
        return read(*row);
    }
    catch (const DataRowException& e)
    {
        framework::Log::Error("{0}", e.what());
        return fallback;
    }
}

inline int ParamInt(std::string_view name, int fallback)
{
    return ReadParam(
        name, [](const DRParam& p) { return p.IntValue(); }, fallback);
}

inline float ParamFloat(std::string_view name, float fallback)
{
    return ReadParam(
        name, [](const DRParam& p) { return p.FloatValue(); }, fallback);
}

inline std::pair<int, int> ParamIntPair(std::string_view name, std::pair<int, int> fallback)
{
    return ReadParam(
        name, [](const DRParam& p) { return p.IntPair(); }, fallback);
}

inline std::pair<float, float> ParamFloatPair(std::string_view name, std::pair<float, float> fallback)
{
    return ReadParam(
        name, [](const DRParam& p) { return p.FloatPair(); }, fallback);
}

inline std::vector<int> ParamIntList(std::string_view name, std::vector<int> fallback)
{
    return ReadParam(
        name, [](const DRParam& p) { return p.IntList(); }, std::move(fallback));
}

inline std::vector<float> ParamFloatList(std::string_view name, std::vector<float> fallback)
{
    return ReadParam(
        name, [](const DRParam& p) { return p.FloatList(); }, std::move(fallback));
}

} // namespace Pavondel2::ArenaTables
