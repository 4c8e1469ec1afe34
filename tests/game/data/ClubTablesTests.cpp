/*
 * Checks the club data tables in two ways. The first tests parse short tab-separated tables
 * written in the test and pin down which column feeds which getter, how a row finds its next level
 * and which row a lookup picks. The later ones load the shipped tables once into a shared fixture
 * and check that they agree with each other and with rules the game depends on. Most lookups take
 * the table as an argument; the parameterless next-level call goes through GameEntry::DataTable,
 * which LoadedTables swaps for the length of a test.
 */
#include "DataTestSupport.h"
#include "framework/datatable/DataTableComponent.h"
#include "game/data/IUpgradeInfo.h"
#include "game/data/rows/DRArena.h"
#include "game/data/rows/DRAttribute.h"
#include "game/data/rows/DRBuild.h"
#include "game/data/rows/DRDecorate.h"
#include "game/data/rows/DRImprove.h"
#include "game/data/rows/DRIncome.h"
#include "game/data/rows/DRLibrary.h"
#include "game/data/rows/DRMap.h"
#include "game/data/rows/DRParam.h"
#include "game/data/rows/DRReception.h"
#include "game/data/rows/DRRecuit.h"
#include "game/data/rows/DRTreasure.h"
#include "game/data/rows/DRUpgradeUI.h"
#include "game/frame/AssetUtility.h"
#include "game/frame/GameEntry.h"

#include <algorithm>
#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Pavondel2
{
namespace
{

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Tests::ParseTable;

// Parses text that is expected to be valid. A failure is recorded without stopping the test, so
// the returned table may lack rows. Rows belong to the table: keep the returned pointer in a local
// for as long as its rows are used.
template <class T> std::unique_ptr<framework::DataTable<T>> Parse(const std::string& text)
{
    auto table = std::make_unique<framework::DataTable<T>>();
    std::string error;
    EXPECT_TRUE(ParseTable(*table, text, &error)) << error;
    return table;
}

// ---------------------------------------------------------------------------------------------
// Columns

TEST(ClubRowsTest, MapReadsEveryColumnAtItsNumber)
{
    // The leading tab leaves cell 0 empty, which puts the id in column 1 and ChapterId in column
    // 24. The numbers differ from each other so that two swapped columns show up, and the extra
    // cell at the end checks that surplus columns are tolerated.
    const auto table =
        Parse<DRMap>("\t2\tGameScene_2\t4\t1,2,5\t20\t21\t22\t1.5\t3\tMap_Name_2\t6\tA,B\tIa,Ib\tLock\t"
                     "Unlock\t2000000\t99.5\t30\t0.5\t0.1\tChallenger\t0.25\t5000\t214\textra");
    const DRMap* row = table->GetDataRow(2);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Entity(), "GameScene_2");
    EXPECT_EQ(row->IncomeMutiple(), 4);
    EXPECT_THAT(row->ArenaIds(), ElementsAre(1, 2, 5));
    EXPECT_EQ(row->StrengthNum(), 20);
    EXPECT_EQ(row->SpeedNum(), 21);
    EXPECT_EQ(row->SkillNum(), 22);
    EXPECT_FLOAT_EQ(row->TransferMultiple(), 1.5f);
    EXPECT_EQ(row->ReceptionIncome(), 3);
    EXPECT_EQ(row->Name(), "Map_Name_2");
    EXPECT_EQ(row->EmptyArea(), 6);
    // Dereferencing an empty optional is undefined, so the test must stop here when the lists are
    // absent.
    ASSERT_TRUE(row->NewArenaNames().has_value());
    EXPECT_THAT(*row->NewArenaNames(), ElementsAre("A", "B"));
    EXPECT_THAT(*row->NewArenaIcons(), ElementsAre("Ia", "Ib"));
    EXPECT_EQ(row->LockIcon(), "Lock");
    EXPECT_EQ(row->UnlockIcon(), "Unlock");
    EXPECT_DOUBLE_EQ(row->UnlockCost(), 2000000.0);
    EXPECT_DOUBLE_EQ(row->Revenue(), 99.5);
    EXPECT_EQ(row->PeopleCount(), 30);
    EXPECT_FLOAT_EQ(row->BaseFulfill(), 0.5f);
    EXPECT_FLOAT_EQ(row->AddFulfill(), 0.1f);
    EXPECT_EQ(row->ChallengeIcon(), "Challenger");
    EXPECT_FLOAT_EQ(row->ChallengeDebuff(), 0.25f);
    EXPECT_DOUBLE_EQ(row->DefaultCoin(), 5000.0);
    EXPECT_EQ(row->ChapterId(), 214);
}

TEST(ClubRowsTest, MapNewArenaListsAreGivenTogether)
{
    // The head ends just where column 12 begins and the tail starts with the tab that closes
    // column 13, so whatever stands between them is the two list cells with one tab in the middle.
    const std::string head = "\t1\tScene\t1\t1\t5\t5\t5\t1\t2\tName\t4\t";
    const std::string tail = "\tLock\tUnlock\t0\t0\t20\t0.5\t0.1\tC\t0.2\t100\t0";

    // A lone tab leaves both cells empty. That is valid and reads as no list at all, not as a list
    // of length zero.
    const auto none = Parse<DRMap>(head + "\t" + tail);
    EXPECT_FALSE(none->GetDataRow(1)->NewArenaNames().has_value());
    EXPECT_FALSE(none->GetDataRow(1)->NewArenaIcons().has_value());

    const auto one = Parse<DRMap>(head + "Arena_Name_Pole\tIcon_Pole" + tail);
    EXPECT_THAT(*one->GetDataRow(1)->NewArenaNames(), ElementsAre("Arena_Name_Pole"));
    EXPECT_THAT(*one->GetDataRow(1)->NewArenaIcons(), ElementsAre("Icon_Pole"));

    // The map shows icon i beside name i, so lists that do not pair up are refused.
    for (const char* lists : {"A\t", "\tIa", "A,B\tIa"})
    {
        // The three cases are names without icons, icons without names, and two names for one
        // icon. Each must be reported against the icon column, including the one where the names
        // are what is absent.
        SCOPED_TRACE(lists);
        framework::DataTable<DRMap> table;
        std::string error;
        EXPECT_FALSE(ParseTable(table, head + lists + tail, &error));
        EXPECT_THAT(error, HasSubstr("NewArenaIcons"));
    }
}

TEST(ClubRowsTest, MapDefaultCoinKeepsOnlySinglePrecision)
{
    const std::string head =
        "\t1\tScene\t1\t1\t5\t5\t5\t1\t2\tName\t4\t\t\tLock\tUnlock\t0\t0\t20\t0.5\t0.1\tC\t0.2\t";
    // Both rows share their first 22 columns. Dropping the first two characters of the head
    // removes the tab and the id 1, so the second row can start with id 2.
    const auto table = Parse<DRMap>(head + "16777217\t0\n" + "\t2" + head.substr(2) + "0.1\t0");
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold. It rounds to 16777216 on
    // the way in, although the getter returns a double.
    EXPECT_DOUBLE_EQ(table->GetDataRow(1)->DefaultCoin(), 16777216.0);
    // Compared exactly on purpose: the value must be the float nearest to 0.1 widened to double,
    // which differs from the double 0.1 checked on the next line.
    EXPECT_EQ(table->GetDataRow(2)->DefaultCoin(), static_cast<double>(0.1f));
    EXPECT_NE(table->GetDataRow(2)->DefaultCoin(), 0.1);
}

TEST(ClubRowsTest, BuildAndUpgradeUIReadEveryColumnAtItsNumber)
{
    const auto builds =
        Parse<DRBuild>("\t6\t2\t6\t1500000\tIcon_Sword\tArena_Name_Sword\tPlace\t6\tArena_Sword\t"
                       "Facility_Sword\t1\t2430\tArena_Desc_Sword");
    const DRBuild* build = builds->GetDataRow(6);
    ASSERT_NE(build, nullptr);
    EXPECT_EQ(build->Scene(), 2);
    EXPECT_EQ(build->Type(), ArenaType::Sword);
    EXPECT_DOUBLE_EQ(build->Cost(), 1500000.0);
    EXPECT_EQ(build->Icon(), "Icon_Sword");
    EXPECT_EQ(build->Name(), "Arena_Name_Sword");
    EXPECT_EQ(build->Place(), "Place");
    EXPECT_EQ(build->Facility(), 6);
    EXPECT_EQ(build->Entity(), "Arena_Sword");
    EXPECT_EQ(build->Prefab(), "Facility_Sword");
    // Show type 1 reads as BuildFacility, and the upgrade line below uses 2 for ExpansionStaff.
    // Both tables share this enum, which lets an upgrade line be matched to a build.
    EXPECT_EQ(build->ShowType(), DRBuild::ArenaShowType::BuildFacility);
    EXPECT_FLOAT_EQ(build->BaseCost(), 2430.0f);
    EXPECT_EQ(build->Desc(), "Arena_Desc_Sword");

    // The text ends with a tab, so the last column exists but is empty. It must read as an empty
    // string and not fail the row.
    const auto lines = Parse<DRUpgradeUI>("\t5\t2\t201\tIcon1\tIcon2\tTitle\tContent\tAttr\t2\t");
    const DRUpgradeUI* line = lines->GetDataRow(5);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Type(), DRUpgradeUI::UpgradeType::Arena);
    EXPECT_EQ(line->SubType(), 201);
    EXPECT_EQ(line->Icon1(), "Icon1");
    EXPECT_EQ(line->Icon2(), "Icon2");
    EXPECT_EQ(line->TitleName(), "Title");
    EXPECT_EQ(line->ContentName(), "Content");
    EXPECT_EQ(line->Attribute(), "Attr");
    EXPECT_EQ(line->ArenaShowType(), DRBuild::ArenaShowType::ExpansionStaff);
    EXPECT_EQ(line->MaxDesc(), "");
}

