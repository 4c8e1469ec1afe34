/*
 * Parses tab-separated text into typed rows through DataTableComponent and checks lookups, error
 * messages, loads and the keeping of tables. The component hands a DRFruit one line at a time; the
 * row splits it with Cells and converts numbers with Int, whose exceptions become the reason in
 * the error text. ParseData works at once on text in hand, whereas ReadData fetches a file and
 * needs one Step to parse it and another to deliver the event.
 */
#include "framework/FrameworkTestSupport.h"
#include "framework/core/GameFrameworkException.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/event/EventComponent.h"
#include "framework/resource/ResourceComponent.h"

#include <any>
#include <charconv>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using framework::DataRowBase;
using framework::DataRowTypeRegistry;
using framework::DataTable;
using framework::DataTableComponent;
using framework::EventComponent;
using framework::FrameworkEntry;
using framework::GameEventArgs;
using framework::LoadDataTableFailureEventArgs;
using framework::LoadDataTableSuccessEventArgs;

// Empty cells are kept, so a line gives one cell more than it has tabs: "\t5\tPear\t30" becomes
// "", "5", "Pear" and "30". The views point into the line's text and must not outlive it.
std::vector<std::string_view> Cells(std::string_view line)
{
    std::vector<std::string_view> cells;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string_view::npos; start = tab + 1)
    {
        cells.push_back(line.substr(start, tab - start));
    }
    // The rest after the last tab is a cell even when empty; start may then equal the line's
    // length, which substr allows.
    cells.push_back(line.substr(start));
    return cells;
}

// Throws instead of returning a fallback, since the message ends up in the table's error: "cheap"
// in column 3 is reported as "column 3 is not an int".
int Int(const std::vector<std::string_view>& cells, size_t column)
{
    if (column >= cells.size())
    {
        throw std::runtime_error("column " + std::to_string(column) + " is missing");
    }
    int value = 0;
    const auto cell = cells[column];
    auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
    // from_chars stops at the first character it cannot use, so end must reach the end of the
    // cell; otherwise "12x" would pass as 12. A number too large for an int is caught through ec.
    if (ec != std::errc() || end != cell.data() + cell.size() || cell.empty())
    {
        throw std::runtime_error("column " + std::to_string(column) + " is not an int");
    }
    return value;
}

// "<empty>\tId\tName\tPrice"; a price of -1 makes the row refuse itself.
class DRFruit : public DataRowBase
{
public:
    int Id() const override { return m_Id; }
    const std::string& Name() const { return m_Name; }
    int Price() const { return m_Price; }

    // A row can fail in two ways, by an exception from Int or by returning false. The table stops
    // at that line either way, but only the exception carries a reason of its own.
    bool ParseDataRow(std::string_view dataRowString, const std::any&) override
    {
        const auto cells = Cells(dataRowString);
        // Column 0 is the empty cell before the leading tab, so the id is in column 1.
        m_Id = Int(cells, 1);
        // A line without a name cell gets an empty name here, and the missing price then throws.
        m_Name = cells.size() > 2 ? std::string(cells[2]) : std::string();
        m_Price = Int(cells, 3);
        return m_Price != -1;
    }

private:
    int m_Id = 0;
    std::string m_Name;
    int m_Price = 0;
};

// Parses exactly like DRFruit but is a distinct type, which lets the tests show that tables and
// registered names go by type.
class DRVegetable : public DRFruit
{
};

class DataTableTest : public framework_test::FrameworkTest
{
protected:
    void SetUp() override
    {
        FrameworkEntry::Register(std::make_unique<EventComponent>());
        m_Resource = FrameworkEntry::Register(std::make_unique<framework::ResourceComponent>());
        m_Resource->SetAssetRoot(m_Folder.Path());
        m_Tables = FrameworkEntry::Register(std::make_unique<DataTableComponent>());
        // This runs again for each test in the process, which works because the same type may be
        // registered under its name repeatedly.
        DataRowTypeRegistry::Register<DRFruit>("Test.DRFruit");
    }

    // Creates the unnamed table, so a test calls it once: a row type and name already in use are
    // refused with an exception.
    DataTable<DRFruit>* Fruit() { return m_Tables->CreateDataTable<DRFruit>(); }

    static std::vector<int> Ids(const std::vector<const DRFruit*>& rows)
    {
        std::vector<int> ids;
        ids.reserve(rows.size());
        for (const DRFruit* row : rows)
        {
            ids.push_back(row->Id());
        }
        return ids;
    }

