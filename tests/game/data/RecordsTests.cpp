/*
 * Checks the save records of clubs, arenas, receptions, statues, adventures and robbers: their
 * exact JSON, their reading back, and the rules by which they change. The fixtures put an
 * in-memory store behind GameEntry::Setting, so a record's save goes through SettingHelper into a
 * store that the test can read by key. Table rows are parsed from tab-separated text and turned
 * into records, which are then changed and compared with the stored JSON. Mutating calls mostly
 * take a trailing save flag, and the tests check both what it writes and when nothing is written.
 * GameEntry holds plain pointers shared by all tests, so they are set up before a record is saved
 * and cleared afterwards.
 */
#include "DataTestSupport.h"
#include "engine/storage/PreferenceStore.h"
#include "framework/core/ReferencePool.h"
#include "framework/event/EventComponent.h"
#include "framework/setting/SettingComponent.h"
#include "game/adventure/AdventureChapterPassEventArgs.h"
#include "game/data/SettingExtension.h"
#include "game/data/SettingHelper.h"
#include "game/data/records/AdventureInfo.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/records/RobberInfo.h"
#include "game/data/records/StatueInfo.h"
#include "game/data/records/TraineeInfo.h"
#include "game/data/rows/DRAdventureMap.h"
#include "game/data/rows/DRAdventureMapInfo.h"
#include "game/data/rows/DRChapter.h"
#include "game/data/rows/DRDecorate.h"
#include "game/data/rows/DRRobber.h"
#include "game/frame/GameEntry.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Pavondel2::Tests
{
namespace
{

using engine::ToJson;
using engine::ToObject;

// Records over an in-memory store, so saves can be looked at directly.
class RecordsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The store is shared: the helper writes to it while the test keeps its own handle, so a
        // save can be inspected without going through the code under test. A new one per test
        // keeps keys from leaking between tests.
        m_Store = std::make_shared<engine::PreferenceStore>(engine::PreferenceStore::InMemory());
        m_Setting.SetHelper(std::make_unique<SettingHelper>(m_Store));
        // Records save through this global pointer, so it has to be set before a record is created
        // or changed with saving on.
        GameEntry::Setting = &m_Setting;
    }
    void TearDown() override
    {
        // The setting component dies with the fixture, and some tests point Event and DataTable at
        // locals. Clearing all three keeps the next test from reaching a dead object.
        GameEntry::Setting = nullptr;
        GameEntry::Event = nullptr;
        GameEntry::DataTable = nullptr;
    }

    // A missing key gives a marker that cannot equal a record's JSON, so a save that did not
    // happen shows up as a readable mismatch.
    std::string Stored(const std::string& key) const
    {
        return m_Store->FindString(key).value_or("(nothing)");
    }

    // Parses the text into the table and returns its last row, so one table can be given further
    // rows by later calls. The reference points at a row the table holds, so the table must
    // outlive its use. The check is EXPECT because ASSERT macros need a function returning void.
    template <class T> const T& Row(framework::DataTable<T>& table, const std::string& text)
    {
        std::string error;
        EXPECT_TRUE(ParseTable(table, text, &error)) << error;
        return *table.GetAllDataRows().back();
    }

    std::shared_ptr<engine::PreferenceStore> m_Store;
    framework::SettingComponent m_Setting;
};

// ---- The JSON of fresh records ----

// The saved form is fixed: members in declaration order with inherited ones last, enumerations as
// numbers, no spaces.
TEST_F(RecordsTest, FreshRecordsWriteTheirFixedJson)
{
    framework::DataTable<DRAdventureMapInfo> infos;
    // The leading tab leaves the first column empty; the values after it are the id 5, resource
    // type 1 and item type 3 that appear in the item's JSON below.
    const DRAdventureMapInfo& key = Row(infos, "\t5\t1\t3\t0\t0\tName\tDes\tIcon_Key\t0\n");
    // Statue attributes start at the levels handed in, here 0, whereas the other fresh records
    // below start theirs at 1.
    const AttributeInfo statueLevels[] = {AttributeInfo::Create(1, 0), AttributeInfo::Create(3, 0)};

    // These strings are the save format, so a renamed, reordered or renumbered member breaks here
    // before it breaks existing saves. ArenaInfo shows the inherited part coming last: Attributes
    // follows Level. Its attribute order 1, 3, 2 is part of the expectation too.
    const std::pair<std::string, std::string> cases[] = {
        {ToJson(ClubInfo::Create(1)),
         R"({"Id":1,"Arenas":[],"Receptions":[{"Index":0,"Attributes":[{"Attribute":1,"Level":1}]}],)"
         R"("Recruit":{"Attributes":[{"Attribute":1,"Level":1}]},"TreasureId":0,"RecruitSpeedAddition":0,)"
         R"("ReceptionIncomeAddition":0})"},
        {ToJson(ArenaInfo::Create(2, ArenaType::Stone)),
         R"({"Index":2,"Type":3,"Decorations":[],"Level":0,"Attributes":[{"Attribute":1,"Level":1},)"
         R"({"Attribute":3,"Level":1},{"Attribute":2,"Level":1}]})"},
        {ToJson(ReceptionInfo::Create(4)), R"({"Index":4,"Attributes":[{"Attribute":1,"Level":1}]})"},
        {ToJson(RecruitInfo::Create()), R"({"Attributes":[{"Attribute":1,"Level":1}]})"},
        {ToJson(StatueInfo::Create(6, statueLevels)),
         R"({"Id":6,"Attributes":[{"Attribute":1,"Level":0},{"Attribute":3,"Level":0}]})"},
        {ToJson(DecorationInfo::Create(11, DRDecorate::DecorationType::Floor)), R"({"Id":11,"Type":2})"},
        {ToJson(AttributeInfo::Create(2, 7)), R"({"Attribute":2,"Level":7})"},
        {ToJson(ChapterInfo::Create(2, ChapterType::Obstacle, false)),
         R"({"Id":2,"Passed":false,"Type":3,"SubChapterInfos":[]})"},
        {ToJson(AdventureItemInfo::Create(key)), R"({"Id":5,"ResourceType":1,"Type":3})"},
        {ToJson(RobberDetail::Create(1, 2, 30)),
         R"({"Position":1,"RobberId":2,"Health":30,"SkillTriggerTimes":0,"TouchTimes":0})"},
        {ToJson(RobberInfo::Create()), R"({"Total":0,"Robbers":[],"HeartValue":0})"},
        {ToJson(TraineeInfo{}),
         R"({"Area":0,"AreaIndex":0,"ExpectedArena":0,"Status":0,"QueueIndex":-1,"QueueOrder":0,)"
         R"("TargetIndex":0,"Targets":null,"Position":{"x":0,"y":0,"z":0},"SpawnPosition":0,)"
         R"("Leaving":false,"MovingToInner":false})"},
    };
    for (const auto& [json, expected] : cases)
    {
        EXPECT_EQ(json, expected);
    }
}

