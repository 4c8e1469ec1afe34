// The data check: what lies between the tables and beyond each row's grammar, run by the preload on
// every start and here on the shipped tables. The tables are read the way the preload reads them, so a
// broken table fails here and not in a player's game.
//
// Each group's own shape (columns, chains walked from level 1, layouts against chapter rows, parameter
// grammars) is checked by its own tests; this file covers the checks the start-up runs.

#include "DataTestSupport.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/datatable/LoadDataTableEventArgs.h"
#include "framework/event/EventComponent.h"
#include "framework/resource/ResourceComponent.h"
#include "game/data/DataCheck.h"
#include "game/data/DataRowCells.h"
#include "game/data/DataTableExtension.h"
#include "game/data/rows/DRIncome.h"
#include "game/frame/AssetUtility.h"
#include "game/frame/procedure/ProcedurePreload.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Pavondel2
{
namespace
{

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

// The path stays relative to the source tree, which LoadedTables sets as the asset root. Fault
// messages quote it in this same form, so tests can compare against it directly.
std::string Fixture(std::string_view fileName)
{
    return "tests/fixtures/datacheck/" + std::string(fileName);
}

// Every table, loaded by name through the data-table service from its text asset in the source tree,
// as the preload loads it. A table named in the overrides is read from that asset instead (a path
// under the source tree, or an absolute one), so a check can be shown one broken table among the
// shipped ones. The framework services live as long as this.
class LoadedTables
{
public:
    // Does the whole load before it returns: registers the services, subscribes, asks for every
    // table, then runs frames until all have answered. A failed load does not throw, so a caller
    // has to look at Failures() before trusting what the checks say.
    explicit LoadedTables(const std::map<std::string, std::string>& overrides = {})
    {
        // FrameworkEntry is shared by the whole process, so services left by an earlier test go
        // first. For the same reason only one LoadedTables can be in use at a time: a second one
        // shuts down the services that the first one's pointers refer to.
        framework::FrameworkEntry::Shutdown();
        m_Events = framework::FrameworkEntry::Register(std::make_unique<framework::EventComponent>());
        auto resource = std::make_unique<framework::ResourceComponent>();
        // The root has to be in place before the first load, because the asset names are resolved
        // against it.
        resource->SetAssetRoot(Tests::SourceDir());
        m_Assets = framework::FrameworkEntry::Register(std::move(resource));
        m_Service = framework::FrameworkEntry::Register(std::make_unique<framework::DataTableComponent>());

        // Both handlers are in place before the first request, so no answer can be missed. Each
        // answer, good or bad, takes one off m_Pending.
        m_Events->Subscribe(framework::LoadDataTableSuccessEventArgs::EventId(), this,
                            [this](const void*, const framework::GameEventArgs&) { --m_Pending; });
        m_Events->Subscribe(framework::LoadDataTableFailureEventArgs::EventId(), this,
                            [this](const void*, const framework::GameEventArgs& e)
                            {
                                const auto& failure =
                                    static_cast<const framework::LoadDataTableFailureEventArgs&>(e);
                                m_Failures[failure.DataTableAssetName()] = failure.ErrorMessage();
                                --m_Pending;
                            });
        for (const char* name : ProcedurePreload::DataTableNames)
        {
            // An override changes only the asset that is read. The table keeps its own name, so a
            // fault still says Build in its Table field while its message quotes the path of the
            // broken copy.
            const auto it = overrides.find(name);
            const std::string asset =
                it != overrides.end() ? it->second : AssetUtility::GetDataTableAsset(name);
            ++m_Pending;
            DataTableExtension::LoadDataTable(*m_Service, name, asset, {});
        }
        // Every load answers within a few frames; the bound only keeps a lost answer from hanging.
        for (int frame = 0; frame < 30 && m_Pending > 0; ++frame)
        {
            // At most 30 steps of 1/30 second, one second of framework time; the loop ends early
            // once nothing is pending.
            framework::FrameworkEntry::Update(1.0f / 30.0f, 1.0f / 30.0f);
        }
        if (m_Pending > 0)
        {
            // A load without an answer is recorded as a failure too, under a key that is no asset
            // name. A test that expects Failures() to be empty then stops here and does not run
            // its checks on half the tables.
            m_Failures["(all)"] = std::to_string(m_Pending) + " tables never finished loading.";
        }
        // The handlers capture this and are only needed while loading, so they are removed before
        // the constructor ends. After this point m_Pending and m_Failures no longer change.
        m_Events->Unsubscribe(framework::LoadDataTableSuccessEventArgs::EventId(), this);
        m_Events->Unsubscribe(framework::LoadDataTableFailureEventArgs::EventId(), this);
    }

    // Ends the services behind Service(), so references and row pointers taken from it must not be
    // used past this object's life. Fault lists are returned by value and can be kept.
    ~LoadedTables() { framework::FrameworkEntry::Shutdown(); }
    // A copy would shut the shared framework down a second time, and the first of the two to go
    // would take the services from the other.
    LoadedTables(const LoadedTables&) = delete;
    LoadedTables& operator=(const LoadedTables&) = delete;

    const framework::DataTableComponent& Service() const { return *m_Service; }

    // Every check the start-up runs.
    DataFaults CheckAll() const
    {
        // The resource component goes along with the tables because some faults are about assets
        // and not rows, such as an entity template that does not exist.
        return DataCheck::CheckAll(*m_Service, *m_Assets, ProcedurePreload::DataTableNames);
    }

    // Asset name -> the reason its load failed.
    const std::map<std::string, std::string>& Failures() const { return m_Failures; }

private:
    // These three do not own anything: the components were moved into FrameworkEntry, and the
    // pointers hold until its Shutdown.
    framework::EventComponent* m_Events = nullptr;
    framework::ResourceComponent* m_Assets = nullptr;
    framework::DataTableComponent* m_Service = nullptr;
    // Loads asked for and not yet answered.
    int m_Pending = 0;
    // Keyed by asset and not by table name, so a failed override appears under the path it was
    // given.
    std::map<std::string, std::string> m_Failures;
};

// A fault as the fixture cases below list it: "<table> row <id>, <column>: <what is wrong>".
std::vector<std::string> Short(const DataFaults& faults)
{
    std::vector<std::string> texts;
    for (const DataFault& fault : faults)
    {
        // The line number and the asset path are left out, so the expected texts hold when lines
        // move within a fixture. The tests on broken copies compare those two through Message().
        texts.push_back(fault.Table + " row " + std::to_string(fault.RowId) + ", " + fault.Column + ": " +
                        fault.What);
    }
    return texts;
}

std::string Report(const DataFaults& faults)
{
    // The empty list is handled here because a test that expects exactly one fault also prints
    // this text when there is none.
    return faults.empty() ? std::string() : DataCheck::Report(faults);
}

// ---------------------------------------------------------------------------------------------
// The shipped tables

class ShippedDataCheckTest : public ::testing::Test
{
protected:
    // One load serves the whole suite, since each LoadedTables reads every table. That works
    // because the tests only read from it; a test that needs a changed table has to build its own.
    static void SetUpTestSuite() { s_Tables = new LoadedTables(); }
    static void TearDownTestSuite()
    {
        // Deleting also shuts the framework down, which leaves it free for the next suite's own
        // LoadedTables.
        delete s_Tables;
        s_Tables = nullptr;
    }
    // A fatal failure in SetUp makes gtest skip the test body, so no check runs on an incomplete
    // set of tables.
    void SetUp() override { ASSERT_THAT(s_Tables->Failures(), IsEmpty()) << "the checks need every table"; }

    static const framework::DataTableComponent& Service() { return s_Tables->Service(); }

    // Set only between SetUpTestSuite and TearDownTestSuite, and null outside them.
    static inline LoadedTables* s_Tables = nullptr;
};

// Runs everything at once, as the preload does. The tests after it each run one group of checks,
// so a fault can be traced to its group from the name of the failing test.
TEST_F(ShippedDataCheckTest, TheStartUpFindsNoFault)
{
    const DataFaults faults = s_Tables->CheckAll();
    EXPECT_TRUE(faults.empty()) << Report(faults);
}

TEST_F(ShippedDataCheckTest, ClubTablesNameExistingKindsAndAnEarlierChapter)
{
    const DataFaults faults = DataCheck::CheckClubReferences(Service());
    EXPECT_TRUE(faults.empty()) << Report(faults);
}

TEST_F(ShippedDataCheckTest, PeopleTablesNameExistingBattlesChaptersAndClubs)
{
    const DataFaults faults = DataCheck::CheckPeopleReferences(Service());
    EXPECT_TRUE(faults.empty()) << Report(faults);
}

TEST_F(ShippedDataCheckTest, BattlesAndRobberVisitsNameExistingBooksAndClubs)
{
    const DataFaults faults = DataCheck::CheckBattleAndRobberReferences(Service());
    EXPECT_TRUE(faults.empty()) << Report(faults);
}

TEST_F(ShippedDataCheckTest, ChaptersNameExistingMapsItemsBooksAndAreas)
{
    const DataFaults faults = DataCheck::CheckAdventureReferences(Service());
    EXPECT_TRUE(faults.empty()) << Report(faults);
}

// A quest fails the check when its target is out of reach or it points at something its club does
// not have. The Task fixture further down shows the limits one by one.
TEST_F(ShippedDataCheckTest, EveryQuestCanBeFinishedInItsClub)
{
    const DataFaults faults = DataCheck::CheckQuests(Service());
    EXPECT_TRUE(faults.empty()) << Report(faults);
}

TEST_F(ShippedDataCheckTest, EveryStoryBookAsksForWhatTheTablesHold)
{
    const DataFaults faults = DataCheck::CheckStoryTargets(Service());
    EXPECT_TRUE(faults.empty()) << Report(faults);
}

// A line is the run of levels of one upgrade: it starts at 1, rises by 1 without repeats, and
// every level has a price except the last, which has nothing to lead on to.
TEST_F(ShippedDataCheckTest, EveryUpgradeLineRunsWithoutAGapToAFreeLastLevel)
{
    const DataFaults faults = DataCheck::CheckLevelLines(Service());
    EXPECT_TRUE(faults.empty()) << Report(faults);
}

// ---------------------------------------------------------------------------------------------
// Broken copies of the shipped tables, as the start-up meets them

// One data line of a table text cut into its cells, and put back together.
std::vector<std::string> CellsOf(std::string_view line)
{
    std::vector<std::string> cells;
    for (std::string_view cell : DataRowCells::Split(line, '\t'))
    {
        // Split gives views into the line, while WithCell needs strings it can replace, so each
        // cell is copied.
        cells.emplace_back(cell);
    }
    return cells;
}

// The shipped text of a table with one cell of one row replaced; line receives the row's line.
std::string WithCell(const std::string& table, int rowId, int column, const std::string& value, int& line)
{
    const std::string text = Tests::ReadFile(Tests::SourceDir() / AssetUtility::GetDataTableAsset(table));
    std::string result;
    // Zero means that no row matched. Real lines count from 1, which lets the caller tell the two
    // apart.
    line = 0;
    int number = 0;
    // Each pass cuts one line off the front of rest. A last line without a newline gives npos,
    // which empties rest and ends the loop after that line is handled.
    for (std::string_view rest = text; !rest.empty();)
    {
        const auto end = rest.find('\n');
        const std::string_view current = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // Comment lines count as well, so the number agrees with the line a fault reports.
        ++number;
        std::vector<std::string> cells = CellsOf(current);
        // A data line starts with a tab, so cell 0 is empty and the id is cell 1; column 4 is
        // therefore cells[4]. The size test keeps the write in range and, as callers pass columns
        // from 2 up, covers cells[1] too. It must come before the id is read.
        if (!current.starts_with('#') && cells.size() > static_cast<std::size_t>(column) &&
            cells[1] == std::to_string(rowId))
        {
            cells[static_cast<std::size_t>(column)] = value;
            line = number;
        }
        for (std::size_t i = 0; i < cells.size(); ++i)
        {
            // The tab goes before every cell but the first, which restores the leading tab of a
            // data line from its empty cell 0. Lines that are not changed keep their text.
            result += (i == 0 ? "" : "\t") + cells[i];
        }
        result += "\n";
    }
    return result;
}

// The shipped text of a table with its header kept and every row gone.
std::string WithoutRows(const std::string& table)
{
    const std::string text = Tests::ReadFile(Tests::SourceDir() / AssetUtility::GetDataTableAsset(table));
    std::string result;
    for (std::string_view rest = text; !rest.empty();)
    {
        const auto end = rest.find('\n');
        const std::string_view current = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // Only lines that start with '#' survive, so what is left still loads as a table, but one
        // with no rows.
        if (current.starts_with('#'))
        {
            result += std::string(current) + "\n";
        }
    }
    return result;
}

// The list comes from DataCheck itself, so a table that becomes optional there is expected to be
// optional here without a change to this test.
bool IsOptional(std::string_view table)
{
    return std::find(DataCheck::OptionalTables.begin(), DataCheck::OptionalTables.end(), table) !=
           DataCheck::OptionalTables.end();
}

// Empties one table at a time and loads the full set again for each, so the fault found can only
// come from the table named in the trace.
TEST(BrokenTablesTest, ATableTheGameNeedsStopsTheStartWhenItHasNoRows)
{
    for (const char* table : ProcedurePreload::DataTableNames)
    {
        SCOPED_TRACE(table);
        // Declared before the tables, so the folder is still there while they load and is removed
        // only after they are gone.
        testsupport::TempFolder folder;
        folder.Write(std::string(table) + ".txt", WithoutRows(table));
        const std::string asset = (folder / (std::string(table) + ".txt")).string();
        const LoadedTables tables({{table, asset}});
        ASSERT_THAT(tables.Failures(), IsEmpty()) << "a table of comments alone loads";

        const DataFaults present =
            DataCheck::CheckRowsPresent(tables.Service(), ProcedurePreload::DataTableNames);
        // An optional table may be empty, so the presence check has to stay silent about it. The
        // rest of the loop is about tables the game needs.
        if (IsOptional(table))
        {
            EXPECT_THAT(present, IsEmpty()) << Report(present);
            continue;
        }
        ASSERT_EQ(present.size(), 1u) << Report(present);
        EXPECT_EQ(present[0].Table, table);
        EXPECT_EQ(present[0].Line, 0);
        EXPECT_EQ(present[0].Column, "");
        EXPECT_EQ(present[0].Message(), "Data table '" + asset + "' has no rows, and the game needs them.");
        // Whatever else an empty table breaks, the start-up names the empty table alone.
        const DataFaults all = tables.CheckAll();
        ASSERT_EQ(all.size(), 1u) << Report(all);
        EXPECT_EQ(all[0].Message(), present[0].Message());
    }
}

// One cell of a shipped row changed, and the one fault the start-up must name for it.
struct BrokenCell
{
    // Column is the cell index WithCell uses, with the empty cell before the first tab as 0, while
    // ColumnName is the name the fault must give for that cell. The two have to be kept in step by
    // hand.
    const char* Table;
    int RowId;
    int Column;
    const char* Value;
    const char* ColumnName;
    const char* What;
};

TEST(BrokenTablesTest, AnIdThatPointsNowhereOrAValueOutsideItsMeaningIsNamedByTableLineAndColumn)
{
    // Each value still parses but breaks exactly one rule. In Battle row 1, '1,1;2,3' lists two
    // enemies where the line-up has one place; in row 3, '0' is a single mask flag for a line-up
    // of two. NaN has its own case because it compares false with every number, so a plain "x <=
    // 0" would let it through.
    const BrokenCell cases[] = {
        // Rows and assets that are not there.
        {"Map", 1, 4, "1,2,3,4,999", "ArenaIds", "no Build row 999"},
        {"Map", 2, 2, "GameScene_Missing", "Entity",
         "no entity template 'Assets/Game/Entities/GameScene_Missing.json'"},
        {"Build", 3, 9, "Arena_Missing", "Entity",
         "no entity template 'Assets/Game/Entities/Arena_Missing.json'"},
        {"Tutor", 102, 8, "999", "BattleId", "no Battle row 999"},
        // Battles that do not fit the field.
        {"Battle", 1, 6, "1,1;2,3", "Enemy", "2 enemies for a line-up of 1"},
        {"Battle", 3, 9, "0", "Unknown", "1 mask flags for a line-up of 2"},
        {"Battle", 2, 4, "2", "Round", "rounds 2 need 1 to 3 counts in Num, one per round; Num has 1"},
        // Incomes, prices and multiples below zero.
        {"Income", 101, 4, "-1", "Multiple", "-1 is below 0"},
        {"Income", 101, 5, "-20", "Base", "-20 is below 0"},
        {"Map", 1, 3, "-2", "IncomeMutiple", "-2 is below 0"},
        {"Map", 1, 9, "-5", "ReceptionIncome", "-5 is below 0"},
        {"Build", 2, 4, "-100", "Cost", "-100 is below 0"},
        {"Library", 11, 4, "-30", "Cost", "-30 is below 0"},
        // Chances and shares outside 0 to 1.
        {"Map", 1, 19, "1.5", "BaseFulfill", "1.5 is outside 0 to 1"},
        {"Map", 3, 20, "-0.1", "AddFulfill", "-0.1 is outside 0 to 1"},
        {"Map", 2, 22, "2", "ChallengeDebuff", "2 is outside 0 to 1"},
        {"Library", 11, 5, "1.2", "Time", "1.2 is outside 0 to 1"},
        {"Chapter", 101, 15, "0.8,1.5,1", "WinRates", "1.5 is outside 0 to 1"},
        // Rates and durations of zero or less.
        {"Recuit", 1, 4, "0", "Para", "0 is not above 0"},
        {"Recuit", 2, 4, "-3", "Para", "-3 is not above 0"},
        {"Reception", 101, 4, "0", "Para", "0 is not above 0"},
        {"Reception", 102, 4, "NaN", "Para", "NaN is not above 0"},
    };
    for (const BrokenCell& c : cases)
    {
        SCOPED_TRACE(std::string(c.Table) + " row " + std::to_string(c.RowId) + " column " + c.ColumnName);
        int line = 0;
        const std::string text = WithCell(c.Table, c.RowId, c.Column, c.Value, line);
        // Catches a case whose row or column is no longer in the shipped table, which would
        // otherwise load an unchanged copy and look like a check that found nothing. Being fatal,
        // it also ends the cases after it.
        ASSERT_GT(line, 0) << "the shipped table has no such row";
        testsupport::TempFolder folder;
        folder.Write(std::string(c.Table) + ".txt", text);
        const std::string asset = (folder / (std::string(c.Table) + ".txt")).string();
        const LoadedTables tables({{c.Table, asset}});
        // The changed cell has to pass the row's own parsing; otherwise the load would fail and
        // CheckAll would not be what names the cell.
        ASSERT_THAT(tables.Failures(), IsEmpty());

        const DataFaults faults = tables.CheckAll();
        // Exactly one fault also proves that the changed cell sets off no second check elsewhere.
        ASSERT_EQ(faults.size(), 1u) << Report(faults);
        EXPECT_EQ(faults[0].Table, c.Table);
        EXPECT_EQ(faults[0].Line, line);
        EXPECT_EQ(faults[0].Column, c.ColumnName);
        EXPECT_EQ(faults[0].What, c.What);
        EXPECT_EQ(faults[0].Message(), "Data table '" + asset + "' line " + std::to_string(line) +
                                           ", column " + c.ColumnName + " (row " + std::to_string(c.RowId) +
                                           "): " + c.What + ".");
    }
}

TEST(BrokenTablesTest, ManyFaultsAreReportedTogetherTheFirstTwentyInFull)
{
    DataFaults faults(23);
    for (int i = 0; i < 23; ++i)
    {
        faults[static_cast<std::size_t>(i)] =
            DataFault{"Recuit", "Recuit.txt", i + 4, i + 1, "Para", "0 is not above 0"};
    }
    const std::string report = DataCheck::Report(faults);
    // rfind with position 0 can match only at the start, so a result of 0 means the report begins
    // with this text.
    EXPECT_EQ(report.rfind(
                  "The data tables have 23 faults:\nData table 'Recuit.txt' line 4, column Para (row 1)", 0),
              0u)
        << report;
    EXPECT_NE(report.find("line 23, column Para (row 20): 0 is not above 0.\n... and 3 more."),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find("line 24,"), std::string::npos) << report;
    // A single fault is reported as its bare message, without the line that counts the faults.
    EXPECT_EQ(DataCheck::Report({faults[0]}), faults[0].Message());
}

// The line of every Income row when the shipped text is read with or without a byte-order mark.
std::map<int, int> IncomeLines(bool marked)
{
    std::string text = Tests::ReadFile(Tests::SourceDir() / AssetUtility::GetDataTableAsset("Income"));
    if (marked)
    {
        // The mark is three bytes with no line break, put before the first character of the text.
        // A reader that kept it would no longer see the '#' at the start of the header line.
        text.insert(0, "\xEF\xBB\xBF");
    }
    testsupport::TempFolder folder;
    folder.Write("Income.txt", text);
    const LoadedTables tables({{"Income", (folder / "Income.txt").string()}});
    EXPECT_THAT(tables.Failures(), IsEmpty());
    EXPECT_THAT(tables.CheckAll(), IsEmpty());
    std::map<int, int> lines;
    // Without the table the map stays empty, which the caller treats as a failure.
    if (const auto* rows = tables.Service().GetDataTable<DRIncome>())
    {
        for (const DRIncome* row : rows->GetAllDataRows())
        {
            lines[row->Id()] = rows->LineOf(row->Id());
        }
    }
    return lines;
}

TEST(BrokenTablesTest, AByteOrderMarkBeforeTheHeaderIsReadAsSuch)
{
    const std::map<int, int> plain = IncomeLines(false);
    // Two empty maps are equal, so without this the comparison below could pass with no row read
    // at all.
    ASSERT_FALSE(plain.empty());
    // The mark moves no line.
    EXPECT_EQ(IncomeLines(true), plain);
}

// ---------------------------------------------------------------------------------------------
// The checks themselves, each shown one broken table among the shipped ones

TEST(DataCheckTest, ABrokenCellFailsItsTableNamingTheAssetTheLineAndTheColumn)
{
    const std::string asset = Fixture("Build.txt");
    // The capture starts before the tables are built, because the warning is logged while their
    // constructor loads them.
    Tests::LogCapture log;
    const LoadedTables tables({{"Build", asset}});
    const std::string message =
        "Can not parse data table '" + asset + "' at line 7: Column 8: 'abc' is not a valid integer.";
    // One entry is expected, so the broken table must not take any other table down with it.
    EXPECT_THAT(tables.Failures(), ElementsAre(Pair(asset, message)));
    EXPECT_TRUE(log.HasWarning(message));
}

// Keeps a damaged cell from flooding the log: of 100000 sevens and an x, the message quotes the
// first 48 characters and gives the full length, 100001 bytes. The x at the end makes the cell a
// non-number and not just a number too large.
TEST(DataCheckTest, AHugeCellIsQuotedByItsStartAndLength)
{
    int line = 0;
    const std::string huge(100000, '7');
    const std::string text = WithCell("Build", 3, 8, huge + "x", line);
    testsupport::TempFolder folder;
    folder.Write("Build.txt", text);
    const std::string asset = (folder / "Build.txt").string();
    Tests::LogCapture log;
    const LoadedTables tables({{"Build", asset}});
    const std::string message = "Can not parse data table '" + asset + "' at line " + std::to_string(line) +
                                ": Column 8: '" + huge.substr(0, 48) +
                                "...' (100001 bytes) is not a valid integer.";
    EXPECT_THAT(tables.Failures(), ElementsAre(Pair(asset, message)));
}

// Runs one check on the shipped tables with some of them read from the fixture folder instead.
template <class Check>
std::vector<std::string> CheckWithFixtures(Check check, std::initializer_list<const char*> fixtureTables)
{
    std::map<std::string, std::string> overrides;
    for (const char* table : fixtureTables)
    {
        // The fixture file carries the table's own name, so "Map" reads Map.txt from the fixture
        // folder. Tables that are not listed come from the shipped ones.
        overrides[table] = Fixture(std::string(table) + ".txt");
    }
    const LoadedTables tables(overrides);
    EXPECT_THAT(tables.Failures(), IsEmpty());
    // The texts are built while the tables are still loaded, and being plain strings they outlast
    // them.
    return Short(check(tables.Service()));
}

// Chapter 303 is played in club 2 itself, so asking for it would lock that club for good.
// ElementsAre also fixes the order of the faults, here by row id.
TEST(DataCheckTest, ClubsNeedAChapterOfAClubOpenBeforeThem)
{
    EXPECT_THAT(
        CheckWithFixtures(DataCheck::CheckClubReferences, {"Map"}),
        ElementsAre("Map row 2, ChapterId: chapter 303 is played in club 2, which is not open before "
                    "this club is",
                    "Map row 3, ChapterId: 0 names no chapter, but only the first club opens without one",
                    "Map row 4, ChapterId: no Chapter row 999"));
}

// The lost rows are in Income and SculptureUpgrade, but the faults are named at the Build rows
// that need them, since a row that is gone has no line to point to.
TEST(DataCheckTest, EveryBuildableKindHasAFirstIncomeStepAndASculptureBonus)
{
    // The fixtures drop Stone's first income step and the bonus row of TieTouGong.
    EXPECT_THAT(CheckWithFixtures(DataCheck::CheckClubReferences, {"Income", "SculptureUpgrade"}),
                ElementsAre("Build row 3, Type: no Income row of Lv 1 for arena kind 3",
                            "Build row 4, Type: no SculptureUpgrade row of type 9"));
}

// Two kinds of fault: row 2 is well formed but finds no battle for its chapter and level, while
// '2' lacks its second number and 'x,1' has a non-number first.
TEST(DataCheckTest, ABookUnlockMustNameABattleByChapterAndLevel)
{
    EXPECT_THAT(CheckWithFixtures(DataCheck::CheckPeopleReferences, {"Book"}),
                ElementsAre("Book row 2, Unlock: no Battle row of chapter 1 level 9",
                            "Book row 3, Unlock: '2' is not \"chapter,level\"",
                            "Book row 4, Unlock: 'x,1' is not \"chapter,level\""));
}

// Faults are counted per column and not per row: row 105 has two bad ids in two columns, and row
// 107 names the same absent map info in both MapInfoIds and ConditionValue. Row 106 names no
// absent row at all but asks for 17 adventurers where the club holds 16.
TEST(DataCheckTest, MissingRowsOfAChapterAreNamedByColumnAndZeroNamesNone)
{
    EXPECT_THAT(
        CheckWithFixtures(DataCheck::CheckAdventureReferences, {"Chapter"}),
        ElementsAre(
            "Chapter row 102, AdventureMapId: no AdventureMap row 9",
            "Chapter row 103, MapInfoIds: no AdventureMapInfo row 14",
            "Chapter row 104, BookId: no Book row 9",
            "Chapter row 105, AdventureEntityId: no AdventureEntity row 6",
            "Chapter row 105, DestinationEntityId: no AdventureEntity row 7",
            "Chapter row 106, ConditionValue: needs 17 Force adventurers, but club 1 holds at most 16",
            "Chapter row 107, MapInfoIds: no AdventureMapInfo row 15",
            "Chapter row 107, ConditionValue: no AdventureMapInfo row 15",
            "Chapter row 108, ConditionValue: no AdventureMapInfo row 16"));
}

// The ranges are read as low,high pairs, so an odd count such as 3 leaves a low end without its
// high end.
TEST(DataCheckTest, SkipOfferRangesWithoutTheirPairsAreNamed)
{
    EXPECT_THAT(CheckWithFixtures(DataCheck::CheckAdventureReferences, {"Param"}),
                ElementsAre("Param row 77, Value: Pass_Section and Pass_Rate: the win-rate ranges need "
                            "low,high pairs; there are 3 values"));
}

// Limits are inclusive, as each message says "above": with a highest study level plus one of 3, a
// target of 3 passes and 4 does not. Other rows fail because what they point at does not exist, is
// not offered by the club, or is played only in a later club.
TEST(DataCheckTest, QuestsThatCannotBeFinishedAreNamed)
{
    EXPECT_THAT(
        CheckWithFixtures(DataCheck::CheckQuests, {"Task"}),
        ElementsAre("Task row 901, SubType: no Build row 10",
                    "Task row 902, SubType: club 1 does not offer Build row 5",
                    "Task row 903, Target: 9 is above the most places of that arena (5)",
                    "Task row 904, Target: 4 is above the highest study level plus one (3)",
                    "Task row 905, SubType: no Reception rows of desk 9",
                    "Task row 906, Target: 17 is above the most the club's pool of that kind holds (16)",
                    "Task row 907, SubType: 0 is not a kind trainees are converted into (1 Force, 2 "
                    "Agility, 3 Skill)",
                    "Task row 908, SubType: chapter 303 is played in club 2, a later one",
                    "Task row 909, SubType: no Chapter row 999", "Task row 910, Target: no Battle row 31",
                    "Task row 911, Target: 10 is above the number of tutors (9)"));
}

// The bound depends on what a book counts. On adventure map 4 only the runs numbered 6 and 7
// count, which makes 2, so a target of 3 is out of reach.
TEST(DataCheckTest, StoryBooksAskingForMoreThanTheTablesHoldAreNamed)
{
    // Kinds past the fifth count like the last kind, clubs past the fourth like the fourth; open-ended
    // counters are not bounded.
    EXPECT_THAT(
        CheckWithFixtures(DataCheck::CheckStoryTargets, {"Story"}),
        ElementsAre("Story row 1, Target: 7 is above the number of main runs on adventure map 1 (6)",
                    "Story row 2, Target: 8 is above the number of main runs on adventure map 1 (6)",
                    "Story row 4, Target: 30 is above the battles won before the last one (29)",
                    "Story row 6, Target: 7 is above the last battle chapter (6)",
                    "Story row 7, Target: 3 is above the runs numbered 6 and 7 on adventure map 4 (2)",
                    "Story row 8, Target: 3 is above the runs numbered 6 and 7 on adventure map 4 (2)"));
}

// A break is named at the row that reveals it: for level 1 given twice, that is row 32 and not row
// 31. The check goes on after a fault, so attribute 2 is named both for starting at level 2 and
// for the price on its last level.
TEST(DataCheckTest, BrokenUpgradeLinesAreNamedAtTheRowWhereTheyBreak)
{
    EXPECT_THAT(
        CheckWithFixtures(DataCheck::CheckLevelLines, {"Recuit"}),
        ElementsAre("Recuit row 3, Level: recruiting attribute 1 jumps from level 2 to 4",
                    "Recuit row 11, Level: recruiting attribute 2 starts at level 2, not 1",
                    "Recuit row 12, Cost: recruiting attribute 2 level 3 is the last but has a price",
                    "Recuit row 21, Cost: recruiting attribute 3 level 1 leads on but has no price",
                    "Recuit row 32, Level: recruiting attribute 4 has level 1 twice (rows 31 and 32)"));
}

} // namespace
} // namespace Pavondel2