    framework_test::TempFolder m_Folder;
    framework::ResourceComponent* m_Resource = nullptr;
    DataTableComponent* m_Tables = nullptr;
};

TEST_F(DataTableTest, ReadsRowsAcrossLineBreaksAndSkipsCommentsAndEmptyLines)
{
    // The text mixes \r\n, \n and a lone \r as line ends. A # opens a comment only at the start of
    // a line, so #Plum is an ordinary name.
    const std::string text = "#\tId\tName\tPrice\r\n"
                             "# comment\n"
                             "\t5\tPear\t30\r\n"
                             "\r\n"
                             "\n\n"
                             "\t2\tApple\t10\r"
                             "\t9\t#Plum\t30\n"
                             "\t7\tFig\t50";
    DataTable<DRFruit>* table = Fruit();
    std::string error;
    ASSERT_TRUE(m_Tables->ParseData(table, text, {}, &error)) << error;

    // Rows keep the order of the text and are not sorted by id.
    EXPECT_EQ(Ids(table->GetAllDataRows()), (std::vector<int>{5, 2, 9, 7}));
    EXPECT_EQ(table->Count(), 4);
    ASSERT_NE(table->GetDataRow(9), nullptr);
    EXPECT_EQ(table->GetDataRow(9)->Name(), "#Plum");
    EXPECT_EQ(table->GetDataRow(3), nullptr);
    EXPECT_TRUE(table->HasDataRow(7));
    EXPECT_EQ(table->GetDataRow(7)->Name(), "Fig");
}

TEST_F(DataTableTest, LookupsFollowTableOrder)
{
    DataTable<DRFruit>* table = Fruit();
    ASSERT_TRUE(m_Tables->ParseData(table, "\t5\tPear\t30\n\t2\tApple\t10\n\t9\tPlum\t30\n\t7\tFig\t50\n"));

    // Pear (5) and Plum (9) both cost 30: the single lookup gives the first in table order, the
    // other gives both.
    const auto pricedThirty = [](const DRFruit& row) { return row.Price() == 30; };
    ASSERT_NE(table->GetDataRow(pricedThirty), nullptr);
    EXPECT_EQ(table->GetDataRow(pricedThirty)->Id(), 5);
    EXPECT_EQ(Ids(table->GetDataRows(pricedThirty)), (std::vector<int>{5, 9}));
    EXPECT_EQ(table->GetDataRow([](const DRFruit& row) { return row.Price() > 100; }), nullptr);
    EXPECT_TRUE(table->GetDataRows([](const DRFruit& row) { return row.Price() > 100; }).empty());
    EXPECT_EQ(table->MaxIdDataRow()->Id(), 9);
    EXPECT_EQ(table->MinIdDataRow()->Id(), 2);

    DataTable<DRFruit> empty;
    EXPECT_EQ(empty.MaxIdDataRow(), nullptr);
    EXPECT_EQ(empty.MinIdDataRow(), nullptr);
}