TEST_F(RecordsTest, ANewAdventureRecordNestsSubNodesAndIsSavedAtOnce)
{
    framework::DataTable<DRAdventureMap> maps;
    // Cells are split by a bar and hold a number, a type and a letter; brackets hold sub-cells
    // split by semicolons. Type 0 is an empty cell, so 2 and the sub-cell 2 under 3 give no node.
    // What remains is node 1, node 3 with one sub-node of type 2, and node 4 of type 3. The letter
    // does not reach the record.
    const DRAdventureMap& map = Row(maps, "\t7\t1\t1,1,R|2,0,U|3,1,R[1,2,U;2,0,R]|4,3,R\tBg\tS\tN\tI\tL\n");

    const AdventureInfo info = AdventureInfo::Create(map);

    const std::string expected =
        R"({"AdventureMapId":7,"ChapterInfos":[{"Id":1,"Passed":false,"Type":1,"SubChapterInfos":[]},)"
        R"({"Id":3,"Passed":false,"Type":1,"SubChapterInfos":[{"Id":1,"Passed":false,"Type":2,"SubChapterInfos":[]}]},)"
        R"({"Id":4,"Passed":false,"Type":3,"SubChapterInfos":[]}],"ItemInfos":[]})";
    EXPECT_EQ(ToJson(info), expected);
    // No save was called here: Create itself writes the record, under a key ending in the map id.
    EXPECT_EQ(Stored("AdventureInfo_7"), expected);
}

TEST_F(RecordsTest, AMovingTraineeKeepsItsWaypointsAsPositionObjects)
{
    TraineeInfo trainee;
    trainee.Area = AreaType::Registered;
    trainee.AreaIndex = 1;
    trainee.ExpectedArena = ArenaType::Sword;
    trainee.Status = TraineeStatus::Moving;
    trainee.TargetIndex = 3;
    trainee.Targets = std::vector<engine::Vector3>{{1, 2, 0}, {1.5f, -2.25f, 0}, {3, 4, 0}, {5, 6, 0}};
    // 0.1f has no exact binary form, so this checks that the writer prints the short 0.1 and not
    // the longer digits of the float widened to double.
    trainee.Position = {0.1f, 2, 0};
    trainee.SpawnPosition = AreaPosition::Right;
    trainee.MovingToInner = true;

    const std::string json = ToJson(trainee);
    EXPECT_EQ(
        json,
        R"({"Area":1,"AreaIndex":1,"ExpectedArena":6,"Status":2,"QueueIndex":-1,"QueueOrder":0,)"
        R"("TargetIndex":3,"Targets":[{"x":1,"y":2,"z":0},{"x":1.5,"y":-2.25,"z":0},{"x":3,"y":4,"z":0},)"
        R"({"x":5,"y":6,"z":0}],"Position":{"x":0.1,"y":2,"z":0},"SpawnPosition":1,"Leaving":false,)"
        R"("MovingToInner":true})");
    EXPECT_EQ(ToObject<TraineeInfo>(json), trainee);

    TraineeInfo standing = trainee;
    // A missing list is written as null and must come back as no list, which is a different state
    // from an empty one.
    standing.Targets.reset();
    EXPECT_FALSE(ToObject<TraineeInfo>(ToJson(standing)).Targets.has_value()) << "null reads as no list";
}

// ---- Round trips ----