TEST(ClubRowsTest, GrowthRowsReadEveryColumnAtItsNumber)
{
    // The growth tables do not agree on column order: income steps give the kind before the level,
    // while library rows give the level first and attribute rows put their type last. Mixing them
    // up would still parse, since these cells are whole numbers.
    const auto income = Parse<DRIncome>("\t102\t1\t10\t2\t13.5\t1.25");
    const DRIncome* step = income->GetDataRow(102);
    EXPECT_EQ(step->Type(), ArenaType::Wooden);
    EXPECT_EQ(step->Lv(), 10);
    EXPECT_EQ(step->Multiple(), 2);
    EXPECT_FLOAT_EQ(step->Base(), 13.5f);
    EXPECT_FLOAT_EQ(step->Extra(), 1.25f);

    const auto attributes = Parse<DRAttribute>("\t7\t12\t750.5\t1");
    EXPECT_EQ(attributes->GetDataRow(7)->Lv(), 12);
    EXPECT_DOUBLE_EQ(attributes->GetDataRow(7)->Cost(), 750.5);
    EXPECT_EQ(attributes->GetDataRow(7)->Type(), DRAttribute::AttributeType::Inner);

    const auto improves = Parse<DRImprove>("\t3\t1\t50");
    EXPECT_EQ(improves->GetDataRow(3)->Category(), DRImprove::ImproveCategory::Income);
    EXPECT_EQ(improves->GetDataRow(3)->Lv(), 50);

    const auto library = Parse<DRLibrary>("\t31\t1\t3\t60\t0.15\tLibrary_Desc\tLibrary_Icon");
    const DRLibrary* study = library->GetDataRow(31);
    EXPECT_EQ(study->Lv(), 1);
    EXPECT_EQ(study->Type(), ArenaType::Stone);
    EXPECT_DOUBLE_EQ(study->Cost(), 60.0);
    EXPECT_FLOAT_EQ(study->Time(), 0.15f);
    EXPECT_EQ(study->Des(), "Library_Desc");
    EXPECT_EQ(study->Icon(), "Library_Icon");

    const auto treasures = Parse<DRTreasure>("\t4\t4\t120\t0.25");
    EXPECT_EQ(treasures->GetDataRow(4)->Lv(), 4);
    EXPECT_EQ(treasures->GetDataRow(4)->Cost(), 120);
    EXPECT_FLOAT_EQ(treasures->GetDataRow(4)->Para(), 0.25f);
}

TEST(ClubRowsTest, DecorateReadsItsVectorsAndReplacements)
{
    // Row 103 gives two numbers for its scale and row 104 gives three, to show what happens to z
    // in each case. Row 104 also leaves the replacement list empty.
    const auto table =
        Parse<DRDecorate>("\t103\t8\t50\tDeco_Icon\t1,1\tDes\t4\tScene\t2,3\t25\tBow1,Bow2,Arrows\n"
                          "\t104\t8\t75\tDeco_Icon\t1.5,2,0.5\tDes\t10\tScene\t2,3,9\t40\t");
    const DRDecorate* facility = table->GetDataRow(103);
    EXPECT_EQ(facility->ArenaType(), ArenaType::Archery);
    EXPECT_EQ(facility->Lv(), 50);
    EXPECT_EQ(facility->Icon(), "Deco_Icon");
    // With two numbers, z of the scale stays 0. A third number is taken over, as the 0.5 in row
    // 104 shows.
    EXPECT_EQ(facility->Scale(), (engine::Vector3{1.0f, 1.0f, 0.0f}));
    EXPECT_EQ(facility->Des(), "Des");
    EXPECT_EQ(facility->Type(), DRDecorate::DecorationType::Facility);
    EXPECT_EQ(facility->AtlasName(), "Scene");
    EXPECT_EQ(facility->PScale(), (engine::Vector3{2.0f, 3.0f, 1.0f}));
    EXPECT_EQ(facility->PCount(), 25);
    ASSERT_TRUE(facility->ReplaceImageNames().has_value());
    EXPECT_THAT(*facility->ReplaceImageNames(), ElementsAre("Bow1", "Bow2", "Arrows"));

    const DRDecorate* flower = table->GetDataRow(104);
    EXPECT_EQ(flower->Scale(), (engine::Vector3{1.5f, 2.0f, 0.5f}));
    // The plane scale differs from the scale: its z is 1 whether the cell holds two numbers or
    // three, so the 9 in this row is ignored.
    EXPECT_EQ(flower->PScale(), (engine::Vector3{2.0f, 3.0f, 1.0f}));
    EXPECT_FALSE(flower->ReplaceImageNames().has_value());
}

// Counterpart of Parse for text that must be refused. It returns the message so that the caller
// can check which column was blamed, and prints the text if the table was accepted after all.
template <class T> std::string ParseError(const std::string& text)
{
    framework::DataTable<T> table;
    std::string error;
    EXPECT_FALSE(ParseTable(table, text, &error)) << text;
    return error;
}

