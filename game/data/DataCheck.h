#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace framework
{
class DataTableComponent;
class ResourceComponent;
} // namespace framework

namespace Pavondel2
{

// One fault of the loaded tables: where it is and what is wrong.
struct DataFault
{
    // The table's name ("Map").
    std::string Table;
    // What its rows were read from (the asset name).
    std::string Source;
    // The line of that text holding the row, counted from 1; 0 for the table as a whole.
    int Line = 0;
    int RowId = 0;
    // The column's name; empty for the table as a whole.
    std::string Column;
    std::string What;

    // "Data table 'Assets/Game/DataTables/Map.txt' line 7, column ArenaIds (row 4): no Build row 999."
    std::string Message() const;
};

using DataFaults = std::vector<DataFault>;

// What lies beyond a single row's grammar: that the tables the game needs have rows, that the rows
// name rows and assets that exist, that the numbers stay inside what they mean, and that upgrade
// lines, quests and story books can be finished. The preload runs all of it once every table has
// loaded and stops the start on any fault; the tests run the same checks on the shipped tables.
class DataCheck
{
public:
    DataCheck() = delete;

    // Tables whose rows each add something the game does without: a line of speech, a decoration, a
    // story book, a club's opening dialogue, a statue and its bonuses. Their readers find none and
    // leave things as they are. Every other table is read by rules that need its rows.
    static constexpr std::array<std::string_view, 6> OptionalTables = {
        "Dialog", "Decorate", "Story", "MainStory", "Sculpture", "SculptureUpgrade"};

    // Every check below, in this order; when a table is missing or empty, only that. tableNames are the
    // tables the game loads.
    static DataFaults CheckAll(const framework::DataTableComponent& tables,
                               const framework::ResourceComponent& assets,
                               std::span<const char* const> tableNames);

    // The start-up failure for the faults: each one's message on a line, the first twenty in full.
    static std::string Report(const DataFaults& faults);

    // Every table of tableNames is loaded and, unless optional, has a row.
    static DataFaults CheckRowsPresent(const framework::DataTableComponent& tables,
                                       std::span<const char* const> tableNames);
    // Prices, incomes and counts not below zero, chances and shares within 0 to 1, rates above zero.
    static DataFaults CheckValueRanges(const framework::DataTableComponent& tables);
    // The entity templates the clubs and arenas are shown from exist.
    static DataFaults CheckAssetNames(const framework::DataTableComponent& tables,
                                      const framework::ResourceComponent& assets);
    // Clubs offer existing arena kinds and open with a chapter of a club before them; kinds named by
    // the growth tables have a Build row.
    static DataFaults CheckClubReferences(const framework::DataTableComponent& tables);
    // Tutors, books, sculptures, battle chapters, dialogues, quests and story books name existing rows.
    static DataFaults CheckPeopleReferences(const framework::DataTableComponent& tables);
    // Battles and robber visits name existing books and clubs.
    static DataFaults CheckBattleAndRobberReferences(const framework::DataTableComponent& tables);
    // Chapters name existing maps, items, books and areas, and ask for adventurers their club holds.
    static DataFaults CheckAdventureReferences(const framework::DataTableComponent& tables);
    // Every quest can be finished in its club.
    static DataFaults CheckQuests(const framework::DataTableComponent& tables);
    // Every story book asks for no more than the tables hold.
    static DataFaults CheckStoryTargets(const framework::DataTableComponent& tables);
    // Every upgrade line runs from level 1 without a gap to a free last level.
    static DataFaults CheckLevelLines(const framework::DataTableComponent& tables);
};

} // namespace Pavondel2