TEST_F(RecordsTest, FilledRecordsReadBackEqualWithTheirListOrder)
{
    framework::DataTable<DRDecorate> decorations;
    ClubInfo club = ClubInfo::Create(2);
    ArenaInfo pole = ArenaInfo::Create(3, ArenaType::Pole);
    pole.Level = 4;
    // Changes attribute 2 of the pole arena to level 9, so the round trip carries a level that
    // differs from the starting 1.
    pole.Update(2, 9);
    // The 7 after the description is the column that gives the decoration its type; the 21 is the
    // id.
    pole.AddDecoration(Row(decorations, "\t21\t9\t1\tIcon\t1,1,1\tDes\t7\tScene\t1,1\t10\t\n"));
    // The arena is copied into the list, so it has to be complete by now. Plot 3 stands before
    // plot 0 on purpose: a reader or writer that sorted by index would fail the comparison.
    club.Arenas = {pole, ArenaInfo::Create(0, ArenaType::Wooden)};
    club.AddReception(ReceptionInfo::Create(1), false);
    club.Recruit.Update(1, 12);
    club.TreasureId = 3;
    // One fraction that binary floats hold exactly and one they do not, so a loss of precision in
    // the text would show in the second.
    club.RecruitSpeedAddition = 0.25f;
    club.ReceptionIncomeAddition = 0.1f;

    AdventureInfo adventure;
    adventure.AdventureMapId = 2;
    ChapterInfo branch = ChapterInfo::Create(2, ChapterType::Normal, true);
    branch.AddSubChapter(ChapterInfo::Create(1, ChapterType::Reward, true));
    branch.AddSubChapter(ChapterInfo::Create(2, ChapterType::Normal, false));
    // The branch is copied here with its sub-nodes, which is why they are added first. The item
    // ids 9 and 1 and the robber positions 2, 0 and 1 below are likewise out of order, to show
    // that lists keep theirs.
    adventure.ChapterInfos = {ChapterInfo::Create(1, ChapterType::Normal, true), branch};
    adventure.ItemInfos = {
        AdventureItemInfo{9, DRAdventureMapInfo::ResourceType::Buff,
                          DRAdventureMapInfo::ItemType::DoubleReward},
        AdventureItemInfo{1, DRAdventureMapInfo::ResourceType::Item, DRAdventureMapInfo::ItemType::Axe}};

    RobberInfo robbers = RobberInfo::Create();
    robbers.Total = 3;
    robbers.HeartValue = 2;
    // The values are position, robber id, health, skill trigger times and touch times: the first
    // is robber 5 at position 2 with health 14, 3 triggers and 8 touches.
    robbers.Robbers = {RobberDetail{2, 5, 14, 3, 8}, RobberDetail{0, 1, 0, 0, 5},
                       RobberDetail{1, 5, 20, 0, 0}};

    EXPECT_EQ(ToObject<ClubInfo>(ToJson(club)), club);
    // The text is compared as well, so a member that the equality operator overlooked would still
    // be noticed when it got lost.
    EXPECT_EQ(ToJson(ToObject<ClubInfo>(ToJson(club))), ToJson(club));
    EXPECT_EQ(ToObject<AdventureInfo>(ToJson(adventure)), adventure);
    EXPECT_EQ(ToObject<RobberInfo>(ToJson(robbers)), robbers);
}

TEST_F(RecordsTest, TheReaderMatchesByNameAndLeavesUnmentionedMembersAtTheirDefaults)
{
    // Id comes last, Level comes before Attribute, and the unknown member holds nested values, so
    // the reader has to skip a whole value and not just a single token.
    const ClubInfo club = ToObject<ClubInfo>(
        R"({"Recruit":{"Attributes":[{"Level":3,"Attribute":1}]},"Unknown":[1,{}],"Id":4})");
    EXPECT_EQ(club.Id, 4);
    EXPECT_TRUE(club.Arenas.empty());
    EXPECT_TRUE(club.Receptions.empty());
    ASSERT_NE(club.Recruit.GetAttributeInfo(1), nullptr);
    EXPECT_EQ(club.Recruit.GetAttributeInfo(1)->Level, 3);

    // Null lists, as an older writer may have left them, read as empty.
    const ArenaInfo arena = ToObject<ArenaInfo>(R"({"Index":1,"Decorations":null,"Attributes":null})");
    EXPECT_TRUE(arena.Decorations.empty());
    EXPECT_TRUE(arena.Attributes.empty());

    // The absent y stays 0 and the absent QueueIndex stays -1, so reading starts from a
    // default-constructed record and not from zeroed members.
    const TraineeInfo trainee = ToObject<TraineeInfo>(R"({"Position":{"z":3,"x":1}})");
    EXPECT_EQ(trainee.Position, engine::Vector3(1, 0, 3));
    EXPECT_EQ(trainee.QueueIndex, -1);
}

// ---- Club records ----

TEST_F(RecordsTest, ANewClubHasOneDeskAndNoArenas)
{
    // The temporary is gone after this line, so what is checked below comes from the store and not
    // from memory.
    ClubInfo::Create(1).Save();
    const std::unique_ptr<ClubInfo> club = SettingExtension::GetClubInfo(1);
    ASSERT_NE(club, nullptr);
    EXPECT_EQ(club->Id, 1);
    for (int type = 0; type <= 9; ++type)
    {
        EXPECT_FALSE(club->HasArena(static_cast<ArenaType>(type))) << type;
    }
    // A plain int asks by plot, while the loop above asks by kind; the two lookups are separate
    // overloads.
    EXPECT_EQ(club->GetArena(0), nullptr);
    ASSERT_EQ(club->Receptions.size(), 1u);
    EXPECT_EQ(club->GetReception(0), &club->Receptions[0]);
    EXPECT_EQ(club->Receptions[0].GetAttributeInfo(1)->Level, 1);
    EXPECT_EQ(club->Recruit.GetAttributeInfo(1)->Level, 1);
    EXPECT_EQ(club->TreasureId, 0);
    EXPECT_EQ(club->RecruitSpeedAddition, 0.0f);
    EXPECT_EQ(club->ReceptionIncomeAddition, 0.0f);
}

TEST_F(RecordsTest, ArenasAreFoundByKindAndByPlot)
{
    ClubInfo club = ClubInfo::Create(1);
    // Plots 4, 1 and 2 in list order, with Stone on 4 and 2. Asking for Stone gives plot 4, so the
    // first in the list wins and not the lowest plot.
    club.Arenas = {ArenaInfo::Create(4, ArenaType::Stone), ArenaInfo::Create(1, ArenaType::Wooden),
                   ArenaInfo::Create(2, ArenaType::Stone)};
    EXPECT_TRUE(club.HasArena(ArenaType::Stone));
    EXPECT_FALSE(club.HasArena(ArenaType::Dart));
    EXPECT_EQ(club.GetArena(ArenaType::Stone), &club.Arenas[0]) << "the first of its kind";
    EXPECT_EQ(club.GetArena(2), &club.Arenas[2]);
    EXPECT_EQ(club.GetArena(3), nullptr);
}