TEST(ClubRowsTest, ABrokenCellFailsTheTableAndNamesTheColumn)
{
    // Scale and plane scale need two numbers, the arena list of a club one.
    EXPECT_THAT(ParseError<DRDecorate>("\t1\t1\t10\tI\t1\tD\t2\tScene\t2,1\t20\t"), HasSubstr("Column 5"));
    // Column numbers in the messages count the empty cell before the first tab as 0. Here the
    // scale in column 5 is complete, so the error has to come from the single number in column 9.
    EXPECT_THAT(ParseError<DRDecorate>("\t1\t1\t10\tI\t1,1\tD\t2\tScene\t2\t20\t"), HasSubstr("Column 9"));
    EXPECT_THAT(
        ParseError<DRMap>(
            "\t1\tScene\t1\t\t5\t5\t5\t1\t2\tName\t4\t\t\tLock\tUnlock\t0\t0\t20\t0.5\t0.1\tC\t0.2\t100\t0"),
        HasSubstr("Column 4"));
    // A word where the level is expected must fail the row instead of reading as 0.
    EXPECT_THAT(ParseError<DRArena>("\t1\t1\t1\tone\t1\t60\t5"), HasSubstr("Column 4"));
    // This row stops after column 5, so the desk number in column 6 is not there. A cell that does
    // not exist is an error, unlike the empty cells that some columns accept.
    EXPECT_THAT(ParseError<DRReception>("\t101\t1\t1\t6\t20"), HasSubstr("Column 6"));
}

// ---------------------------------------------------------------------------------------------
// Next levels

TEST(ClubLevelsTest, ArenaLevelsFollowTheirKindAndAttribute)
{
    // The columns are id, kind, attribute, level, para, cost and condition. Row 2102 has the right
    // attribute and level but another kind, and stands before row 1102, so a search that forgot
    // the kind would pick it. Rows 1102 and 1103 share the key 1, 1, 2.
    const auto table = Parse<DRArena>("\t1101\t1\t1\t1\t1\t60\t5\n"
                                      "\t1201\t1\t2\t1\t12\t18\t0\n"
                                      "\t2102\t2\t1\t2\t2\t99\t0\n"
                                      "\t1102\t1\t1\t2\t2\t\t0\n"
                                      "\t1103\t1\t1\t2\t9\t1\t0\n");
    const DRArena* first = table->GetDataRow(1101);
    // This overload searches the table it is given, so the test needs nothing in the game's
    // registry.
    const DRArena* second = first->GetNextUpgradeInfo(*table);
    // Of two rows with the next key, the first in table order.
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Id(), 1102);
    // An empty cost reads 0 and, with no level above, is the last level.
    EXPECT_EQ(second->Cost(), 0.0);
    // Row 1103 has a cost of 1 and still leads nowhere: a line ends where no row of the next level
    // exists, not where the price is 0.
    EXPECT_EQ(table->GetDataRow(1103)->GetNextUpgradeInfo(*table), nullptr);
    // Another attribute of the same kind does not continue the line.
    EXPECT_EQ(table->GetDataRow(1201)->GetNextUpgradeInfo(*table), nullptr);
    // The arguments after the kind are the attribute and then the level. Swapping them would look
    // for attribute 2 at level 1, which PlumPile does not have here.
    EXPECT_EQ(DRArena::Get(*table, ArenaType::PlumPile, 1, 2)->Id(), 2102);
    EXPECT_EQ(DRArena::Get(*table, ArenaType::PlumPile, 1, 1), nullptr);
}

TEST(ClubLevelsTest, ReceptionLevelsLeadToRegistrationSpeedOfTheSameDesk)
{
    // The columns are id, level, attribute, para, cost and desk. Rows 104 and 205 stand before the
    // wanted row 204; the first belongs to desk 1 and the second has attribute 2, so the search
    // must check both.
    const auto table = Parse<DRReception>("\t203\t3\t1\t5\t40\t2\n"
                                          "\t299\t3\t7\t5\t40\t2\n"
                                          "\t104\t4\t1\t4\t50\t1\n"
                                          "\t205\t4\t2\t4\t50\t2\n"
                                          "\t204\t4\t1\t4\t50\t2\n");
    for (int id : {203, 299})
    {
        SCOPED_TRACE(id);
        // Row 299 has attribute 7 but still leads to row 204 with attribute 1. The next level
        // keeps the desk and raises the level by one, while the attribute looked for is fixed at
        // 1.
        const DRReception* next = table->GetDataRow(id)->GetNextUpgradeInfo(*table);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->Id(), 204);
    }
    EXPECT_EQ(table->GetDataRow(204)->GetNextUpgradeInfo(*table), nullptr);
    // The arguments are desk, attribute and level. Row 204 differs from this one in its desk
    // alone.
    EXPECT_EQ(DRReception::Get(*table, 1, 1, 4)->Id(), 104);
}

TEST(ClubLevelsTest, RecruitLevelsFollowTheirAttribute)
{
    // Rows hold id, level, attribute, para and cost. Row 2 is already at level 2 but belongs to
    // attribute 2, so the walk from row 1 must pass over it and reach row 3.
    const auto table = Parse<DRRecuit>("\t1\t1\t1\t6\t30\n\t2\t2\t2\t9\t10\n\t3\t2\t1\t7\t\n");
    const DRRecuit* next = table->GetDataRow(1)->GetNextUpgradeInfo(*table);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Id(), 3);
    EXPECT_FLOAT_EQ(next->Para(), 7.0f);
    EXPECT_EQ(next->GetNextUpgradeInfo(*table), nullptr);
    EXPECT_EQ(DRRecuit::Get(*table, 2, 2)->Id(), 2);
}

// Puts a data-table service with the given tables in the game's registry for one test.
class LoadedTables
{
public:
    // Points the registry at this object's own service and remembers what was there. Objects that
    // overlap must be destroyed in reverse order of creation, as locals are, or an earlier pointer
    // would be put back too soon.
    LoadedTables() : m_Previous(GameEntry::DataTable) { GameEntry::DataTable = &m_Service; }
    // The body of the destructor runs before the members are destroyed, so the registry is
    // switched back while the service still exists.
    ~LoadedTables() { GameEntry::DataTable = m_Previous; }
    // Copying is ruled out because the registry holds the address of one particular object's
    // service, and a copy's destructor would reset the registry a second time.
    LoadedTables(const LoadedTables&) = delete;
    LoadedTables& operator=(const LoadedTables&) = delete;

    // Creates the table inside the registered service, where rows can find it through
    // GameEntry::DataTable. The service owns it, so the reference must not be used after this
    // object is gone.
    template <class T> const framework::DataTable<T>& Load(const std::string& text)
    {
        auto* table = m_Service.CreateDataTable<T>();
        std::string error;
        EXPECT_TRUE(m_Service.ParseData(table, text, {}, &error)) << error;
        return *table;
    }

private:
    framework::DataTableComponent* m_Previous;
    framework::DataTableComponent m_Service;
};