TEST_F(DataTableTest, ABadLineStopsTheTableWithItsLineNumberAndReason)
{
    struct Case
    {
        const char* Name;
        std::string Text;
        std::string Expected;
    };
    const std::vector<Case> cases = {
        {"repeated id", "#h\n\t1\tA\t1\n\t2\tB\t2\n\n\t1\tC\t3\n\t4\tD\t4",
         "at line 5: data row id '1' is already used."},
        {"throwing row", "\t1\tA\t1\n\t2\tB\tcheap\n", "at line 2: column 3 is not an int."},
        {"missing column", "\t1\tA\n", "at line 1: column 3 is missing."},
        {"refused row", "\r\n\t1\tA\t-1", "at line 2: the row could not be parsed."},
        {"only a tab", "\t1\tA\t1\n\t\n", "at line 2: column 1 is not an int."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        framework_test::LogCapture log;
        // ParseData accepts a table that the component did not create, so each case can start with
        // a fresh local one.
        DataTable<DRFruit> table;
        std::string error;
        EXPECT_FALSE(m_Tables->ParseData(&table, c.Text, {}, &error));
        EXPECT_NE(error.find(c.Expected), std::string::npos) << error;
        // A failed parse logs one warning with the same text as the error it returns.
        ASSERT_EQ(log.At(engine::LogLevel::Warning).size(), 1u);
        EXPECT_EQ(log.At(engine::LogLevel::Warning)[0], error);
    }
}

TEST_F(DataTableTest, RowsRememberTheirLinesAndTheTextTheyCameFrom)
{
    // A byte-order mark before the header belongs to no line: the comment after it is still one.
    m_Folder.Write("Assets/Game/DataTables/Fruit.txt",
                   "\xEF\xBB\xBF#\tId\tName\tPrice\r\n\t5\tPear\t30\r\n\r\n# late comment\n\t2\tApple\t10");
    DataTable<DRFruit>* table = Fruit();
    EXPECT_EQ(table->Source(), "");
    m_Tables->ReadData(table, "Assets/Game/DataTables/Fruit.txt", 100);
    Step();
    ASSERT_EQ(table->Count(), 2);
    EXPECT_EQ(table->Source(), "Assets/Game/DataTables/Fruit.txt");
    EXPECT_EQ(table->LineOf(5), 2);
    EXPECT_EQ(table->LineOf(2), 5);
    EXPECT_EQ(table->LineOf(3), 0);

    // Text parsed directly is named after its row type.
    DataTable<DRFruit>* other = m_Tables->CreateDataTable<DRFruit>("Other");
    ASSERT_TRUE(m_Tables->ParseData(other, "\n\t7\tFig\t50\n"));
    EXPECT_NE(other->Source().find("DRFruit.Other"), std::string::npos) << other->Source();
    EXPECT_EQ(other->LineOf(7), 2);
}

TEST_F(DataTableTest, ReadDataParsesInALaterFrameAndFiresSuccess)
{
    m_Folder.Write("Assets/Game/DataTables/Fruit.txt", "#\tId\tName\tPrice\n\t1\tApple\t10\n\t2\tPear\t20\n");
    std::vector<std::string> events;
    auto* bus = FrameworkEntry::GetComponent<EventComponent>();
    bus->Subscribe(LoadDataTableSuccessEventArgs::EventId(), this,
                   [&](const void*, const GameEventArgs& e)
                   {
                       const auto& ne = static_cast<const LoadDataTableSuccessEventArgs&>(e);
                       events.push_back("ok " + ne.DataTableAssetName() + " " +
                                        std::any_cast<std::string>(ne.UserData()));
                   });

    DataTable<DRFruit>* table = Fruit();
    m_Tables->ReadData(table, "Assets/Game/DataTables/Fruit.txt", 100, std::string("preload"));
    // ReadData only starts the load; the rows appear with the next update.
    EXPECT_EQ(table->Count(), 0);
    Step();
    EXPECT_EQ(table->Count(), 2);
    EXPECT_TRUE(events.empty()); // queued for the next dispatch
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"ok Assets/Game/DataTables/Fruit.txt preload"}));
}

TEST_F(DataTableTest, ReadDataFailsForAMissingFileOrABadLine)
{
    framework_test::LogCapture log;
    m_Folder.Write("Assets/Game/DataTables/Broken.txt", "\t1\tApple\t10\n\t1\tPear\t20\n");
    std::vector<std::string> failures;
    FrameworkEntry::GetComponent<EventComponent>()->Subscribe(
        LoadDataTableFailureEventArgs::EventId(), this,
        [&](const void*, const GameEventArgs& e)
        {
            const auto& ne = static_cast<const LoadDataTableFailureEventArgs&>(e);
            failures.push_back(ne.DataTableAssetName() + " | " + ne.ErrorMessage());
            EXPECT_EQ(std::any_cast<int>(ne.UserData()), 3);
        });

    // Both loads run at once, and their failures are expected in the order they were started,
    // although one fails in parsing and the other in finding its file.
    m_Tables->ReadData(Fruit(), "Assets/Game/DataTables/Broken.txt", 100, 3);
    m_Tables->ReadData(m_Tables->CreateDataTable<DRFruit>("Other"), "Assets/Game/DataTables/Gone.txt", 100,
                       3);
    Step();
    Step();
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0], "Assets/Game/DataTables/Broken.txt | Can not parse data table "
                           "'Assets/Game/DataTables/Broken.txt' at line 2: data row id '1' is already used.");
    // rfind limited to position 0 tests for a prefix. After it only the full path on disk is
    // looked for, so the wording around it may vary.
    EXPECT_EQ(failures[1].rfind("Assets/Game/DataTables/Gone.txt | ", 0), 0u);
    EXPECT_NE(failures[1].find((m_Folder.Path() / "Assets/Game/DataTables/Gone.txt").string()),
              std::string::npos);

    // Unlike ParseData, ReadData refuses a table that the component did not create, and throws
    // from the call.
    DataTable<DRFruit> notOurs;
    EXPECT_THROW(m_Tables->ReadData(&notOurs, "Assets/Game/DataTables/Broken.txt", 100),
                 framework::GameFrameworkException);
}