TEST_F(RecordsTest, UpgradesChangeTheRecordAndSaveOnlyWhenAsked)
{
    ClubInfo club = ClubInfo::Create(2);
    club.Arenas.push_back(ArenaInfo::Create(5, ArenaType::Balance));

    // The arguments are plot, attribute, new level and save flag. With the flag off the record
    // changes in memory and the store stays without a key.
    club.SaveArenaAttribute(5, 3, 4, false);
    EXPECT_EQ(club.GetArena(5)->GetAttributeInfo(3)->Level, 4);
    EXPECT_FALSE(m_Store->HasKey("ClubInfo_2"));

    // The order matters: the last step upgrades desk 1, which exists only once the step before has
    // added it. Levels are set, not added: desk 1 starts at level 1 and ends at 8.
    const std::function<void()> upgrades[] = {
        [&] { club.SaveArenaAttribute(5, 2, 6, true); },
        [&] { club.SaveRecruitAttribute(1, 3, true); },
        [&] { club.AddReception(ReceptionInfo::Create(1), true); },
        [&] { club.SaveReceptionAttribute(1, 1, 8, true); },
    };
    for (const auto& upgrade : upgrades)
    {
        upgrade();
        // Comparing after each step shows that each call saved its own change and did not rely on
        // a later one.
        EXPECT_EQ(Stored("ClubInfo_2"), ToJson(club));
    }
    EXPECT_EQ(club.GetArena(5)->GetAttributeInfo(2)->Level, 6);
    EXPECT_EQ(club.Recruit.GetAttributeInfo(1)->Level, 3);
    EXPECT_EQ(club.GetReception(1)->GetAttributeInfo(1)->Level, 8);
}

TEST_F(RecordsTest, AnUpgradeOfSomethingTheClubDoesNotHaveChangesAndSavesNothing)
{
    ClubInfo club = ClubInfo::Create(2);
    club.Arenas.push_back(ArenaInfo::Create(5, ArenaType::Balance));
    const ClubInfo before = club;
    // Has to exist before the calls, since their warnings are counted below.
    LogCapture log;

    club.SaveArenaAttribute(6, 1, 2, true); // no arena on plot 6
    club.SaveArenaAttribute(5, 9, 2, true); // no attribute 9
    club.SaveReceptionAttribute(3, 1, 2, true);
    club.SaveRecruitAttribute(2, 2, true);

    EXPECT_EQ(club, before);
    EXPECT_FALSE(m_Store->HasKey("ClubInfo_2"));
    // Four refused upgrades, four warnings: a refusal is reported in the log, not by a return
    // value or an exception.
    EXPECT_EQ(log.At(engine::LogLevel::Warning).size(), 4u);
}

TEST_F(RecordsTest, ResetKeepsOnlyTheFirstDeskAtLevelOne)
{
    ClubInfo club = ClubInfo::Create(1);
    club.Arenas.push_back(ArenaInfo::Create(0, ArenaType::Wooden));
    club.Receptions[0].Update(1, 7);
    club.AddReception(ReceptionInfo::Create(1), false);
    club.AddReception(ReceptionInfo::Create(2), false);
    club.Recruit.Update(1, 5);

    // The club number is replaced too, and the save goes under the new number, hence the
    // ClubInfo_3 key below.
    club.Reset(3, true);

    EXPECT_EQ(club.Id, 3);
    EXPECT_TRUE(club.Arenas.empty());
    ASSERT_EQ(club.Receptions.size(), 1u);
    EXPECT_EQ(club.Receptions[0].Index, 0);
    EXPECT_EQ(club.Receptions[0].GetAttributeInfo(1)->Level, 1);
    EXPECT_EQ(club.Recruit.GetAttributeInfo(1)->Level, 1);
    EXPECT_EQ(Stored("ClubInfo_3"), ToJson(club));
}

TEST_F(RecordsTest, AnArenaHoldsOneDecorationPerType)
{
    framework::DataTable<DRDecorate> table;
    // The field after the description is the decoration type: 11 and 12 share type 2, Floor, while
    // 13 has type 6, Tree.
    ASSERT_TRUE(ParseTable(table, "\t11\t1\t1\tIcon\t1,1,1\tDes\t2\tScene\t1,1\t10\t\n"
                                  "\t12\t1\t2\tIcon\t1,1,1\tDes\t2\tScene\t1,1\t10\t\n"
                                  "\t13\t1\t3\tIcon\t1,1,1\tDes\t6\tScene\t1,1\t10\t\n"));
    ArenaInfo arena = ArenaInfo::Create(0, ArenaType::Wooden);

    EXPECT_TRUE(arena.AddDecoration(*table.GetDataRow(11)));
    EXPECT_FALSE(arena.AddDecoration(*table.GetDataRow(11))) << "the same row twice";
    EXPECT_TRUE(arena.AddDecoration(*table.GetDataRow(13)));
    EXPECT_TRUE(arena.AddDecoration(*table.GetDataRow(12))) << "replaces 11, a floor too";

    // 12 stands before 13 although it was added after it, because it takes the place of 11, the
    // decoration it replaced.
    const std::vector<DecorationInfo> expected = {
        DecorationInfo::Create(12, DRDecorate::DecorationType::Floor),
        DecorationInfo::Create(13, DRDecorate::DecorationType::Tree),
    };
    EXPECT_EQ(arena.Decorations, expected);
}

TEST_F(RecordsTest, BaseInfoResetPutsEveryLevelBackToOne)
{
    ReceptionInfo desk = ReceptionInfo::Create(0);
    desk.Update(1, 7);
    ArenaInfo arena = ArenaInfo::Create(0, ArenaType::Wooden);
    arena.Update(1, 3);
    arena.Update(3, 9);
    // Both kinds of record are reset through their common base, which holds the attribute list.
    BaseInfo* records[] = {&desk, &arena};
    for (BaseInfo* record : records)
    {
        record->Reset();
        for (const AttributeInfo& attribute : record->Attributes)
        {
            EXPECT_EQ(attribute.Level, 1) << attribute.Attribute;
        }
    }
}