TEST(ClubLevelsTest, TheSharedInterfaceWalksALineInTheLoadedTables)
{
    LoadedTables tables;
    const auto& arenas =
        tables.Load<DRArena>("\t1\t1\t2\t1\t12\t18\t0\n\t2\t1\t2\t2\t10.6\t36\t0\n\t3\t1\t2\t3\t9.3\t\t0");
    tables.Load<DRReception>("\t101\t1\t1\t6\t20\t1\n\t102\t2\t1\t5.7\t\t1");
    tables.Load<DRRecuit>("\t1\t1\t1\t6\t30\n\t2\t2\t1\t7\t");

    std::vector<float> paras;
    // Views the table's own row through the shared interface. From here on the walk uses the
    // parameterless call, which finds the table through the registry, so the LoadedTables object
    // has to outlive every level held here.
    std::shared_ptr<const IUpgradeInfo> level = BorrowUpgradeInfo(arenas.GetDataRow(1));
    while (level != nullptr)
    {
        paras.push_back(level->Para());
        level = level->GetNextUpgradeInfo();
    }
    // Three values mean that the walk visited each level once and stopped by itself after level 3,
    // for which no successor exists.
    EXPECT_THAT(paras, ElementsAre(12.0f, 10.6f, 9.3f));
    // Rows are handed out as themselves, not as copies.
    EXPECT_EQ(arenas.GetDataRow(1)->GetNextUpgradeInfo().get(), arenas.GetDataRow(2));

    // Goes through the registry and the base interface, so it checks the reception row's own
    // override and not the overload that takes a table.
    const IUpgradeInfo& desk = *GameEntry::DataTable->GetDataTable<DRReception>()->GetDataRow(101);
    EXPECT_EQ(desk.GetNextUpgradeInfo()->Level(), 2);
    const IUpgradeInfo& recruit = *GameEntry::DataTable->GetDataTable<DRRecuit>()->GetDataRow(1);
    EXPECT_EQ(recruit.GetNextUpgradeInfo()->Cost(), 0.0);
    EXPECT_EQ(recruit.GetNextUpgradeInfo()->GetNextUpgradeInfo(), nullptr);
}

TEST(ClubLevelsTest, WithoutItsLoadedTableARowFindsNoNextLevelAndSaysWhy)
{
    // This table holds level 2, but it stands on its own and is not in the registry. The null
    // result below therefore comes from the arena table not being loaded, not from a line that has
    // ended.
    const auto arenas = Parse<DRArena>("\t1\t1\t2\t1\t12\t18\t0\n\t2\t1\t2\t2\t10\t\t0");
    LoadedTables tables;
    tables.Load<DRRecuit>("\t1\t1\t1\t6\t30");
    // Starts after the tables are loaded, so that the captured errors come from the lookup alone.
    // The check below allows exactly one.
    Tests::LogCapture log;
    EXPECT_EQ(arenas->GetDataRow(1)->GetNextUpgradeInfo(), nullptr);
    EXPECT_THAT(log.At(engine::LogLevel::Error), ElementsAre("Data table 'Arena' is not loaded."));
}

// ---------------------------------------------------------------------------------------------
// Lookups

TEST(ClubLookupsTest, IncomeUsesTheLastStepAtOrBelowTheLevel)
{
    // Columns are id, kind, level, multiple, base and extra. The kinds are interleaved so that a
    // lookup has to filter by kind, and the rows with ids 209, 150 and 103 are arranged to tell
    // three possible meanings of the highest level apart.
    const auto table = Parse<DRIncome>("\t101\t1\t1\t1\t4\t1.5\n"
                                       "\t201\t2\t1\t1\t8\t2\n"
                                       "\t102\t1\t10\t2\t17.5\t1.5\n"
                                       "\t209\t2\t200\t128\t90\t2\n"
                                       "\t150\t2\t300\t256\t99\t2\n"
                                       "\t103\t1\t25\t4\t62.5\t1.5\n");
    struct Case
    {
        int level;
        int stepId;
        float income; // in a club whose incomes are tripled
    };
    // Income is (base + extra * levels above the step * step multiple) * club multiple. At level
    // 24 the step is the one from level 10, so 17.5 + 1.5 * 14 * 2 = 59.5, and the club triples it
    // to 178.5. Levels 9 and 10 and levels 24 and 25 sit on either side of a step change, and 400
    // lies far above the last step.
    const Case cases[] = {
        {1, 101, 12.0f},      {9, 101, (4.0f + 1.5f * 8 * 1) * 3},
        {10, 102, 17.5f * 3}, {24, 102, (17.5f + 1.5f * 14 * 2) * 3},
        {25, 103, 62.5f * 3}, {400, 103, (62.5f + 1.5f * 375 * 4) * 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        const DRIncome* step = DRIncome::GetStep(*table, ArenaType::Wooden, c.level);
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->Id(), c.stepId);
        EXPECT_FLOAT_EQ(step->Income(c.level, 3), c.income);
    }
    // There is no fallback: a level below the first step finds nothing, and neither does a kind
    // without rows.
    EXPECT_EQ(DRIncome::GetStep(*table, ArenaType::Wooden, 0), nullptr);
    EXPECT_EQ(DRIncome::GetStep(*table, ArenaType::Stone, 50), nullptr);
    // The highest level is that of the largest id, not the largest level nor the last line.
    EXPECT_EQ(DRIncome::MaxLevel(*table), 200);
    // An empty table has no largest id and gives 0.
    EXPECT_EQ(DRIncome::MaxLevel(framework::DataTable<DRIncome>()), 0);
}

TEST(ClubLookupsTest, StepsMilestonesDecorationsStudiesAndBuildsAreFoundByTheirKeys)
{
    const auto attributes =
        Parse<DRAttribute>("\t11\t11\t500\t0\n\t106\t6\t1000\t1\n\t12\t12\t750\t0\n\t111\t11\t9\t1");
    // The number passed in is the capacity already reached and the row found is the next one: 10
    // leads to level 11 and 5 leads to level 6. Both types have a row for level 11, so the type
    // must be part of the search.
    EXPECT_EQ(DRAttribute::GetNextStep(*attributes, DRAttribute::AttributeType::Normal, 10)->Id(), 11);
    EXPECT_EQ(DRAttribute::GetNextStep(*attributes, DRAttribute::AttributeType::Inner, 10)->Id(), 111);
    EXPECT_EQ(DRAttribute::GetNextStep(*attributes, DRAttribute::AttributeType::Inner, 5)->Id(), 106);
    EXPECT_EQ(DRAttribute::GetNextStep(*attributes, DRAttribute::AttributeType::Normal, 12), nullptr);

    const auto improves = Parse<DRImprove>("\t1\t2\t10\n\t2\t2\t25\n\t3\t2\t50");
    EXPECT_EQ(DRImprove::GetNextMilestone(*improves, 0)->Lv(), 10);
    // The search is strictly above the given level. Standing exactly on milestone 10 gives 25, and
    // standing on the last one gives null.
    EXPECT_EQ(DRImprove::GetNextMilestone(*improves, 10)->Lv(), 25);
    EXPECT_EQ(DRImprove::GetNextMilestone(*improves, 49)->Lv(), 50);
    EXPECT_EQ(DRImprove::GetNextMilestone(*improves, 50), nullptr);

    // Rows 101 and 199 share kind and level but differ in decoration type. The lookup does not ask
    // for the type and returns the one that comes first in the table.
    const auto decorations = Parse<DRDecorate>("\t101\t1\t10\tI\t1,1\tD\t2\tScene\t2,1\t40\ta,b,c\n"
                                               "\t201\t2\t10\tI\t1,1\tD\t2\tScene\t2,1\t40\ta,b,c\n"
                                               "\t199\t1\t10\tI\t1,1\tD\t3\tScene\t2,1\t40\ta");
    EXPECT_EQ(DRDecorate::Get(*decorations, ArenaType::Wooden, 10)->Id(), 101);
    EXPECT_EQ(DRDecorate::Get(*decorations, ArenaType::PlumPile, 10)->Id(), 201);
    // Levels must match exactly. Row 101 at level 10 does not stand in for level 25, unlike an
    // income step, which stays valid until the next one begins.
    EXPECT_EQ(DRDecorate::Get(*decorations, ArenaType::Wooden, 25), nullptr);

    const auto library =
        Parse<DRLibrary>("\t10\t0\t1\t0\t0\tD\tI\n\t11\t1\t1\t30\t0.15\tD\tI\n\t20\t0\t2\t0\t0\tD\tI");
    EXPECT_EQ(DRLibrary::Get(*library, ArenaType::Wooden, 1)->Id(), 11);
    EXPECT_EQ(DRLibrary::Get(*library, ArenaType::PlumPile, 0)->Id(), 20);
    // Level 0 is a real row in this table, so a missing level 1 must give null and must not fall
    // back to it.
    EXPECT_EQ(DRLibrary::Get(*library, ArenaType::PlumPile, 1), nullptr);

    // Two builds of the same kind: the lookup by kind returns the first in table order. The
    // shipped tables are checked further down to hold one build per kind.
    const auto builds = Parse<DRBuild>("\t1\t1\t1\t60\tI\tN\tP\t6\tE\tF\t1\t10\tD\n"
                                       "\t7\t1\t1\t90\tI\tN\tP\t6\tE\tF\t1\t10\tD\n");
    EXPECT_EQ(DRBuild::GetByType(*builds, ArenaType::Wooden)->Id(), 1);
    EXPECT_EQ(DRBuild::GetByType(*builds, ArenaType::Pole), nullptr);
}