TEST_F(DataTableTest, ATableDestroyedBeforeItsTextArrivesFailsItsLoad)
{
    m_Folder.Write("Assets/Game/DataTables/Fruit.txt", "\t1\tApple\t10\n");
    std::vector<std::string> failures;
    FrameworkEntry::GetComponent<EventComponent>()->Subscribe(
        LoadDataTableFailureEventArgs::EventId(), this,
        [&](const void*, const GameEventArgs& e)
        { failures.push_back(static_cast<const LoadDataTableFailureEventArgs&>(e).ErrorMessage()); });
    m_Tables->ReadData(Fruit(), "Assets/Game/DataTables/Fruit.txt", 100);
    // The table goes away between the start of the load and the update that brings the text. The
    // load must then leave the table alone and end with a failure event.
    m_Tables->DestroyDataTable<DRFruit>();
    Step();
    Step();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("destroyed"), std::string::npos) << failures[0];
}

TEST_F(DataTableTest, TablesAreKeptPerRowTypeAndName)
{
    const framework::DataRowTypeEntry* entry = DataRowTypeRegistry::Find("Test.DRFruit");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(DataRowTypeRegistry::Find("Test.DRMissing"), nullptr);

    // A registry entry stands in for the row type, so tables can be created without naming it in
    // code; the typed lookups below find the same tables.
    framework::DataTableBase* unnamed = m_Tables->CreateDataTable(*entry, "");
    framework::DataTableBase* extra = m_Tables->CreateDataTable(*entry, "Extra");
    EXPECT_EQ(unnamed->RowType(), std::type_index(typeid(DRFruit)));
    EXPECT_EQ(extra->Name(), "Extra");
    EXPECT_EQ(m_Tables->GetDataTable<DRFruit>(), unnamed);
    EXPECT_EQ(m_Tables->GetDataTable<DRFruit>("Extra"), extra);
    EXPECT_EQ(m_Tables->GetDataTable(*entry), unnamed);
    EXPECT_EQ(m_Tables->GetDataTable(*entry, "Extra"), extra);
    EXPECT_EQ(m_Tables->GetDataTable(*entry, "Other"), nullptr);
    // DRVegetable derives from DRFruit, but lookups go by the exact type and find nothing.
    EXPECT_EQ(m_Tables->GetDataTable<DRVegetable>(), nullptr);
    EXPECT_THROW(m_Tables->CreateDataTable(*entry, "Extra"), framework::GameFrameworkException);

    // Tables of one row type share no rows: filling Extra leaves the unnamed table empty.
    ASSERT_TRUE(m_Tables->ParseData(extra, "\t1\tApple\t10\n"));
    EXPECT_EQ(m_Tables->GetDataTable<DRFruit>()->Count(), 0);
    EXPECT_EQ(m_Tables->GetDataTable<DRFruit>("Extra")->Count(), 1);

    EXPECT_TRUE(m_Tables->DestroyDataTable<DRFruit>("Extra"));
    EXPECT_FALSE(m_Tables->HasDataTable<DRFruit>("Extra"));
    // Destroying one name leaves the other table of that row type in place.
    EXPECT_TRUE(m_Tables->HasDataTable<DRFruit>());
    EXPECT_EQ(m_Tables->Count(), 1);
}

TEST_F(DataTableTest, TheRegistryRefusesAnotherTypeUnderATakenName)
{
    // A name stands for one type. The same pair may be registered again, but another type under a
    // taken name throws, as Find could return only one of them.
    EXPECT_NO_THROW(DataRowTypeRegistry::Register<DRFruit>("Test.DRFruit"));
    EXPECT_THROW(DataRowTypeRegistry::Register<DRVegetable>("Test.DRFruit"),
                 framework::GameFrameworkException);
    EXPECT_THROW(DataRowTypeRegistry::Register<DRVegetable>(""), framework::GameFrameworkException);
}

} // namespace