TEST_F(RecordsTest, AStatueIsSavedUnderItsSculpture)
{
    const AttributeInfo levels[] = {AttributeInfo::Create(2, 0)};
    StatueInfo statue = StatueInfo::Create(4, levels);
    statue.Update(2, 1);
    statue.Save();
    // The statue's id doubles as the sculpture number used for reading, so the record saved for 4
    // is found again under 4.
    ASSERT_NE(SettingExtension::GetSculptureInfo(4), nullptr);
    EXPECT_EQ(*SettingExtension::GetSculptureInfo(4), statue);
}

// ---- Adventure records ----

class AdventureRecordTest : public RecordsTest
{
protected:
    void SetUp() override
    {
        // Googletest does not call the base version by itself, and creating the adventure below
        // already saves, so the setting component has to be in place first.
        RecordsTest::SetUp();
        // Normal 1, Empty, Normal 3 with sub-cells Reward 1 and Empty 2, Obstacle 4, Normal 5 with sub-cells
        // Normal 1, Normal 2 and Reward 3, Reward 6, Normal 7.
        m_Info = AdventureInfo::Create(Row(m_Maps, "\t1\t1\t1,1,R|2,0,U|3,1,R[1,2,U;2,0,R]|4,3,R|"
                                                   "5,1,R[1,1,U;2,1,U;3,2,U]|6,2,R|7,1,R\tBg\tS\tN\tI\tL\n"));
    }

    // Takes a list position, not a node number. Empty cell 2 has no node, so positions 0 to 5 are
    // nodes 1, 3, 4, 5, 6 and 7; Main(3), for instance, is node 5. The pointer stays valid as long
    // as the list does not grow or shrink.
    ChapterInfo* Main(int index) { return &m_Info.ChapterInfos[index]; }

    framework::DataTable<DRAdventureMap> m_Maps;
    AdventureInfo m_Info;
};

TEST_F(AdventureRecordTest, TheLayoutGivesOneNodePerNonEmptyCell)
{
    std::vector<std::pair<int, ChapterType>> main;
    for (const ChapterInfo& node : m_Info.ChapterInfos)
    {
        main.emplace_back(node.Id, node.Type);
        EXPECT_FALSE(node.Passed);
    }
    const std::vector<std::pair<int, ChapterType>> expected = {
        {1, ChapterType::Normal}, {3, ChapterType::Normal}, {4, ChapterType::Obstacle},
        {5, ChapterType::Normal}, {6, ChapterType::Reward}, {7, ChapterType::Normal}};
    EXPECT_EQ(main, expected);
    ASSERT_EQ(Main(1)->SubChapterInfos.size(), 1u);
    EXPECT_EQ(Main(1)->SubChapterInfos[0], ChapterInfo::Create(1, ChapterType::Reward, false));
    EXPECT_EQ(Main(3)->SubChapterInfos.size(), 3u);
}

TEST_F(AdventureRecordTest, RepeatedCellsAreDropped)
{
    framework::DataTable<DRAdventureMap> maps;
    const AdventureInfo info =
        AdventureInfo::Create(Row(maps, "\t2\t1\t1,1,R|1,1,U|1,3,R[2,1,U;2,1,D;2,2,D]\tBg\tS\tN\tI\tL\n"));
    ASSERT_EQ(info.ChapterInfos.size(), 2u);
    EXPECT_EQ(info.ChapterInfos[1].Type, ChapterType::Obstacle);
    EXPECT_EQ(info.ChapterInfos[1].SubChapterInfos.size(), 2u);
}

TEST_F(AdventureRecordTest, TheCurrentNodeFollowsThePassedOnes)
{
    EXPECT_EQ(m_Info.GetCurrentChapterInfo(), Main(0)) << "fresh";
    // The flags are passed, save and notify. Notify stays off because this test sets up no event
    // component.
    m_Info.PassChapter(Main(0), nullptr, true, false, false);
    m_Info.PassChapter(Main(1), nullptr, true, false, false);
    EXPECT_EQ(m_Info.GetCurrentChapterInfo(), Main(2)) << "after the first two";
    for (ChapterInfo& node : m_Info.ChapterInfos)
    {
        node.Passed = true;
    }
    // Past the last node there is nothing to move on to, so the result stays on the last one.
    EXPECT_EQ(m_Info.GetCurrentChapterInfo(), Main(5)) << "all passed";

    // Only the last one passed (a hand-made state): the last one.
    for (ChapterInfo& node : m_Info.ChapterInfos)
    {
        node.Passed = false;
    }
    Main(5)->Passed = true;
    EXPECT_EQ(m_Info.GetCurrentChapterInfo(), Main(5));

    AdventureInfo empty;
    EXPECT_EQ(empty.GetCurrentChapterInfo(), nullptr);
}

TEST_F(AdventureRecordTest, TheNextNodeSkipsRewardsAndEndsAtTheLastNode)
{
    // Node 3 has a single sub-node, which is therefore also its last, and node 5 has three.
    // Stepping past a last sub-node leaves the branch and picks from the main list.
    ChapterInfo* branch3 = Main(1);
    ChapterInfo* branch5 = Main(3);
    struct Case
    {
        const char* What;
        ChapterInfo* From;
        ChapterInfo* Parent;
        // Left empty when the case needs no passed nodes; calling an empty std::function would
        // throw, hence the test before the call.
        std::function<void()> Arrange;
        ChapterInfo* Expected;
    };
    const Case cases[] = {
        {"main to main", Main(0), nullptr, {}, Main(1)},
        {"main before a reward stays", Main(3), nullptr, {}, Main(3)},
        {"the last main node stays", Main(5), nullptr, {}, Main(5)},
        {"sub to next sub", &branch5->SubChapterInfos[0], branch5, {}, &branch5->SubChapterInfos[1]},
        {"sub before a reward sub stays",
         &branch5->SubChapterInfos[1],
         branch5,
         {},
         &branch5->SubChapterInfos[1]},
        {"last sub, none passed: the first main node", &branch3->SubChapterInfos[0], branch3, {}, Main(0)},
        {"last sub: after the furthest passed", &branch3->SubChapterInfos[0], branch3,
         [&] { Main(0)->Passed = Main(1)->Passed = true; }, Main(2)},
        {"last sub: the very last node is not looked at", &branch3->SubChapterInfos[0], branch3,
         [&] { Main(0)->Passed = Main(5)->Passed = true; }, Main(1)},
    };
    for (const Case& c : cases)
    {
        // The cases share one record, so the marks left by an earlier case are wiped before the
        // next one sets its own.
        for (ChapterInfo& node : m_Info.ChapterInfos)
        {
            node.Passed = false;
        }
        if (c.Arrange)
        {
            c.Arrange();
        }
        EXPECT_EQ(m_Info.GetNextChapterInfo(c.From, c.Parent), c.Expected) << c.What;
    }
}