// ---------------------------------------------------------------------------------------------
// The shipped tables

template <class T> std::unique_ptr<framework::DataTable<T>> LoadShipped(const char* tableName)
{
    // Reads the file from the source tree, under the relative path that the game's own helper
    // builds from the table name.
    const std::string text = Tests::ReadFile(Tests::SourceDir() / AssetUtility::GetDataTableAsset(tableName));
    // Reported separately from parsing so that a lost file is not mistaken for a format error.
    // Neither check stops the load, so the caller receives a table object in either case.
    EXPECT_FALSE(text.empty()) << tableName << " is missing or empty";
    auto table = std::make_unique<framework::DataTable<T>>();
    std::string error;
    EXPECT_TRUE(ParseTable(*table, text, &error)) << tableName << ": " << error;
    return table;
}

// Shares one set of shipped tables between the tests of this suite, so the files are read once.
// The tests must treat the tables as read-only, because a change made by one would be seen by
// those that run after it.
class ShippedClubTablesTest : public ::testing::Test
{
protected:
    // GoogleTest runs this once before the first test of the suite. Ownership moves from the
    // unique pointers into the static raw pointers, and TearDownTestSuite has to delete each of
    // them: a table added here needs a line there too.
    static void SetUpTestSuite()
    {
        s_Maps = LoadShipped<DRMap>("Map").release();
        s_Builds = LoadShipped<DRBuild>("Build").release();
        s_Arenas = LoadShipped<DRArena>("Arena").release();
        s_Receptions = LoadShipped<DRReception>("Reception").release();
        s_Recruits = LoadShipped<DRRecuit>("Recuit").release();
        s_UpgradeUIs = LoadShipped<DRUpgradeUI>("UpgradeUI").release();
        s_Incomes = LoadShipped<DRIncome>("Income").release();
        s_Attributes = LoadShipped<DRAttribute>("Attribute").release();
        s_Improves = LoadShipped<DRImprove>("Improve").release();
        s_Decorates = LoadShipped<DRDecorate>("Decorate").release();
        s_Libraries = LoadShipped<DRLibrary>("Library").release();
    }

    static void TearDownTestSuite()
    {
        delete s_Maps;
        delete s_Builds;
        delete s_Arenas;
        delete s_Receptions;
        delete s_Recruits;
        delete s_UpgradeUIs;
        delete s_Incomes;
        delete s_Attributes;
        delete s_Improves;
        delete s_Decorates;
        delete s_Libraries;
    }

    // Walks a line of levels from its first row: levels 1, 2, ... each one step on, every level but
    // the last with a price, the last without. Returns the rows in level order.
    template <class Row, class First>
    static std::vector<const Row*> Chain(const framework::DataTable<Row>& table, First first,
                                         const char* what)
    {
        // The vector holds pointers into the given table, so it may be used only while that table
        // lives. A missing first row is a failure and gives an empty vector.
        std::vector<const Row*> chain;
        const Row* row = first;
        if (row == nullptr)
        {
            ADD_FAILURE() << what << " has no level 1";
            return chain;
        }
        EXPECT_EQ(row->Level(), 1) << what;
        while (row != nullptr)
        {
            chain.push_back(row);
            // Uses the same rule as the game to step on, but with an explicit table, so that the
            // shipped tables need not be registered.
            const Row* next = row->GetNextUpgradeInfo(table);
            if (next != nullptr)
            {
                // The cost on a row is the price of leaving its level, not of reaching it. That is
                // why the last row of a line must have none.
                EXPECT_GT(row->Cost(), 0.0)
                    << what << " level " << row->Level() << " leads on without a price";
                EXPECT_EQ(next->Level(), row->Level() + 1) << what;
            }
            else
            {
                EXPECT_EQ(row->Cost(), 0.0) << what << " ends at level " << row->Level() << " with a price";
            }
            row = next;
        }
        // One level on its own would pass the checks above, yet it would leave the player with
        // nothing to buy.
        EXPECT_GT(chain.size(), 1u) << what << " has nothing to upgrade";
        return chain;
    }

    // Returns null when the map table has no such id, so callers assert before they use it.
    static const DRMap* Club(int id) { return s_Maps->GetDataRow(id); }

    static inline framework::DataTable<DRMap>* s_Maps = nullptr;
    static inline framework::DataTable<DRBuild>* s_Builds = nullptr;
    static inline framework::DataTable<DRArena>* s_Arenas = nullptr;
    static inline framework::DataTable<DRReception>* s_Receptions = nullptr;
    static inline framework::DataTable<DRRecuit>* s_Recruits = nullptr;
    static inline framework::DataTable<DRUpgradeUI>* s_UpgradeUIs = nullptr;
    static inline framework::DataTable<DRIncome>* s_Incomes = nullptr;
    static inline framework::DataTable<DRAttribute>* s_Attributes = nullptr;
    static inline framework::DataTable<DRImprove>* s_Improves = nullptr;
    static inline framework::DataTable<DRDecorate>* s_Decorates = nullptr;
    static inline framework::DataTable<DRLibrary>* s_Libraries = nullptr;
};

// The tests that cover each kind loop over this list. A new kind must be added here and given a
// build row, because the size of the build table is compared with the length of this list.
constexpr ArenaType AllKinds[] = {ArenaType::Wooden,     ArenaType::PlumPile, ArenaType::Stone,
                                  ArenaType::TieTouGong, ArenaType::Balance,  ArenaType::Sword,
                                  ArenaType::Dart,       ArenaType::Archery,  ArenaType::Pole};

