// Parsing the shipped data tables, one benchmark per table file plus all of them together: the cost
// of the table part of the preload. Files are read once up front, so only the parse is timed.
#include "engine/core/Log.h"
#include "framework/datatable/DataRowTypeRegistry.h"
#include "framework/datatable/DataTableComponent.h"
#include "game/data/DataTableExtension.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// One table kept in memory for the whole run. RowType is a borrowed pointer; ReadShippedTables
// keeps no entry where it is null, so Parse follows it unchecked.
struct TableText
{
    std::string Name;
    std::string Text;
    const framework::DataRowTypeEntry* RowType = nullptr;
};

std::vector<TableText> ReadShippedTables()
{
    // The lookups in the loop depend on the row types registered here.
    Pavondel2::DataTableExtension::RegisterDataRowTypes();
    std::vector<TableText> tables;
    const std::filesystem::path folder =
        std::filesystem::path(PAVONDEL_SOURCE_DIR) / "Assets/Game/DataTables";
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception, and only the combined benchmark is registered.
    std::error_code ec;
    for (const auto& file : std::filesystem::directory_iterator(folder, ec))
    {
        if (file.path().extension() != ".txt")
        {
            continue;
        }
        TableText table;
        table.Name = file.path().stem().string();
        table.RowType = framework::DataRowTypeRegistry::Find(
            std::string(Pavondel2::DataTableExtension::DataRowClassPrefixName) + table.Name);
        if (table.RowType == nullptr)
        {
            continue; // a table the game does not read yet
        }
        // Binary mode leaves line endings as they are, so the bytes reported as processed match
        // the file.
        std::ifstream in(file.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        table.Text = text.str();
        tables.push_back(std::move(table));
    }
    // Directory order is unspecified; sorting by name lists the benchmarks in the same order in
    // every run.
    std::sort(tables.begin(), tables.end(),
              [](const TableText& a, const TableText& b) { return a.Name < b.Name; });
    return tables;
}

// Reads the files on the first call, made by the registration below, and leaves the list unchanged
// afterwards, so pointers to its elements stay valid.
const std::vector<TableText>& ShippedTables()
{
    static const std::vector<TableText> tables = ReadShippedTables();
    return tables;
}

// Fills a fresh table each time, so no rows from an earlier pass remain; creating and destroying
// the table are therefore part of the timing.
bool Parse(framework::DataTableComponent& service, const TableText& table)
{
    auto dataTable = table.RowType->CreateTable({});
    const bool parsed = service.ParseData(dataTable.get(), table.Text);
    benchmark::DoNotOptimize(dataTable->Count());
    return parsed;
}

void ParseOneTable(benchmark::State& state, const TableText* table)
{
    framework::DataTableComponent service;
    for (auto _ : state)
    {
        if (!Parse(service, *table))
        {
            state.SkipWithError(("table " + table->Name + " does not parse").c_str());
            break;
        }
    }
    // Each pass parses the same text, so 10 passes over 2,000 bytes report 20,000.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(table->Text.size()));
}

void ParseAllTables(benchmark::State& state)
{
    framework::DataTableComponent service;
    int64_t bytes = 0;
    for (auto _ : state)
    {
        for (const TableText& table : ShippedTables())
        {
            if (!Parse(service, table))
            {
                state.SkipWithError(("table " + table.Name + " does not parse").c_str());
                return;
            }
            bytes += static_cast<int64_t>(table.Text.size());
        }
    }
    state.SetBytesProcessed(bytes);
    state.counters["tables"] = static_cast<double>(ShippedTables().size());
}

// Registers the benchmarks when the program starts, one per table found.
const bool s_Registered = []
{
    // A table that fails would log a warning per iteration.
    engine::Log::SetMinLevel(engine::LogLevel::Error);
    for (const TableText& table : ShippedTables())
    {
        // The benchmark runs later and keeps this address, so it must point into the static list,
        // not into a copy.
        benchmark::RegisterBenchmark(("ParseTable/" + table.Name).c_str(), ParseOneTable, &table);
    }
    benchmark::RegisterBenchmark("ParseAllTables", ParseAllTables);
    return true;
}();

} // namespace