TEST_F(AdventureRecordTest, ThePreviousNodeLeadsBackToTheParent)
{
    ChapterInfo* branch = Main(3);
    EXPECT_EQ(m_Info.GetPreviousChapterInfo(&branch->SubChapterInfos[1], branch),
              &branch->SubChapterInfos[0]);
    EXPECT_EQ(m_Info.GetPreviousChapterInfo(&branch->SubChapterInfos[0], branch), branch);
    // Going back from node 4 gives node 3 itself and does not enter its sub-nodes. The first main
    // node has neither a predecessor nor a parent, so the result is null.
    EXPECT_EQ(m_Info.GetPreviousChapterInfo(Main(2), nullptr), Main(1));
    EXPECT_EQ(m_Info.GetPreviousChapterInfo(Main(0), nullptr), nullptr);
}

TEST_F(AdventureRecordTest, NodesAreFoundByNumberTypeAndParent)
{
    framework::DataTable<DRChapter> chapters;
    // The values after the row id are map, main node, sub-node and type, with sub-node 0 meaning
    // the main node itself. Row 101 is normal node 3, 102 is reward sub-node 1 under node 3, and
    // 103 asks for a normal node 4, which is an obstacle in this map.
    ASSERT_TRUE(ParseTable(chapters, "\t101\t1\t3\t0\t1\tTrue\t1\t3\t0\t300\t5\t0\t0\t3\t0.8\t1\t2\n"
                                     "\t102\t1\t3\t1\t2\tFalse\t2\t4\t4\t0\t0\t0\t0\t0\t0\t0\t0\n"
                                     "\t103\t1\t4\t0\t1\tTrue\t1\t3\t0\t300\t5\t0\t0\t3\t0.8\t1\t2\n"));
    ChapterInfo* branch = Main(1);

    // The last argument is the parent's number, with 0 for the main list. Number 1 exists in both
    // places, so the parent decides which one is meant.
    EXPECT_EQ(m_Info.GetChapterInfo(3, ChapterType::Normal, 0), branch);
    EXPECT_EQ(m_Info.GetChapterInfo(1, ChapterType::Reward, 3), &branch->SubChapterInfos[0]);
    EXPECT_EQ(m_Info.GetChapterInfo(1, ChapterType::Normal, 3), nullptr);
    EXPECT_EQ(m_Info.GetChapterInfo(1, ChapterType::Reward, 4), nullptr) << "node 4 has no sub-nodes";
    EXPECT_EQ(m_Info.GetChapterInfo(4, ChapterType::Normal, 0), nullptr) << "node 4 is an obstacle";
    EXPECT_EQ(m_Info.GetChapterInfoIgnoreType(4, 0), Main(2));
    EXPECT_EQ(m_Info.GetChapterInfoIgnoreType(1, 3), &branch->SubChapterInfos[0]);
    EXPECT_EQ(m_Info.GetChapterInfoIgnoreType(9, 0), nullptr);

    EXPECT_EQ(m_Info.GetChapterInfo(*chapters.GetDataRow(101)), branch);
    EXPECT_EQ(m_Info.GetChapterInfo(*chapters.GetDataRow(102)), &branch->SubChapterInfos[0]);
    EXPECT_EQ(m_Info.GetChapterInfo(*chapters.GetDataRow(103)), nullptr);

    EXPECT_EQ(m_Info.IndexOfChapterInfo(Main(2)), 2);
    // Equal in value but at another address; the index is looked up by address.
    ChapterInfo copy = *Main(2);
    EXPECT_EQ(m_Info.IndexOfChapterInfo(&copy), -1) << "that very node, not an equal one";
    EXPECT_EQ(branch->IndexOfChapterInfo(&branch->SubChapterInfos[0]), 0);
}

TEST_F(AdventureRecordTest, PreviousChaptersIgnoreNodesWithSubNodes)
{
    framework::DataTable<DRChapter> chapters;
    const DRChapter& chapter4 =
        Row(chapters, "\t104\t1\t4\t0\t3\tTrue\t1\t3\t0\t300\t5\t0\t0\t3\t0.8\t1\t2\n");
    Main(0)->Passed = true;
    // Before node 4 come nodes 1 and 3. Node 3 is still open here and yet does not block, so the
    // answer depends on node 1 alone, as clearing it shows.
    EXPECT_TRUE(m_Info.IsAllPreviousChapterPassed(chapter4)) << "node 3 has sub-nodes and is not looked at";
    Main(0)->Passed = false;
    EXPECT_FALSE(m_Info.IsAllPreviousChapterPassed(chapter4));
}

TEST_F(AdventureRecordTest, AMapIsPassedWhenEveryNodeAndSubNodeIs)
{
    for (ChapterInfo& node : m_Info.ChapterInfos)
    {
        node.Passed = true;
    }
    EXPECT_FALSE(m_Info.IsPassed()) << "sub-nodes are still open";
    for (ChapterInfo& node : m_Info.ChapterInfos)
    {
        for (ChapterInfo& sub : node.SubChapterInfos)
        {
            sub.Passed = true;
        }
    }
    EXPECT_TRUE(m_Info.IsPassed());
    // With no nodes there is none left open, so an empty record counts as passed.
    EXPECT_TRUE(AdventureInfo{}.IsPassed());
}