TEST_F(ShippedClubTablesTest, FourClubsOfferEveryKindWithRisingIncomesAndPrices)
{
    // The rest of the test assumes the ids 1 to 4, and the loop compares each club with the one
    // before it.
    ASSERT_EQ(s_Maps->Count(), 4);
    // Collects the builds offered by the clubs already visited. It is extended at the end of each
    // pass, so during the checks it does not yet contain the current club's own builds.
    std::set<std::int32_t> offeredBefore;
    const DRMap* previous = nullptr;
    for (int id = 1; id <= 4; ++id)
    {
        SCOPED_TRACE(id);
        const DRMap* club = Club(id);
        ASSERT_NE(club, nullptr);
        const auto& ids = club->ArenaIds();
        EXPECT_EQ(club->EmptyArea(), static_cast<int>(ids.size()));
        std::set<std::int32_t> offered(ids.begin(), ids.end());
        // The set drops duplicates, so a smaller size than the list means that an id is repeated.
        EXPECT_EQ(offered.size(), ids.size()) << "a kind offered twice";
        // Each club keeps the kinds before it and names exactly the ones it adds.
        std::vector<std::string> added;
        for (std::int32_t buildId : ids)
        {
            const DRBuild* build = s_Builds->GetDataRow(buildId);
            ASSERT_NE(build, nullptr) << "build " << buildId;
            // A saved arena finds its build row by kind: one row per kind keeps the two in step.
            EXPECT_EQ(DRBuild::GetByType(*s_Builds, build->Type()), build);
            // Names are collected in the order of the club's build list. The comparison further
            // down is between vectors, so the club must name its new arenas in that same order.
            if (offeredBefore.count(buildId) == 0)
            {
                added.push_back(build->Name());
            }
        }
        for (std::int32_t before : offeredBefore)
        {
            EXPECT_EQ(offered.count(before), 1u) << "club drops kind " << before;
        }
        if (id == 1)
        {
            EXPECT_FALSE(club->NewArenaNames().has_value());
            // The tutorial builds the first kind the build form lists, and sends its visitor to Wooden.
            EXPECT_EQ(s_Builds->GetDataRow(ids.front())->Type(), ArenaType::Wooden);
            // Robbers need 3 arenas in club 1 and challengers 4.
            EXPECT_GE(ids.size(), 4u);
            EXPECT_DOUBLE_EQ(club->UnlockCost(), 0.0);
        }
        else
        {
            ASSERT_TRUE(club->NewArenaNames().has_value());
            EXPECT_EQ(*club->NewArenaNames(), added);
            // The clubs are visited in rising order, so from club 2 on the previous club is set.
            // Multiple, unlock cost and starting coins must rise strictly, while capacities may
            // stay the same.
            EXPECT_GT(club->IncomeMutiple(), previous->IncomeMutiple());
            EXPECT_GT(club->UnlockCost(), previous->UnlockCost());
            EXPECT_GT(club->DefaultCoin(), previous->DefaultCoin());
            EXPECT_GE(club->PeopleCount(), previous->PeopleCount());
            EXPECT_GE(club->StrengthNum(), previous->StrengthNum());
            EXPECT_GT(club->ChapterId(), 0);
        }
        // Until every kind is built a visitor may find no arena; the chance never reaches 1 before.
        const float lastChance =
            club->BaseFulfill() + club->AddFulfill() * static_cast<float>(ids.size() - 2);
        // The value above is the chance with all but one kind built. The base chance belongs to
        // the first arena and each further one adds the increment, so n - 1 arenas add it n - 2
        // times. With 5 kinds, a base of 0.5 and an increment of 0.1 it would be 0.5 + 3 * 0.1 =
        // 0.8.
        EXPECT_GT(club->BaseFulfill(), 0.0f);
        EXPECT_GT(club->AddFulfill(), 0.0f);
        EXPECT_LT(lastChance, 1.0f);
        EXPECT_GT(club->ChallengeDebuff(), 0.0f);
        EXPECT_LT(club->ChallengeDebuff(), 1.0f);
        offeredBefore.insert(ids.begin(), ids.end());
        previous = club;
    }
    // Together with the row count below, this means that each build row is offered by at least one
    // club.
    EXPECT_EQ(offeredBefore.size(), std::size(AllKinds));
    EXPECT_EQ(s_Builds->Count(), static_cast<int>(std::size(AllKinds)));
}

TEST_F(ShippedClubTablesTest, EveryArenaKindHasCompleteLinesOfPlacesAndTeachingTime)
{
    for (ArenaType kind : AllKinds)
    {
        SCOPED_TRACE(static_cast<int>(kind));
        const DRBuild* build = DRBuild::GetByType(*s_Builds, kind);
        ASSERT_NE(build, nullptr);
        EXPECT_GT(build->Cost(), 0.0);
        EXPECT_GT(build->BaseCost(), 0.0f);
        // Route arenas let more trainees on; the others build stations.
        const bool route = kind == ArenaType::PlumPile || kind == ArenaType::Balance;
        // The show type decides which upgrade lines the arena gets, so a kind with the wrong type
        // would be offered the wrong wording.
        EXPECT_EQ(build->ShowType(),
                  route ? DRBuild::ArenaShowType::ExpansionStaff : DRBuild::ArenaShowType::BuildFacility);

        // Attribute 1 is the line of places and attribute 2, further down, the teaching time. Both
        // are walked from level 1.
        const auto places = Chain(*s_Arenas, DRArena::Get(*s_Arenas, kind, 1, 1), "places");
        for (std::size_t i = 0; i < places.size(); ++i)
        {
            EXPECT_EQ(places[i]->Para(), static_cast<float>(i + 1)) << "one more place per level";
        }
        // The build row states the full number of places, and it must equal what the last level of
        // the line grants.
        EXPECT_EQ(build->Facility(), static_cast<int>(places.back()->Para()));
        // A condition is the level required for leaving a row. Nothing follows the last row, so it
        // has none, and the loop below stops one short of it: with 5 levels it compares the rows
        // at index 1 to 3.
        EXPECT_EQ(places.back()->Condition(), 0);
        for (std::size_t i = 1; i + 1 < places.size(); ++i)
        {
            EXPECT_GT(places[i]->Condition(), places[i - 1]->Condition());
        }
        // The conditions must be reachable teaching-income levels.
        EXPECT_LE(places[places.size() - 2]->Condition(), DRIncome::MaxLevel(*s_Incomes));

        const auto times = Chain(*s_Arenas, DRArena::Get(*s_Arenas, kind, 2, 1), "teaching time");
        for (std::size_t i = 1; i < times.size(); ++i)
        {
            // Here a smaller value is the improvement: each level teaches faster. The check after
            // the price loop keeps the fastest time above 0.
            EXPECT_LT(times[i]->Para(), times[i - 1]->Para());
        }
        for (const auto* line : {&places, &times})
        {
            // The last row is left out because its cost is 0 and would break the rising order.
            for (std::size_t i = 1; i + 1 < line->size(); ++i)
            {
                EXPECT_GT((*line)[i]->Cost(), (*line)[i - 1]->Cost()) << "prices grow along a line";
            }
        }
        EXPECT_GT(times.back()->Para(), 0.0f);
    }
}