TEST_F(AdventureRecordTest, PassingANodeSavesAndTellsTheMapWhenAsked)
{
    framework::EventComponent events;
    GameEntry::Event = &events;
    // The pointers are copied out during delivery, since releasing an event to the pool clears its
    // members, as the end of this test shows.
    std::vector<std::pair<const ChapterInfo*, const ChapterInfo*>> received;
    const void* sender = nullptr;
    // The fixture's address identifies the subscription, and the same value is needed to remove it
    // at the end.
    events.Subscribe(AdventureChapterPassEventArgs::EventId(), this,
                     [&](const void* from, const framework::GameEventArgs& e)
                     {
                         const auto& pass = static_cast<const AdventureChapterPassEventArgs&>(e);
                         received.emplace_back(pass.ChapterInfo, pass.ParentChapterInfo);
                         sender = from;
                     });
    // Creating the record in SetUp already saved it, so the key is removed; otherwise its presence
    // would say nothing about PassChapter.
    m_Store->DeleteKey("AdventureInfo_1");

    ChapterInfo* branch = Main(1);
    m_Info.PassChapter(&branch->SubChapterInfos[0], branch, true, false, true);
    EXPECT_TRUE(branch->SubChapterInfos[0].Passed);
    EXPECT_FALSE(m_Store->HasKey("AdventureInfo_1"));
    EXPECT_TRUE(received.empty()) << "delivered at the next dispatch";
    events.Update(0.0f, 0.0f);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].first, &branch->SubChapterInfos[0]);
    EXPECT_EQ(received[0].second, branch);
    EXPECT_EQ(sender, &m_Info);

    // The opposite pair of flags: the record is saved and no event is sent, so the count stays at
    // one even after another dispatch.
    m_Info.PassChapter(Main(0), nullptr, true, true, false);
    events.Update(0.0f, 0.0f);
    EXPECT_EQ(received.size(), 1u);
    EXPECT_EQ(Stored("AdventureInfo_1"), ToJson(m_Info));

    m_Info.PassChapter(Main(0), nullptr, false, false, true);
    events.Update(0.0f, 0.0f);
    EXPECT_FALSE(Main(0)->Passed) << "the flag can be cleared too";
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1].second, nullptr);

    auto* pooled = AdventureChapterPassEventArgs::Fill(Main(0), branch);
    // Release resets the event before the pool hands it out again, so a reused one carries no
    // pointers to old nodes.
    framework::ReferencePool::Release(pooled);
    EXPECT_EQ(pooled->ChapterInfo, nullptr);
    EXPECT_EQ(pooled->ParentChapterInfo, nullptr);
    events.Unsubscribe(AdventureChapterPassEventArgs::EventId(), this);
}

TEST_F(AdventureRecordTest, ItemsAreCollectedOncePerIdAndRemovedWhenUsed)
{
    framework::DataTable<DRAdventureMapInfo> infos;
    ASSERT_TRUE(ParseTable(infos, "\t1\t1\t1\t0\t0\tN\tD\tIcon_Axe\t0\n"
                                  "\t3\t1\t3\t0\t0\tN\tD\tIcon_Key\t0\n"
                                  "\t7\t2\t7\t0\t0.5\tN\tD\tIcon_Double\t1\n"));
    m_Info.AddItemInfo(AdventureItemInfo::Create(*infos.GetDataRow(3)), true);
    m_Info.AddItemInfo(AdventureItemInfo::Create(*infos.GetDataRow(7)), false);
    const std::string saved = Stored("AdventureInfo_1");
    // The closing bracket after item 3 matters: it shows that item 7, added without saving, is in
    // memory but not in the store.
    EXPECT_NE(saved.find(R"("ItemInfos":[{"Id":3,"ResourceType":1,"Type":3}])"), std::string::npos) << saved;

    AdventureItemInfo again = AdventureItemInfo::Create(*infos.GetDataRow(3));
    // Same id but another type, to show that the id alone decides whether an item is already held.
    // The held item is not overwritten either: looking for an axe below finds nothing.
    again.Type = DRAdventureMapInfo::ItemType::Axe;
    // Saving is asked for, and memory now also holds item 7, so a save would have changed the
    // stored text. That it did not shows that a refused add returns without writing.
    m_Info.AddItemInfo(again, true);
    EXPECT_EQ(m_Info.ItemInfos.size(), 2u);
    EXPECT_EQ(Stored("AdventureInfo_1"), saved) << "a held id adds and saves nothing";

    EXPECT_EQ(m_Info.GetAdventureItemInfo(7), &m_Info.ItemInfos[1]);
    EXPECT_EQ(m_Info.GetAdventureItemInfo(DRAdventureMapInfo::ItemType::Key), &m_Info.ItemInfos[0]);
    EXPECT_EQ(m_Info.GetAdventureItemInfo(DRAdventureMapInfo::ItemType::Axe), nullptr);
    EXPECT_EQ(m_Info.GetAdventureItemInfo(1), nullptr);

    const AdventureItemInfo notHeld = AdventureItemInfo::Create(*infos.GetDataRow(1));
    // Clears the earlier save so that the key can only come from the removal. Unlike adding a held
    // item, removing one that is not held still writes when asked.
    m_Store->DeleteKey("AdventureInfo_1");
    m_Info.RemoveItemInfo(notHeld, true);
    EXPECT_EQ(m_Info.ItemInfos.size(), 2u);
    EXPECT_TRUE(m_Store->HasKey("AdventureInfo_1")) << "saved even when nothing was removed";

    // The argument is the held item itself, an element of the very list it is removed from.
    m_Info.RemoveItemInfo(*m_Info.GetAdventureItemInfo(3), true);
    ASSERT_EQ(m_Info.ItemInfos.size(), 1u);
    EXPECT_EQ(m_Info.ItemInfos[0].Id, 7);
    EXPECT_EQ(Stored("AdventureInfo_1"), ToJson(m_Info));
}