TEST_F(ShippedClubTablesTest, EveryDeskAndRecruitingHaveCompleteLines)
{
    std::vector<const DRReception*> firstDesk;
    // The desk numbers run from 1 to 8, and each needs a complete line of its own.
    for (int index = 1; index <= 8; ++index)
    {
        SCOPED_TRACE(index);
        const auto desk = Chain(*s_Receptions, DRReception::Get(*s_Receptions, index, 1, 1), "desk");
        if (index == 1)
        {
            // Desk 1 comes first and serves as the reference for the other seven.
            firstDesk = desk;
            continue;
        }
        // Visitors are timed by the first row of their level whatever the desk, so every desk must
        // register as fast as the form says.
        ASSERT_EQ(desk.size(), firstDesk.size());
        // The sizes were asserted equal just before, so the same index is valid in both lines.
        for (std::size_t i = 0; i < desk.size(); ++i)
        {
            EXPECT_EQ(desk[i]->Para(), firstDesk[i]->Para());
        }
    }
    for (std::size_t i = 1; i < firstDesk.size(); ++i)
    {
        // Comparing desk 1 alone is enough, since the loop above holds the other desks to the same
        // values.
        EXPECT_LT(firstDesk[i]->Para(), firstDesk[i - 1]->Para());
    }
    // The tutorial raises desk 1 above level 2 and recruiting above level 1.
    EXPECT_GE(firstDesk.size(), 3u);

    const auto recruiting = Chain(*s_Recruits, DRRecuit::Get(*s_Recruits, 1, 1), "recruiting");
    for (std::size_t i = 1; i < recruiting.size(); ++i)
    {
        // Recruiting improves by rising, unlike the registration and teaching times. The last test
        // in these pages uses this value as visitors per minute.
        EXPECT_GT(recruiting[i]->Para(), recruiting[i - 1]->Para());
    }
}

TEST_F(ShippedClubTablesTest, UpgradeFormsHaveALineForEveryUpgrade)
{
    // Returns the rows of one type in table order. It needs no capture for the table, because the
    // fixture's pointer is static.
    auto lines = [](DRUpgradeUI::UpgradeType type)
    { return s_UpgradeUIs->GetDataRows([type](const DRUpgradeUI& row) { return row.Type() == type; }); };
    ASSERT_FALSE(lines(DRUpgradeUI::UpgradeType::Recruit).empty());
    EXPECT_EQ(lines(DRUpgradeUI::UpgradeType::Recruit).front()->SubType(), 1);
    ASSERT_FALSE(lines(DRUpgradeUI::UpgradeType::Reception).empty());
    EXPECT_EQ(lines(DRUpgradeUI::UpgradeType::Reception).front()->SubType(), 1);

    // Every arena, whatever its show type, gets exactly one line per attribute.
    for (auto showType : {DRBuild::ArenaShowType::BuildFacility, DRBuild::ArenaShowType::ExpansionStaff})
    {
        SCOPED_TRACE(static_cast<int>(showType));
        // A multiset keeps duplicates. If two lines served attribute 1 the result would be {1, 1,
        // 2, 3} and fail, where a plain set would hide it.
        std::multiset<int> attributes;
        for (const DRUpgradeUI* line : lines(DRUpgradeUI::UpgradeType::Arena))
        {
            // Lines with show type None apply to both sorts of arena and are therefore counted in
            // both passes.
            if (line->ArenaShowType() == DRBuild::ArenaShowType::None || line->ArenaShowType() == showType)
            {
                // The last two digits of the subtype are the attribute: 201 stands for attribute
                // 1.
                attributes.insert(line->SubType() % 100);
            }
        }
        EXPECT_EQ(attributes, (std::multiset<int>{1, 2, 3}));
    }
    for (const DRUpgradeUI* line : s_UpgradeUIs->GetAllDataRows())
    {
        // The second icon and the text for the highest level are not required, so they are left
        // out of these checks.
        EXPECT_FALSE(line->Icon1().empty());
        EXPECT_FALSE(line->TitleName().empty());
        EXPECT_FALSE(line->ContentName().empty());
        EXPECT_FALSE(line->Attribute().empty());
    }
}

TEST_F(ShippedClubTablesTest, IncomeStepsAndMilestonesAgreeForEveryKind)
{
    const int maxLevel = DRIncome::MaxLevel(*s_Incomes);
    std::vector<int> milestones;
    for (const DRImprove* improve : s_Improves->GetAllDataRows())
    {
        if (!milestones.empty())
        {
            EXPECT_GT(improve->Lv(), milestones.back()) << "milestones out of order";
        }
        // The list is built in table order. Because each entry is checked against the one before
        // it, the last entry is also the highest.
        milestones.push_back(improve->Lv());
    }
    ASSERT_FALSE(milestones.empty());
    EXPECT_EQ(milestones.back(), maxLevel);

    // Declared outside the loop over the kinds on purpose: the first kind fills in the multiples
    // and the later ones are compared with them.
    std::map<int, int> multipleAtLevel;
    for (ArenaType kind : AllKinds)
    {
        SCOPED_TRACE(static_cast<int>(kind));
        const auto steps = s_Incomes->GetDataRows([kind](const DRIncome& row) { return row.Type() == kind; });
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.front()->Lv(), 1) << "levels start at 1";
        EXPECT_EQ(steps.back()->Lv(), maxLevel);
        std::vector<int> stepLevels;
        for (std::size_t i = 0; i < steps.size(); ++i)
        {
            stepLevels.push_back(steps[i]->Lv());
            // The milestone form reads the income multiple by level alone, whatever the kind.
            const auto [it, inserted] = multipleAtLevel.emplace(steps[i]->Lv(), steps[i]->Multiple());
            // Emplacing leaves an existing entry alone, so this compares with the multiple of the
            // first kind that had a step at this level. For that first kind the comparison holds
            // trivially.
            EXPECT_EQ(it->second, steps[i]->Multiple()) << "level " << steps[i]->Lv();
            if (i > 0)
            {
                EXPECT_GT(steps[i]->Lv(), steps[i - 1]->Lv());
                // A new step never pays less than the level before it did.
                const int lv = steps[i]->Lv();
                // The old step is evaluated at its last level and the new one at its first. With
                // the numbers from the income test above, level 9 pays 4 + 1.5 * 8 = 16 and level
                // 10 pays 17.5, so the change of step is no loss. The club multiple is 1 because
                // it scales both sides alike.
                EXPECT_GE(steps[i]->Income(lv, 1), steps[i - 1]->Income(lv - 1, 1)) << "level " << lv;
                EXPECT_EQ(steps[i]->Multiple(), steps[i - 1]->Multiple() * 2);
            }
        }
        // Without the opening step at level 1, the steps must fall exactly on the milestones: none
        // missing, none extra and in the same order.
        EXPECT_EQ(std::vector<int>(stepLevels.begin() + 1, stepLevels.end()), milestones);

        // Each milestone hands out a decoration of this kind.
        for (int lv : milestones)
        {
            EXPECT_NE(DRDecorate::Get(*s_Decorates, kind, lv), nullptr) << "no decoration at " << lv;
        }
    }
}

TEST_F(ShippedClubTablesTest, DecorationsNameTheSpritesTheirPartReplaces)
{
    // How many replacement sprites each decorated part reads.
    const std::map<ArenaType, std::size_t> facilitySprites = {
        {ArenaType::Wooden, 1},     {ArenaType::PlumPile, 1}, {ArenaType::Stone, 2},
        {ArenaType::TieTouGong, 4}, {ArenaType::Balance, 1},  {ArenaType::Sword, 1},
        {ArenaType::Dart, 2},       {ArenaType::Archery, 5},  {ArenaType::Pole, 1},
    };
    // This goes through the rows themselves and not through lookups, so that rows which a search
    // would pass over are checked as well.
    for (const DRDecorate* row : s_Decorates->GetAllDataRows())
    {
        SCOPED_TRACE(row->Id());
        std::size_t needed = 0;
        switch (row->Type())
        {
        case DRDecorate::DecorationType::Floor:
            needed = 3; // ground, grass edge, station stand
            break;
        case DRDecorate::DecorationType::Platform:
            needed = 1;
            break;
        case DRDecorate::DecorationType::Facility:
            // Throws when the kind is not in the map, so a new arena kind needs an entry there
            // before it can have facility decorations.
            needed = facilitySprites.at(row->ArenaType());
            break;
        // The remaining decoration types replace no sprites, so their rows must come without a
        // list.
        default:
            break;
        }
        // An absent list counts as 0. The comparison is for equality, so surplus names fail just
        // like missing ones.
        const std::size_t given = row->ReplaceImageNames().has_value() ? row->ReplaceImageNames()->size() : 0;
        EXPECT_EQ(given, needed);
        EXPECT_FALSE(row->Icon().empty());
        EXPECT_FALSE(row->AtlasName().empty());
        EXPECT_GT(row->PCount(), 0);
        EXPECT_GT(row->Scale().x, 0.0f);
    }
}