// ---- Robber records ----

class RobberRecordTest : public RecordsTest
{
protected:
    void SetUp() override
    {
        RecordsTest::SetUp();
        // Robber records are saved under the current club's number, so this gives the key
        // RobberInfo_2. It goes through the setting component and thus has to follow the base
        // SetUp.
        SettingExtension::SetCurrentClubId(2);
        // The 50 is the robber's full health and the cap in the healing test.
        ASSERT_TRUE(ParseTable(m_Robbers, "\t1\t1\tName\tDes\tIcon\t50\t0\n"));
    }

    framework::DataTable<DRRobber> m_Robbers;
};

TEST_F(RobberRecordTest, DamageStopsAtZeroAndBeatsTheRobber)
{
    RobberInfo info = RobberInfo::Create();
    info.AddRobber(0, 1, 5, false);
    // A reference into the list, usable here because no robber is added or removed afterwards. 5
    // less 3 leaves 2, and 2 less 9 stops at 0 instead of going negative.
    RobberDetail& robber = info.Robbers[0];
    info.DamageRobber(robber, 3, false);
    EXPECT_EQ(robber.Health, 2);
    EXPECT_FALSE(robber.IsDead());
    info.DamageRobber(robber, 9, true);
    EXPECT_EQ(robber.Health, 0);
    EXPECT_TRUE(robber.IsDead());
    EXPECT_EQ(Stored("RobberInfo_2"), ToJson(info)) << "saved under the current club";
}

TEST_F(RobberRecordTest, HealingNeverLiftsARobberAboveItsHp)
{
    // Each entry is health, healing and expected health, with the cap at 50. The last one heals by
    // the largest int, which starting from 0 is still capped to 50.
    const std::tuple<int, int, int> cases[] = {
        {30, 10, 40},                     // below the cap
        {45, 10, 50},                     // capped
        {50, 1, 50},         {60, 5, 60}, // already above (an older save): kept, not cut
        {0, 2147483647, 50},
    };
    for (const auto& [health, heal, expected] : cases)
    {
        RobberInfo info = RobberInfo::Create();
        info.AddRobber(0, 1, health, false);
        info.RecoverRobber(&m_Robbers, info.Robbers[0], heal, false);
        EXPECT_EQ(info.Robbers[0].Health, expected) << health << " + " << heal;
    }

    // The form without a table asks the data-table service.
    framework::DataTableComponent service;
    GameEntry::DataTable = &service;
    RobberInfo info = RobberInfo::Create();
    info.AddRobber(0, 1, 45, false);
    LogCapture log;
    info.RecoverRobber(info.Robbers[0], 10, true);
    EXPECT_EQ(info.Robbers[0].Health, 55) << "no robber table loaded: not capped";
    EXPECT_EQ(log.At(engine::LogLevel::Warning).size(), 1u);
    EXPECT_EQ(Stored("RobberInfo_2"), ToJson(info));
}

TEST_F(RobberRecordTest, RemovingByAnEmptySpotChangesAndWritesNothing)
{
    RobberInfo info = RobberInfo::Create();
    info.AddRobber(0, 1, 5, false);
    info.AddRobber(RobberDetail::Create(2, 1, 5), false);
    // A second robber at position 2 is accepted, so positions need not be unique. The healths 5
    // and 4 tell the two apart after the removal.
    info.AddRobber(2, 1, 4, false);
    EXPECT_FALSE(m_Store->HasKey("RobberInfo_2"));

    // Nobody stands at position 1, so nothing is written even though saving was asked for;
    // removing an adventure item behaves differently here.
    info.RemoveRobber(1, true);
    EXPECT_EQ(info.Robbers.size(), 3u);
    EXPECT_FALSE(m_Store->HasKey("RobberInfo_2"));

    info.RemoveRobber(2, true);
    ASSERT_EQ(info.Robbers.size(), 2u);
    EXPECT_EQ(info.Robbers[1].Health, 4) << "only the first robber at that spot";
    EXPECT_EQ(info.FindRobber(2), &info.Robbers[1]);
    EXPECT_EQ(info.FindRobber(1), nullptr);
    EXPECT_EQ(Stored("RobberInfo_2"), ToJson(info));

    // This form takes the robber and not a position; the one at position 0 goes and the one at 2
    // remains.
    info.RemoveRobber(info.Robbers[0], false);
    ASSERT_EQ(info.Robbers.size(), 1u);
    EXPECT_EQ(info.Robbers[0].Position, 2);
}

TEST_F(RobberRecordTest, CountersChangeAndSaveAsAsked)
{
    RobberInfo info = RobberInfo::Create();
    info.Total = 2;
    info.AddRobber(1, 1, 5, false);
    info.AddTouchTimes(info.Robbers[0], 3, false);
    info.AddTouchTimes(info.Robbers[0], 2, false);
    // Touch times and heart value add up, 3 and 2 to 5 and 2 and 1 to 3, while the skill trigger
    // count is replaced by the value given.
    info.SetSkillTriggerTimes(info.Robbers[0], 4, false);
    info.AddHeartValue(2, false);
    EXPECT_FALSE(m_Store->HasKey("RobberInfo_2"));
    // The one saving call writes the whole record, so the unsaved changes before it reach the
    // store as well.
    info.AddHeartValue(1, true);

    const std::unique_ptr<RobberInfo> read = SettingExtension::GetRobberInfo(2);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(*read, info);
    EXPECT_EQ(read->Robbers[0], (RobberDetail{1, 1, 5, 4, 5}));
    EXPECT_EQ(read->HeartValue, 3);
}

} // namespace
} // namespace Pavondel2::Tests