TEST_F(ShippedClubTablesTest, LibraryStudiesEveryKindFromLevelZeroToTwo)
{
    for (ArenaType kind : AllKinds)
    {
        SCOPED_TRACE(static_cast<int>(kind));
        const auto levels =
            s_Libraries->GetDataRows([kind](const DRLibrary& row) { return row.Type() == kind; });
        // Trainees have one training clip for each of the study levels 0 to 2.
        ASSERT_EQ(levels.size(), 3u);
        // Exactly three rows exist and each of the levels 0 to 2 is found, which leaves no room
        // for duplicates or further levels.
        for (int lv = 0; lv <= 2; ++lv)
        {
            const DRLibrary* row = DRLibrary::Get(*s_Libraries, kind, lv);
            ASSERT_NE(row, nullptr) << "level " << lv;
            EXPECT_GE(row->Time(), 0.0f);
            EXPECT_LT(row->Time(), 1.0f);
            if (lv == 0)
            {
                // Level 0 is the state before any study, so it costs nothing and has no effect on
                // the time. Exact comparison works because 0 is exact in floating point.
                EXPECT_EQ(row->Time(), 0.0f);
                EXPECT_EQ(row->Cost(), 0.0);
            }
            else
            {
                // The row for the level before was asserted in the previous pass, so it is not
                // null here.
                const DRLibrary* before = DRLibrary::Get(*s_Libraries, kind, lv - 1);
                EXPECT_GT(row->Time(), before->Time());
                EXPECT_GT(row->Cost(), before->Cost());
            }
        }
    }
}

TEST_F(ShippedClubTablesTest, InnerPoolCapacityCanBeBoughtUpToEveryClubsMaximum)
{
    const auto params = LoadShipped<DRParam>("Param");
    // Four starting capacities: the first is for the plain pool and the other three are for the
    // inner pools.
    const auto begin = DRParam::Get(*params, "SwithLimit_Begin").IntList();
    ASSERT_EQ(begin.size(), 4u);
    int plainMax = 0;
    int innerMax = 0;
    for (const DRMap* club : s_Maps->GetAllDataRows())
    {
        plainMax = std::max(plainMax, club->PeopleCount());
        // One attribute line serves all three inner pools, so it has to reach the largest maximum
        // that any club sets for any of them.
        innerMax = std::max({innerMax, club->StrengthNum(), club->SpeedNum(), club->SkillNum()});
        // The tutorial converts five Force trainees in club 1.
        EXPECT_GE(club->StrengthNum(), 5);
        EXPECT_GT(club->PeopleCount(), begin[0]);
    }
    struct Line
    {
        DRAttribute::AttributeType type;
        int from;
        int to;
    };
    // Starts from the smallest of the three inner capacities, so the range also covers the pools
    // that begin higher.
    const int innerFrom = std::min({begin[1], begin[2], begin[3]});
    for (const Line& line : {Line{DRAttribute::AttributeType::Normal, begin[0], plainMax},
                             Line{DRAttribute::AttributeType::Inner, innerFrom, innerMax}})
    {
        SCOPED_TRACE(static_cast<int>(line.type));
        double previous = 0.0;
        // Stops before the maximum, since nothing needs to be bought from there. Going from 5 to 8
        // asks for the steps from 5, 6 and 7.
        for (int capacity = line.from; capacity < line.to; ++capacity)
        {
            const DRAttribute* step = DRAttribute::GetNextStep(*s_Attributes, line.type, capacity);
            ASSERT_NE(step, nullptr) << "no step from capacity " << capacity;
            // Strictly rising prices also rule out that one row answers for two capacities in a
            // row, which would mean a gap in the levels.
            EXPECT_GT(step->Cost(), previous);
            previous = step->Cost();
        }
    }
}

// The first minutes as the tutorial plays them: the starting coins pay for the first arena and the
// upgrades the tutorial insists on, and the second arena follows within a couple of minutes.
TEST_F(ShippedClubTablesTest, ANewPlayerAffordsTheTutorialAndASecondArenaSoon)
{
    const auto params = LoadShipped<DRParam>("Param");
    const DRMap* club = Club(1);
    ASSERT_NE(club, nullptr);
    // The player starts with the general resource from the parameters plus what club 1 hands out.
    const double coins = DRParam::Get(*params, "Defalut_Resource").DoubleList().at(0) + club->DefaultCoin();
    const float costMultiple = DRParam::Get(*params, "Cost_Multiple").FloatValue();

    const DRBuild* first = s_Builds->GetDataRow(club->ArenaIds().at(0));
    double spent = first->Cost();
    // Teaching income from level 1 to above 5.
    for (int level = 1; level <= 5; ++level)
    {
        spent +=
            static_cast<double>(std::pow(costMultiple, static_cast<float>(level - 1))) * first->BaseCost();
    }
    // Desk 1 above level 2, recruiting above level 1.
    spent +=
        DRReception::Get(*s_Receptions, 1, 1, 1)->Cost() + DRReception::Get(*s_Receptions, 1, 1, 2)->Cost();
    // The cost on a row is paid to leave it, so the two desk prices above lead to level 3 and this
    // one leads to recruiting level 2.
    spent += DRRecuit::Get(*s_Recruits, 1, 1)->Cost();
    // The estimate below starts from the coins left over, so it makes sense only when the
    // purchases were affordable.
    ASSERT_LE(spent, coins);

    // Income right after: recruits at level 2, each paying reception and, when it finds the one
    // arena, a run at income level 6.
    const DRIncome* step = DRIncome::GetStep(*s_Incomes, first->Type(), 6);
    ASSERT_NE(step, nullptr);
    // An expected value per visitor: the reception fee comes from each of them, while the teaching
    // income is weighted by the chance of finding the single arena. The club multiple scales both,
    // once by hand and once inside Income.
    const double perVisitor = club->ReceptionIncome() * club->IncomeMutiple() +
                              club->BaseFulfill() * step->Income(6, club->IncomeMutiple());
    const double perMinute = DRRecuit::Get(*s_Recruits, 1, 2)->Para() * perVisitor;
    const DRBuild* second = s_Builds->GetDataRow(club->ArenaIds().at(1));
    // The upper bound allows two minutes of that income on top of the remaining coins. The check
    // after it sets the lower bound, so retuning prices or incomes can break the test in either
    // direction.
    EXPECT_LE(second->Cost(), coins - spent + 2 * perMinute);
    // ... but not at once: the second arena is something to earn.
    EXPECT_GT(second->Cost(), coins - spent);
}

} // namespace
} // namespace Pavondel2
