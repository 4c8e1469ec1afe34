/*
 * Checks the character, tutor, book, sculpture, quest, story and dialogue tables from two sides.
 * Hand-written rows pin down the parsing and the lookup methods, and the tables read from the
 * source tree are then checked for the relations their rows must keep with each other. The lookup
 * methods come in two forms: one is given its table or saved record, the other finds them through
 * the static GameEntry pointers, which the tests set first and clear afterwards. The shipped
 * tables are loaded once for their suite and only read by its tests, so those tests do not depend
 * on their order.
 */
#include "DataTestSupport.h"
#include "engine/storage/PreferenceStore.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/setting/SettingComponent.h"
#include "game/data/DataRowCells.h"
#include "game/data/SettingExtension.h"
#include "game/data/SettingHelper.h"
#include "game/data/records/StatueInfo.h"
#include "game/data/rows/DRBook.h"
#include "game/data/rows/DRDialog.h"
#include "game/data/rows/DRMainStory.h"
#include "game/data/rows/DRParam.h"
#include "game/data/rows/DRRole.h"
#include "game/data/rows/DRSculpture.h"
#include "game/data/rows/DRSculptureUpgrade.h"
#include "game/data/rows/DRStory.h"
#include "game/data/rows/DRTask.h"
#include "game/data/rows/DRTutor.h"
#include "game/frame/AssetUtility.h"
#include "game/frame/GameEntry.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Pavondel2
{
namespace
{

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Tests::LogCapture;
using Tests::ParseTable;

// ---- Tutor levels ----------------------------------------------------------------------------------

// Tutor 1 with levels 0 to 5 and tutor 2 with levels 0 to 8, the two tutors' rows interleaved so that
// a lookup that ignores the tutor id finds the wrong row.
std::string TwoTutorsText()
{
    // The heading starts with '#', so the parser skips it and the ids below begin with the first
    // data line.
    std::string text = "#\tId\tTutorID\tType\tLv\tCost\tAttribute\tExp\tBattleId\tRequirement\n";
    // The id runs on across both tutors: level 0 takes ids 1 and 2, level 5 takes 11 and 12, and
    // levels 6 to 8 of tutor 2 alone take 13 to 15.
    int id = 1;
    for (int lv = 0; lv <= 8; ++lv)
    {
        if (lv <= 5)
        {
            // Tutor 1 gets attribute 4 + lv and tutor 2 gets 5 + lv, so at the same level the
            // attribute tells which tutor's row was found. The tab before the line break leaves an
            // empty last cell, which the row needs to be complete.
            text += "\t" + std::to_string(id++) + "\t1\t1\t" + std::to_string(lv) + "\t20\t" +
                    std::to_string(4 + lv) + "\t100\t1\t\n";
        }
        text += "\t" + std::to_string(id++) + "\t2\t2\t" + std::to_string(lv) + "\t40\t" +
                std::to_string(5 + lv) + "\t100\t1\t\n";
    }
    return text;
}

const DRTutor* FindTutor(const framework::DataTable<DRTutor>& table, int tutorId, int lv)
{
    // Gives null when no row matches. The pointer refers to a row inside the table and is valid
    // only as long as the table is.
    return table.GetDataRow([=](const DRTutor& row) { return row.TutorID() == tutorId && row.Lv() == lv; });
}

TEST(DRTutorTest, NextLevelFollowsTheTutorWhileHasNextLevelLooksAtEveryTutor)
{
    framework::DataTable<DRTutor> table;
    std::string error;
    ASSERT_TRUE(ParseTable(table, TwoTutorsText(), &error)) << error;

    struct Case
    {
        int tutorId;
        int lv;
        // For tutor 1 at level 4 the next row is level 5 with attribute 4 + 5 = 9; for tutor 2 at
        // level 5 it is level 6 with 5 + 6 = 11.
        std::optional<int> nextAttribute; // the next row's attribute, none at the last level
        bool hasNextLevel;
    };
    const Case cases[] = {
        {1, 0, 5, true},
        {1, 4, 9, true},
        // Tutor 1's last level: no next row, but tutor 2 still has higher levels.
        {1, 5, std::nullopt, true},
        {2, 5, 11, true},
        {2, 8, std::nullopt, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("tutor " + std::to_string(c.tutorId) + " level " + std::to_string(c.lv));
        const DRTutor* row = FindTutor(table, c.tutorId, c.lv);
        ASSERT_NE(row, nullptr);
        const DRTutor* next = row->NextLevel(table);
        // An empty optional means that the chain must end here, so next has to be null and not a
        // row of the other tutor.
        if (c.nextAttribute)
        {
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(next->TutorID(), c.tutorId);
            EXPECT_EQ(next->Lv(), c.lv + 1);
            EXPECT_EQ(next->Attribute(), *c.nextAttribute);
        }
        else
        {
            EXPECT_EQ(next, nullptr);
        }
        EXPECT_EQ(row->HasNextLevel(table), c.hasNextLevel);
    }
}

TEST(DRTutorTest, TheFormsWithoutATableUseTheLoadedTutorTable)
{
    // This table only supplies the row to start from. The calls without a table must not search
    // it, which the pointer comparison further down proves.
    framework::DataTable<DRTutor> local;
    ASSERT_TRUE(ParseTable(local, TwoTutorsText()));
    const DRTutor* row = FindTutor(local, 1, 2);
    ASSERT_NE(row, nullptr);

    // A service without the table: nothing to follow, and no crash.
    framework::DataTableComponent service;
    // The static pointer makes this local service the one that the calls without arguments use.
    GameEntry::DataTable = &service;
    EXPECT_EQ(row->NextLevel(), nullptr);
    EXPECT_FALSE(row->HasNextLevel());

    auto* loaded = service.CreateDataTable<DRTutor>();
    ASSERT_TRUE(service.ParseData(loaded, TwoTutorsText()));
    const DRTutor* next = row->NextLevel();
    ASSERT_NE(next, nullptr);
    // Both tables hold equal rows, so comparing the address shows that the result comes from the
    // loaded table and not from the one that owns row.
    EXPECT_EQ(next, FindTutor(*loaded, 1, 3));
    EXPECT_TRUE(FindTutor(*loaded, 2, 7)->HasNextLevel());
    EXPECT_FALSE(FindTutor(*loaded, 2, 8)->HasNextLevel());
    // The service is local to this test, so the static pointer is cleared before the service is
    // destroyed.
    GameEntry::DataTable = nullptr;
}

TEST(DRTutorTest, TutorCountCountsTutorsWhoseSavedLevelIsAboveZero)
{
    framework::DataTable<DRTutor> table;
    ASSERT_TRUE(ParseTable(table, "\t1\t1\t1\t0\t20\t4\t100\t1\t\n"
                                  "\t2\t1\t1\t1\t0\t4\t100\t1\t\n"
                                  "\t3\t2\t2\t0\t40\t5\t100\t1\t\n"
                                  "\t4\t3\t3\t0\t60\t6\t100\t1\t\n"
                                  // A tutor without a level-0 row is not a tutor of the hall.
                                  "\t5\t4\t1\t1\t0\t7\t100\t1\t"));
    // Of the tutors with a level-0 row, 2 and 3 have saved levels above zero and 1 does not, which
    // gives 2. Tutor 4 has level 9 here but no level-0 row and so adds nothing.
    const std::map<int, int> levels = {{1, 0}, {2, 1}, {3, 4}, {4, 9}};
    // at() throws for a tutor id that is not in the map, so a call with anything but a tutor id,
    // such as a row id of 5, would show.
    const auto levelOf = [&](int tutorId) { return levels.at(tutorId); };
    EXPECT_EQ(DRTutor::GetTutorCount(table, levelOf), 2);
    EXPECT_EQ(DRTutor::GetTutorCount(table, [](int) { return 0; }), 0);
    // With an empty table no tutor is counted, whatever levels the function would report.
    EXPECT_EQ(DRTutor::GetTutorCount(framework::DataTable<DRTutor>(), levelOf), 0);
}

// ---- Sculpture bonuses -----------------------------------------------------------------------------

StatueInfo Statue(int id, std::vector<std::pair<int, int>> levels)
{
    // Turns the short pairs of attribute type and level into the records that StatueInfo::Create
    // takes, keeping their order, so a case can place the wanted attribute anywhere in the list.
    std::vector<AttributeInfo> attributes;
    for (const auto& [attribute, level] : levels)
    {
        attributes.push_back(AttributeInfo::Create(attribute, level));
    }
    return StatueInfo::Create(id, attributes);
}

// Row 16 lowers the book-combining price (sculpture 4); row 3 raises the adventure reward (sculpture 5).
constexpr const char* TwoBonusesText = "\t16\t4\t16\t-1\t0.1,0.2,0.3\t10,20,40\tBuff_Des_16\tIcon_Buff_16\n"
                                       "\t3\t5\t3\t1\t0.25,0.5\t30,60\tBuff_Des_3\tIcon_Buff_3";

TEST(DRSculptureUpgradeTest, TheBonusIsTheValueOfTheSavedLevelTimesTheSign)
{
    framework::DataTable<DRSculptureUpgrade> table;
    std::string error;
    ASSERT_TRUE(ParseTable(table, TwoBonusesText, &error)) << error;
    // The rows are references into the table, which must outlive them. Their ids, 16 and 3, are
    // also the attribute types looked up in the record.
    const DRSculptureUpgrade& cost = *table.GetDataRow(16);
    const DRSculptureUpgrade& reward = *table.GetDataRow(3);

    struct Case
    {
        const char* name;
        // The same record is handed to both rows. This form does not compare the sculpture: a
        // record of statue 4 also gives a bonus to row 3, which belongs to sculpture 5.
        std::optional<StatueInfo> info;
        float costBonus;
        float rewardBonus;
    };
    // Level n selects the n-th value, and level 0 gives no bonus. For row 16 level 2 picks 0.2,
    // and the sign -1 makes it -0.2; for row 3 level 2 picks 0.5 with the sign 1.
    const Case cases[] = {
        {"no record (statue not won)", std::nullopt, 0.0f, 0.0f},
        {"both at level 0", Statue(4, {{16, 0}, {3, 0}}), 0.0f, 0.0f},
        {"level 1 and 2", Statue(4, {{16, 1}, {3, 2}}), -0.1f, 0.5f},
        {"level 2, other attributes first", Statue(4, {{1, 5}, {16, 2}}), -0.2f, 0.0f},
        {"no attribute of the row's type", Statue(4, {{7, 3}}), 0.0f, 0.0f},
        // A damaged save above the last level keeps the last value rather than reading past it.
        {"above the last level", Statue(4, {{16, 9}, {3, 3}}), -0.3f, 0.5f},
        {"negative level", Statue(4, {{16, -1}}), 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A null record stands for a statue that was not won. Otherwise the pointer refers to the
        // case's own record, so nothing is copied.
        const StatueInfo* info = c.info ? &*c.info : nullptr;
        EXPECT_FLOAT_EQ(cost.GetSculptureAddtion(info), c.costBonus);
        EXPECT_FLOAT_EQ(reward.GetSculptureAddtion(info), c.rewardBonus);
    }
}

// The settings service over an in-memory store, for the forms that read saved keys.
class SavedPeopleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The helper gets the shared store, so saved keys go to memory and not to the player's
        // settings.
        m_Setting.SetHelper(std::make_unique<SettingHelper>(m_Store));
        GameEntry::Setting = &m_Setting;
        GameEntry::DataTable = &m_Tables;
    }
    void TearDown() override
    {
        // Both pointers refer to members of this fixture, so they are cleared before the members
        // are destroyed.
        GameEntry::Setting = nullptr;
        GameEntry::DataTable = nullptr;
    }

    // Every test builds its own fixture and with it a new in-memory store, so no saved key carries
    // over from one test to the next.
    std::shared_ptr<engine::PreferenceStore> m_Store =
        std::make_shared<engine::PreferenceStore>(engine::PreferenceStore::InMemory());
    framework::SettingComponent m_Setting;
    framework::DataTableComponent m_Tables;
};

TEST_F(SavedPeopleTest, TheBonusReadsTheSavedRecordOfItsSculpture)
{
    framework::DataTable<DRSculptureUpgrade> table;
    ASSERT_TRUE(ParseTable(table, TwoBonusesText));
    const DRSculptureUpgrade& cost = *table.GetDataRow(16);
    const DRSculptureUpgrade& reward = *table.GetDataRow(3);
    // With nothing saved, the form without arguments must behave like the other form given a null
    // record.
    EXPECT_FLOAT_EQ(cost.GetSculptureAddtion(), 0.0f) << "no statue won yet";

    // The record also carries attribute 3 at level 2, which would be worth 0.5 to the reward row
    // if the lookup took the wrong sculpture.
    const StatueInfo statue = Statue(4, {{16, 2}, {3, 2}});
    SettingExtension::SetSculptureInfo(4, &statue);
    EXPECT_FLOAT_EQ(cost.GetSculptureAddtion(), -0.2f);
    // A price of 100 costs 80 with that bonus.
    EXPECT_FLOAT_EQ((1.0f + cost.GetSculptureAddtion()) * 100.0f, 80.0f);
    // The other bonus belongs to sculpture 5, which has no record, whatever sculpture 4 holds.
    EXPECT_FLOAT_EQ(reward.GetSculptureAddtion(), 0.0f);
}

TEST_F(SavedPeopleTest, TutorCountReadsTheSavedTutorLevels)
{
    EXPECT_EQ(DRTutor::GetTutorCount(), 0) << "no Tutor table loaded";
    auto* tutors = m_Tables.CreateDataTable<DRTutor>();
    // The generated text ends with a line break, so the appended row 99 stands on a line of its
    // own and adds a third tutor with a level-0 row.
    ASSERT_TRUE(m_Tables.ParseData(tutors, TwoTutorsText() + "\t99\t3\t3\t0\t60\t6\t100\t1\t"));
    // A tutor with no saved level counts as level 0, so a new save has no tutors yet.
    EXPECT_EQ(DRTutor::GetTutorCount(), 0);
    // Levels 1 and 4 both count as one tutor each: the result is the number of tutors above zero,
    // not the sum of their levels.
    SettingExtension::SetTutorLevel(2, 1);
    SettingExtension::SetTutorLevel(3, 4);
    EXPECT_EQ(DRTutor::GetTutorCount(), 2);
}

// ---- Parsing ---------------------------------------------------------------------------------------

TEST(PeopleRowsTest, EveryColumnLandsInItsField)
{
    framework::DataTable<DRRole> roles;
    std::string error;
    // The second role leaves its icon cell and the six cells after the adventure type empty but
    // keeps their tabs, because empty texts are allowed while missing cells fail the row.
    ASSERT_TRUE(ParseTable(roles,
                           "\t11\t4\t2\t1\tTutor1\tTutor1_Head,Tutor1_Body,Tutor1_Arm,Tutor1_Leg\t0\t"
                           "Tutor_Name_1\tTutor_Desc_1\tPortrait_Tutor1\tExercise_Tutor1\tTutor1_Skill\t"
                           "Tutor_Desc2_1\n"
                           "\t31\t5\t1\t0\tTrainee\t\t1\t\t\t\t\t\t",
                           &error))
        << error;
    const DRRole& tutor = *roles.GetDataRow(11);
    // Enum columns hold plain numbers: here 4 gives Trainer, and the 1 in the building column
    // gives Wooden.
    EXPECT_EQ(tutor.Type(), DRRole::RoleType::Trainer);
    EXPECT_EQ(tutor.Scene(), 2);
    EXPECT_EQ(tutor.Building(), ArenaType::Wooden);
    EXPECT_EQ(tutor.Prefab(), "Tutor1");
    EXPECT_THAT(tutor.Icon(), ElementsAre("Tutor1_Head", "Tutor1_Body", "Tutor1_Arm", "Tutor1_Leg"));
    EXPECT_EQ(tutor.AdventureType(), AdventureType::None);
    EXPECT_EQ(tutor.TutorName(), "Tutor_Name_1");
    EXPECT_EQ(tutor.TutorDesc(), "Tutor_Desc_1");
    EXPECT_EQ(tutor.TutorIcon(), "Portrait_Tutor1");
    EXPECT_EQ(tutor.ExcerciseIcon(), "Exercise_Tutor1");
    EXPECT_EQ(tutor.SkillAnimation(), "Tutor1_Skill");
    EXPECT_EQ(tutor.TutorDesc2(), "Tutor_Desc2_1");
    const DRRole& advanced = *roles.GetDataRow(31);
    EXPECT_EQ(advanced.Type(), DRRole::RoleType::AdvancedTrainee);
    EXPECT_EQ(advanced.AdventureType(), AdventureType::Force);
    // An empty icon cell still gives one (empty) name.
    EXPECT_THAT(advanced.Icon(), ElementsAre(""));

    framework::DataTable<DRTutor> tutors;
    ASSERT_TRUE(ParseTable(tutors, "\t7\t3\t3\t2\t0\t8\t250\t4\tTutor_Requirement_4", &error)) << error;
    const DRTutor& level = *tutors.GetDataRow(7);
    EXPECT_EQ(level.TutorID(), 3);
    EXPECT_EQ(level.Type(), AttributeType::Skill);
    EXPECT_EQ(level.Lv(), 2);
    EXPECT_FLOAT_EQ(level.Cost(), 0.0f);
    EXPECT_EQ(level.Attribute(), 8);
    EXPECT_EQ(level.Exp(), 250);
    EXPECT_EQ(level.BattleId(), 4);
    EXPECT_EQ(level.Requirement(), "Tutor_Requirement_4");

    framework::DataTable<DRBook> books;
    ASSERT_TRUE(ParseTable(books, "\t2\t1\tBook_Name_2\tBook_Des_2\tIcon_Book2\t5\t1,3\t10", &error))
        << error;
    const DRBook& book = *books.GetDataRow(2);
    EXPECT_EQ(book.Type(), Book_Type::ReduceTime);
    EXPECT_EQ(book.Name(), "Book_Name_2");
    EXPECT_EQ(book.Des(), "Book_Des_2");
    EXPECT_EQ(book.Icon(), "Icon_Book2");
    EXPECT_EQ(book.EffectValue(), 5);
    // The unlock condition stays raw text at this stage. Splitting it into numbers is a separate
    // step, done further down with DataRowCells::ParseIntList.
    EXPECT_EQ(book.Unlock(), "1,3");
    EXPECT_EQ(book.Cost(), 10);

    framework::DataTable<DRSculpture> sculptures;
    ASSERT_TRUE(ParseTable(
        sculptures, "\t1\tSculpture1\tSculpture_Des_1\t110\tSculpture_UnlockDes_1\tSculpture1_Light", &error))
        << error;
    const DRSculpture& sculpture = *sculptures.GetDataRow(1);
    EXPECT_EQ(sculpture.Icon(), "Sculpture1");
    EXPECT_EQ(sculpture.Des(), "Sculpture_Des_1");
    EXPECT_EQ(sculpture.Condition(), 110);
    EXPECT_EQ(sculpture.UnlockDes(), "Sculpture_UnlockDes_1");
    EXPECT_EQ(sculpture.LightIcon(), "Sculpture1_Light");

    framework::DataTable<DRSculptureUpgrade> upgrades;
    ASSERT_TRUE(ParseTable(upgrades, "\t11\t3\t11\t-1\t0.05,0.1\t20.5,40\tBuff_Des_11\tIcon_Buff_11", &error))
        << error;
    const DRSculptureUpgrade& upgrade = *upgrades.GetDataRow(11);
    EXPECT_EQ(upgrade.SculptureId(), 3);
    EXPECT_EQ(upgrade.Type(), DRSculptureUpgrade::UpgradeType::ExerciseTime);
    EXPECT_EQ(upgrade.Sign(), -1);
    // ElementsAre compares exactly, so the expected values carry the f suffix; the double 0.05 is
    // not equal to the float 0.05f.
    EXPECT_THAT(upgrade.Values(), ElementsAre(0.05f, 0.1f));
    EXPECT_THAT(upgrade.Costs(), ElementsAre(20.5, 40.0));
    EXPECT_EQ(upgrade.Des(), "Buff_Des_11");
    EXPECT_EQ(upgrade.Icon(), "Icon_Buff_11");

    framework::DataTable<DRTask> tasks;
    ASSERT_TRUE(ParseTable(tasks, "\t205\t2\t4\tTask_Desc_2\t10\t2\t15\t2", &error)) << error;
    const DRTask& task = *tasks.GetDataRow(205);
    EXPECT_EQ(task.Type(), DRTask::TaskType::UpgradeArena);
    EXPECT_EQ(task.SubType(), 4);
    EXPECT_EQ(task.Des(), "Task_Desc_2");
    EXPECT_EQ(task.Target(), 10);
    // The quest row turns the cell 2 into a Currency, whereas the story row below keeps its reward
    // type as a plain int.
    EXPECT_EQ(task.RewardType(), Currency::JadeCoin);
    EXPECT_EQ(task.Reward(), 15);
    EXPECT_EQ(task.SceneId(), 2);

    framework::DataTable<DRStory> stories;
    ASSERT_TRUE(ParseTable(stories,
                           "\t8\t2\t2\t3\tStory_Unlock_8\tStory_BookName_8\tStory_2_2\t1\t500\t"
                           "StoryBook_2_2\tCarpet_Story2\tStory_Chap_2",
                           &error))
        << error;
    const DRStory& story = *stories.GetDataRow(8);
    EXPECT_EQ(story.Scene(), 2);
    EXPECT_EQ(story.StoryType(), 2);
    EXPECT_EQ(story.Target(), 3);
    EXPECT_EQ(story.Unlock(), "Story_Unlock_8");
    EXPECT_EQ(story.BookName(), "Story_BookName_8");
    EXPECT_EQ(story.Story(), "Story_2_2");
    EXPECT_EQ(story.RewardType(), 1);
    EXPECT_EQ(story.RewardValue(), 500);
    EXPECT_EQ(story.BookIcon(), "StoryBook_2_2");
    EXPECT_EQ(story.CarpetIcon(), "Carpet_Story2");
    EXPECT_EQ(story.Chap(), "Story_Chap_2");

    framework::DataTable<DRMainStory> lines;
    ASSERT_TRUE(
        ParseTable(lines, "\t5\t2\t1\tMainStory_2_1\t2\tPortrait_Master\tMainStory_Role_Master", &error))
        << error;
    const DRMainStory& line = *lines.GetDataRow(5);
    EXPECT_EQ(line.Scene(), 2);
    EXPECT_EQ(line.DialogID(), 1);
    EXPECT_EQ(line.DialogKey(), "MainStory_2_1");
    EXPECT_EQ(line.RoleID(), 2);
    EXPECT_EQ(line.RoleIcon(), "Portrait_Master");
    EXPECT_EQ(line.RoleName(), "MainStory_Role_Master");

    framework::DataTable<DRDialog> dialogs;
    ASSERT_TRUE(ParseTable(dialogs, "\t30\t5\t1\t7\t3\tDialog_30", &error)) << error;
    const DRDialog& dialog = *dialogs.GetDataRow(30);
    // The condition, the position and the emotion are three separate enums read from the numbers
    // 5, 1 and 3; the 7 between them is a plain building id.
    EXPECT_EQ(dialog.Type(), DRDialog::ConditionType::InnerFull);
    EXPECT_EQ(dialog.Position(), DRDialog::TriggerPosition::AllArena);
    EXPECT_EQ(dialog.BuildingId(), 7);
    EXPECT_EQ(dialog.Emotion(), Emotion::Excite);
    EXPECT_EQ(dialog.Text(), "Dialog_30");
}

// Parses a text that has to fail and hands the reason to the caller for matching. EXPECT is used
// because an ASSERT can only stand in a function that returns void.
template <class T> std::string ParseFailure(const std::string& text)
{
    LogCapture log;
    framework::DataTable<T> table;
    std::string error;
    EXPECT_FALSE(ParseTable(table, text, &error)) << text;
    return error;
}

TEST(PeopleRowsTest, ABrokenRowFailsTheTableNamingTheColumn)
{
    // Last column missing.
    EXPECT_THAT(ParseFailure<DRRole>("\t1\t1\t1\t0\tReceptionist\ta,b,c,d\t0\t\t\t\t\t"),
                HasSubstr("Column 13"));
    // The text stops after the eighth cell. With one more tab the ninth cell would exist and be
    // empty, which is allowed, as the tutor rows above show.
    EXPECT_THAT(ParseFailure<DRTutor>("\t1\t1\t1\t0\t20\t4\t100\t1"), HasSubstr("Column 9"));
    EXPECT_THAT(ParseFailure<DRDialog>("\t1\t1\t0\t0\t2"), HasSubstr("Column 6"));
    // Number cells that are not numbers.
    EXPECT_THAT(ParseFailure<DRTutor>("\t1\t1\t1\t0\tmany\t4\t100\t1\t"), HasSubstr("Column 5"));
    // The reward currency must be given as its number; a word in that cell is refused.
    EXPECT_THAT(ParseFailure<DRTask>("\t101\t1\t1\tTask_Desc_1\t1\tJade\t10\t1"), HasSubstr("Column 6"));
    // The bonus needs at least one value and one price.
    EXPECT_THAT(ParseFailure<DRSculptureUpgrade>("\t1\t1\t1\t1\t\t10\tBuff_Des_1\tIcon_Buff_1"),
                HasSubstr("Column 5"));
    // One bad element fails the whole list, even though the first price is a valid number.
    EXPECT_THAT(ParseFailure<DRSculptureUpgrade>("\t1\t1\t1\t1\t0.1\t10,x\tBuff_Des_1\tIcon_Buff_1"),
                HasSubstr("Column 6"));
}

// ---- The shipped tables ----------------------------------------------------------------------------

template <class T> std::unique_ptr<framework::DataTable<T>> LoadShipped(const char* tableName)
{
    auto table = std::make_unique<framework::DataTable<T>>();
    const std::string text = Tests::ReadFile(Tests::SourceDir() / AssetUtility::GetDataTableAsset(tableName));
    std::string error;
    // This check does not stop the function, so the caller still gets a table that is not null,
    // and the failure names the table that could not be read.
    EXPECT_FALSE(text.empty()) << tableName << " is missing or empty";
    EXPECT_TRUE(ParseTable(*table, text, &error)) << tableName << ": " << error;
    return table;
}

// The shipped people tables, read once for all the checks below.
class PeopleShippedTablesTest : public ::testing::Test
{
protected:
    // The test framework calls this once before the first test of the suite, so each file is read
    // and parsed a single time.
    static void SetUpTestSuite()
    {
        // release() gives up ownership, so the static pointer alone holds the table until
        // TearDownTestSuite deletes it. A table added here needs its matching delete there.
        s_Roles = LoadShipped<DRRole>("Role").release();
        s_Tutors = LoadShipped<DRTutor>("Tutor").release();
        s_Books = LoadShipped<DRBook>("Book").release();
        s_Sculptures = LoadShipped<DRSculpture>("Sculpture").release();
        s_Upgrades = LoadShipped<DRSculptureUpgrade>("SculptureUpgrade").release();
        s_Tasks = LoadShipped<DRTask>("Task").release();
        s_Stories = LoadShipped<DRStory>("Story").release();
        s_MainStories = LoadShipped<DRMainStory>("MainStory").release();
        s_Dialogs = LoadShipped<DRDialog>("Dialog").release();
        s_Params = LoadShipped<DRParam>("Param").release();
        DRParam::ResetWriteSpeedUp();
    }
    // Runs after the last test of the suite. No row pointer taken from these tables may be kept
    // beyond this point.
    static void TearDownTestSuite()
    {
        delete s_Roles;
        delete s_Tutors;
        delete s_Books;
        delete s_Sculptures;
        delete s_Upgrades;
        delete s_Tasks;
        delete s_Stories;
        delete s_MainStories;
        delete s_Dialogs;
        delete s_Params;
    }

    static const DRParam& Param(const char* name) { return DRParam::Get(*s_Params, name); }

    static const DRTutor* TutorRow(int tutorId, int lv) { return FindTutor(*s_Tutors, tutorId, lv); }

    // Scans all rows of one tutor, so neither their order nor a gap between the levels changes the
    // result.
    static int MaxTutorLevel(int tutorId)
    {
        // Stays -1 for a tutor without rows, which then fails any check against a real level.
        int max = -1;
        for (const DRTutor* row :
             s_Tutors->GetDataRows([=](const DRTutor& r) { return r.TutorID() == tutorId; }))
        {
            max = std::max(max, row->Lv());
        }
        return max;
    }

    // The inline keyword lets the static members be defined inside the class, with no separate
    // definition after it.
    static inline framework::DataTable<DRRole>* s_Roles = nullptr;
    static inline framework::DataTable<DRTutor>* s_Tutors = nullptr;
    static inline framework::DataTable<DRBook>* s_Books = nullptr;
    static inline framework::DataTable<DRSculpture>* s_Sculptures = nullptr;
    static inline framework::DataTable<DRSculptureUpgrade>* s_Upgrades = nullptr;
    static inline framework::DataTable<DRTask>* s_Tasks = nullptr;
    static inline framework::DataTable<DRStory>* s_Stories = nullptr;
    static inline framework::DataTable<DRMainStory>* s_MainStories = nullptr;
    static inline framework::DataTable<DRDialog>* s_Dialogs = nullptr;
    static inline framework::DataTable<DRParam>* s_Params = nullptr;
};

// Upper bound for the club numbers that the role, quest, story and opening dialogue tables use;
// clubs count from 1.
constexpr int ClubCount = 4;

TEST_F(PeopleShippedTablesTest, RolesCoverEveryKindOfCharacter)
{
    using RT = DRRole::RoleType;
    // The type is compared as an int so that the loop below can go through the bare numbers 1 to
    // 9.
    const auto ofType = [](int type)
    { return s_Roles->GetDataRows([=](const DRRole& r) { return static_cast<int>(r.Type()) == type; }); };
    // Every named kind, and the battle enemies (9).
    for (int type = 1; type <= 9; ++type)
    {
        EXPECT_FALSE(ofType(type).empty()) << "no role of type " << type;
    }
    EXPECT_GE(ofType(static_cast<int>(RT::Trainee)).size(), 4u) << "visitors need several looks";
    for (auto kind : {AdventureType::Force, AdventureType::Agility, AdventureType::Skill})
    {
        EXPECT_NE(
            s_Roles->GetDataRow([=](const DRRole& r)
                                { return r.Type() == RT::AdvancedTrainee && r.AdventureType() == kind; }),
            nullptr)
            << "no advanced trainee of kind " << static_cast<int>(kind);
    }
    // The arena coach and the builder are the first trainer without a tutor.
    EXPECT_NE(s_Roles->GetDataRow([](const DRRole& r)
                                  { return r.Type() == RT::Trainer && r.Building() == ArenaType::None; }),
              nullptr);

    for (const DRRole* role : s_Roles->GetAllDataRows())
    {
        SCOPED_TRACE("role " + std::to_string(role->Id()));
        EXPECT_FALSE(role->Prefab().empty());
        // Stops the test when the number of sprites is wrong. An empty icon cell would still give
        // one empty name, so checking the size also catches a cell left blank.
        ASSERT_EQ(role->Icon().size(), 4u) << "head, body, arms and legs";
        for (const std::string& sprite : role->Icon())
        {
            EXPECT_FALSE(sprite.empty());
        }
        EXPECT_GE(role->Scene(), 1);
        EXPECT_LE(role->Scene(), ClubCount);
        // Any building number above 0 marks the role as a tutor, and the check below demands that
        // such a role is also a trainer.
        const bool tutor = static_cast<int>(role->Building()) > 0;
        // Tutors are found by Building alone, so no other role may carry one.
        EXPECT_EQ(tutor, role->Type() == RT::Trainer && role->Building() != ArenaType::None);
        if (tutor)
        {
            // The building number doubles as the tutor id: a role with building 1 must find the
            // level-0 row of tutor 1.
            const int tutorId = static_cast<int>(role->Building());
            EXPECT_NE(TutorRow(tutorId, 0), nullptr) << "a tutor role without tutor rows";
            // The accessors return references, so the loop can go through the addresses of the
            // fields themselves without copying the texts.
            for (const std::string* text :
                 {&role->TutorName(), &role->TutorDesc(), &role->TutorDesc2(), &role->TutorIcon(),
                  &role->ExcerciseIcon(), &role->SkillAnimation()})
            {
                EXPECT_FALSE(text->empty());
            }
        }
    }
}

TEST_F(PeopleShippedTablesTest, EveryTutorHasOneRoleAndACompleteLevelChain)
{
    // Each tutor is represented by its level-0 row, the same rule that GetTutorCount follows.
    const auto tutors = s_Tutors->GetDataRows([](const DRTutor& r) { return r.Lv() == 0; });
    ASSERT_EQ(tutors.size(), 9u) << "one tutor per arena kind";
    for (const DRTutor* first : tutors)
    {
        const int id = first->TutorID();
        SCOPED_TRACE("tutor " + std::to_string(id));
        EXPECT_EQ(s_Roles->GetDataRows([=](const DRRole& r) { return static_cast<int>(r.Building()) == id; })
                      .size(),
                  1u);
        EXPECT_GT(first->Cost(), 0.0f) << "buying a tutor costs jade";
        EXPECT_GT(first->Exp(), 0) << "the locked tutor's bar divides by it";

        // Follow NextLevel from level 0: every level once, up to a last level that asks for nothing.
        const int maxLevel = MaxTutorLevel(id);
        EXPECT_GE(maxLevel, 5);
        // row moves up one level per step while first stays at level 0 for the comparison of the
        // type.
        const DRTutor* row = first;
        for (int lv = 1; lv <= maxLevel; ++lv)
        {
            const DRTutor* next = row->NextLevel(*s_Tutors);
            // Leaves the test at a gap in the chain, because the checks below use next and the
            // following step starts from it.
            ASSERT_NE(next, nullptr) << "level " << lv << " is missing";
            EXPECT_EQ(next->Type(), first->Type());
            // Level 1 may keep the attribute of level 0, since 4 > 4 - 1 holds; from level 2 on
            // the attribute has to rise with every level.
            EXPECT_GT(next->Attribute(), row->Attribute() - (lv == 1 ? 1 : 0)) << "level " << lv;
            // The last level is left out: it has no experience to gather and no battle to wait
            // for, so these rules would not fit it.
            if (lv < maxLevel)
            {
                EXPECT_GT(next->Exp(), 0) << "level " << lv;
                EXPECT_GE(next->BattleId(), row->BattleId()) << "level " << lv;
            }
            // The requirement text must be present exactly when a battle above 1 is asked for. A
            // text without such a battle fails just like a battle without a text.
            EXPECT_EQ(next->Requirement().empty(), next->BattleId() <= 1) << "level " << lv;
            row = next;
        }
        EXPECT_EQ(row->NextLevel(*s_Tutors), nullptr);
        EXPECT_EQ(row->Exp(), 0) << "the last level needs no experience";
        // The walk has shown that levels 0 to maxLevel exist, so there must be maxLevel + 1 rows,
        // for example 9 for a last level of 8. More rows mean a repeated level, which the walk
        // alone would not notice.
        EXPECT_EQ(s_Tutors->GetDataRows([=](const DRTutor& r) { return r.TutorID() == id; }).size(),
                  static_cast<std::size_t>(maxLevel + 1))
            << "a level appears twice";
    }
}

TEST_F(PeopleShippedTablesTest, TheTutorialCanBuyExerciseAndRaiseTheFirstTutor)
{
    // Tutor 1 is the one whose role has the building Wooden, because Wooden is building number 1.
    const DRTutor* first = TutorRow(1, 0);
    const DRTutor* level1 = TutorRow(1, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(level1, nullptr);
    const DRRole* role =
        s_Roles->GetDataRow([](const DRRole& r) { return r.Building() == ArenaType::Wooden; });
    ASSERT_NE(role, nullptr);
    // The tutor steps run in club 2 with a new player's jade.
    EXPECT_LE(role->Scene(), 2);
    // The second number of the resource list is the starting jade. at() throws if the list is
    // shorter, so a cut list fails the test.
    EXPECT_LE(static_cast<double>(first->Cost()), Param("Defalut_Resource").DoubleList().at(1));
    // One exercise with the first experience book, after the first battle, raises it to level 2.
    const DRBook* book = s_Books->GetDataRow([](const DRBook& b) { return b.Type() == Book_Type::ExtraExp; });
    ASSERT_NE(book, nullptr);
    // The experience on the level-1 row is what leads to level 2, so the gain of one exercise plus
    // the book's extra must reach it.
    EXPECT_LE(level1->Exp(), Param("Exp_Add").IntValue() + book->EffectValue());
    EXPECT_LE(level1->BattleId(), 2);
}

TEST_F(PeopleShippedTablesTest, BooksFormOneChainOfBothKinds)
{
    const auto books = s_Books->GetAllDataRows();
    // One desk per copyable book.
    ASSERT_GE(books.size(), Param("Write_CD").IntList().size());
    std::set<Book_Type> types;
    // Starts below every valid condition, since both numbers have to be at least 1, so the first
    // book always passes the order check.
    std::pair<int, int> previousUnlock{0, 0};
    for (std::size_t i = 0; i < books.size(); ++i)
    {
        const DRBook& book = *books[i];
        SCOPED_TRACE("book " + std::to_string(book.Id()));
        // The ids must run from 1 without a gap and in the order of the rows: index 0 holds id 1,
        // index 1 holds id 2.
        EXPECT_EQ(book.Id(), static_cast<int>(i) + 1) << "book i is combined from book i - 1";
        types.insert(book.Type());
        EXPECT_GT(book.EffectValue(), 0);
        if (book.Type() == Book_Type::ReduceTime)
        {
            EXPECT_LT(book.EffectValue(), Param("Exp_CD").IntValue())
                << "a time book cuts less than an exercise";
        }
        // The first book has no predecessor to be combined from, so its price is not checked.
        if (i > 0)
        {
            EXPECT_GT(book.Cost(), 0) << "combining costs jade";
        }
        for (const std::string* term : {&book.Name(), &book.Des(), &book.Icon()})
        {
            EXPECT_FALSE(term->empty());
        }
        // The unlock text is first parsed here, so a malformed one throws now. Catching it reports
        // the book by name and lets the loop go on with the next one.
        try
        {
            const auto unlock = DataRowCells::ParseIntList(book.Unlock());
            ASSERT_EQ(unlock.size(), 2u) << "chapter and level";
            EXPECT_GE(unlock[0], 1);
            EXPECT_GE(unlock[1], 1);
            // Desks open one after the other.
            const std::pair<int, int> current{unlock[0], unlock[1]};
            // Pairs compare by chapter first and by level second, so (2,1) may follow (1,9). Equal
            // conditions are allowed.
            EXPECT_GE(current, previousUnlock);
            previousUnlock = current;
        }
        catch (const std::exception& e)
        {
            ADD_FAILURE() << "Unlock '" << book.Unlock() << "': " << e.what();
        }
    }
    // Comparing the whole set demands that both kinds occur and that no other kind does.
    EXPECT_EQ(types, (std::set<Book_Type>{Book_Type::ReduceTime, Book_Type::ExtraExp}));
}

TEST_F(PeopleShippedTablesTest, EveryBonusTypeHasOneCompleteRow)
{
    using UT = DRSculptureUpgrade::UpgradeType;
    // Bonuses that lower a price or a time; the others raise a reward, a speed or a chance.
    const std::set<UT> lowering = {
        UT::Wooden,       UT::PlumPile,  UT::Stone,           UT::TieTouGong, UT::Balance,
        UT::Sword,        UT::Dart,      UT::Archery,         UT::Pole,       UT::ConvertTime,
        UT::ExerciseTime, UT::WriteTime, UT::BookCompoundCost};
    for (int type = 1; type <= 18; ++type)
    {
        SCOPED_TRACE("bonus type " + std::to_string(type));
        const auto rows = s_Upgrades->GetDataRows([=](const DRSculptureUpgrade& r)
                                                  { return static_cast<int>(r.Type()) == type; });
        // Exactly one row per type, so a lookup by type is unambiguous; it also has to hold before
        // rows[0] is used.
        ASSERT_EQ(rows.size(), 1u);
        const DRSculptureUpgrade& row = *rows[0];
        EXPECT_NE(s_Sculptures->GetDataRow(row.SculptureId()), nullptr);
        // The sign must be -1 for the lowering types and 1 for the rest, so that (1 + bonus) can
        // be used as a factor in both directions.
        EXPECT_EQ(row.Sign(), lowering.count(row.Type()) ? -1 : 1);
        // One price per level: the last level is reached by the last price and costs nothing more.
        EXPECT_EQ(row.Costs().size(), row.Values().size());
        // Starting at 0 makes the loop demand that the first value is positive and that each later
        // one is greater than the one before.
        float value = 0.0f;
        for (float v : row.Values())
        {
            EXPECT_GT(v, value);
            value = v;
        }
        // After the loop value holds the largest bonus. Below 1, a lowering bonus still leaves a
        // positive factor, for example 1 - 0.3 = 0.7.
        EXPECT_LT(value, 1.0f) << "a bonus is a fraction";
        double cost = 0.0;
        for (double c : row.Costs())
        {
            EXPECT_GT(c, cost);
            cost = c;
        }
        EXPECT_FALSE(row.Des().empty());
        EXPECT_FALSE(row.Icon().empty());
    }
    std::set<int> conditions;
    for (const DRSculpture* sculpture : s_Sculptures->GetAllDataRows())
    {
        SCOPED_TRACE("sculpture " + std::to_string(sculpture->Id()));
        // Every sculpture needs at least one bonus row, the counterpart to the check above that
        // every bonus row names an existing sculpture.
        EXPECT_FALSE(
            s_Upgrades
                ->GetDataRows([=](const DRSculptureUpgrade& r) { return r.SculptureId() == sculpture->Id(); })
                .empty());
        // insert() reports false in second when the condition is already in the set, which finds
        // duplicates while the set is being filled.
        EXPECT_TRUE(conditions.insert(sculpture->Condition()).second) << "two statues for one chapter";
        for (const std::string* text :
             {&sculpture->Icon(), &sculpture->LightIcon(), &sculpture->Des(), &sculpture->UnlockDes()})
        {
            EXPECT_FALSE(text->empty());
        }
    }
}

TEST_F(PeopleShippedTablesTest, EveryClubHasAQuestChainCoveringTheQuestTypes)
{
    using TT = DRTask::TaskType;
    // Collected over all clubs, so a quest type has to occur in at least one club and not in every
    // one.
    std::set<TT> covered;
    // Both targets live outside the club loop because they must keep rising from one club to the
    // next, not just within one.
    int exerciseTarget = 0;
    int battleTarget = 0;
    for (int club = 1; club <= ClubCount; ++club)
    {
        SCOPED_TRACE("club " + std::to_string(club));
        const auto quests = s_Tasks->GetDataRows([=](const DRTask& t) { return t.SceneId() == club; });
        EXPECT_GE(quests.size(), 8u);
        for (const DRTask* quest : quests)
        {
            SCOPED_TRACE("quest " + std::to_string(quest->Id()));
            covered.insert(quest->Type());
            EXPECT_GT(quest->Target(), 0);
            EXPECT_GT(quest->Reward(), 0);
            EXPECT_TRUE(quest->RewardType() == Currency::Coin || quest->RewardType() == Currency::JadeCoin);
            EXPECT_FALSE(quest->Des().empty());
            const int sub = quest->SubType();
            // What the subtype stands for depends on the quest type, so each group of types has
            // its own range.
            switch (quest->Type())
            {
            case TT::BuildArena:
            case TT::UpgradeArena:
            case TT::UpgradeArenaCapacity:
            case TT::UpgradeArenaTeachingTime:
            case TT::UpgradeLibrary:
                EXPECT_TRUE(sub >= 1 && sub <= 9) << "an arena kind";
                break;
            case TT::UpgradeReceptionSpeed:
            case TT::UnlockReceptionist:
                EXPECT_TRUE(sub >= 1 && sub <= 8) << "a desk number";
                break;
            case TT::UpgradeInnerCapacity:
            case TT::TransformInnnerTrainee:
                // Unlike the arena kinds and the desk numbers, this range includes 0.
                EXPECT_TRUE(sub >= 0 && sub <= 3) << "a pool kind";
                break;
            case TT::UnlockMap:
                // Together the two limits rule out such a quest in the last club, where the number
                // would have to be above 4 and at most 4.
                EXPECT_GT(sub, club) << "a club still to unlock";
                EXPECT_LE(sub, ClubCount);
                break;
            case TT::UpgradeTreasure:
                EXPECT_GE(quest->Target(), 2) << "the chest starts at level 1";
                break;
            case TT::TutorExercise:
                // The exercise counter is never cleared: each such quest must ask for more.
                EXPECT_GT(quest->Target(), exerciseTarget);
                exerciseTarget = quest->Target();
                break;
            case TT::PassBattleChapter:
                EXPECT_GT(quest->Target(), battleTarget);
                battleTarget = quest->Target();
                break;
            // The remaining types put no limit on the subtype here; only the common checks above
            // apply to them.
            default:
                break;
            }
        }
    }
    for (int type = 1; type <= 18; ++type)
    {
        // The treasure quest may be missing from the tables, so it is the only type left out of
        // the coverage check.
        if (type != static_cast<int>(TT::UpgradeTreasure))
        {
            EXPECT_TRUE(covered.count(static_cast<TT>(type))) << "no quest of type " << type;
        }
    }
}

TEST_F(PeopleShippedTablesTest, EveryClubHasOneStoryBookPerKind)
{
    for (int club = 1; club <= ClubCount; ++club)
    {
        SCOPED_TRACE("club " + std::to_string(club));
        const auto stories = s_Stories->GetDataRows([=](const DRStory& s) { return s.Scene() == club; });
        // Has to stop the test on a wrong count, because the loop below indexes six entries.
        ASSERT_EQ(stories.size(), 6u) << "the page holds six books";
        for (int i = 0; i < 6; ++i)
        {
            const DRStory& story = *stories[i];
            SCOPED_TRACE("story " + std::to_string(story.Id()));
            // The rows of a club must stand in the order of their types, 1 to 6, since the index
            // is compared with the type.
            EXPECT_EQ(story.StoryType(), i + 1);
            // The story form singles out some books by id.
            EXPECT_EQ(story.Id(), (club - 1) * 6 + story.StoryType());
            EXPECT_GT(story.Target(), 0);
            EXPECT_TRUE(story.RewardType() == 1 || story.RewardType() == 2);
            EXPECT_GT(story.RewardValue(), 0);
            // The page takes its carpet and title from the first book.
            EXPECT_EQ(story.CarpetIcon(), stories[0]->CarpetIcon());
            EXPECT_EQ(story.Chap(), stories[0]->Chap());
            for (const std::string* text :
                 {&story.Unlock(), &story.BookName(), &story.Story(), &story.BookIcon()})
            {
                EXPECT_FALSE(text->empty());
            }
        }
    }
    // Counts that stop at a fixed number.
    const auto target = [](int club, int type)
    { return s_Stories->GetDataRow((club - 1) * 6 + type)->Target(); };
    // The helper finds a book by the id rule checked above, so target(1, 4) reads story 4 and
    // target(3, 4) reads story 16. A target above what the game offers could never be reached.
    EXPECT_LE(target(1, 4), 8) << "reception desks";
    EXPECT_LE(target(2, 3), 9) << "tutors";
    // The limit comes from the tutor table, so shortening the level chain of tutor 2 can fail this
    // story check.
    EXPECT_LE(target(2, 5), MaxTutorLevel(2));
    EXPECT_LE(target(3, 3), 2) << "tutors 6 and 7";
    EXPECT_LE(target(3, 4), 2) << "sword and dart arenas";
    EXPECT_LE(target(4, 2), MaxTutorLevel(8));
    EXPECT_LE(
        target(4, 4),
        static_cast<int>(
            s_Upgrades->GetDataRows([](const DRSculptureUpgrade& r) { return r.SculptureId() == 1; }).size()))
        << "bonuses of sculpture 1";
    EXPECT_LE(target(4, 5), 2) << "chapters 6 and 7";
}

TEST_F(PeopleShippedTablesTest, EveryClubOpensWithADialogueOfTwoSpeakers)
{
    ASSERT_NE(s_MainStories->GetDataRow(1), nullptr);
    EXPECT_EQ(s_MainStories->GetDataRow(1)->Scene(), 1) << "line 1 is reported as the first talk";
    for (int club = 1; club <= ClubCount; ++club)
    {
        SCOPED_TRACE("club " + std::to_string(club));
        const auto lines =
            s_MainStories->GetDataRows([=](const DRMainStory& s) { return s.Scene() == club; });
        // The first two lines are read by index below, so a club with fewer lines must end the
        // test here.
        ASSERT_GE(lines.size(), 2u);
        // A set drops equal entries, so a size of 2 shows that the first two lines have different
        // portraits.
        const std::set<std::string> speakers = {lines[0]->RoleIcon(), lines[1]->RoleIcon()};
        EXPECT_EQ(speakers.size(), 2u) << "the first two lines name the two portraits";
        for (const DRMainStory* line : lines)
        {
            // Later lines may use only these two portraits; a third speaker in the same club
            // fails.
            EXPECT_TRUE(speakers.count(line->RoleIcon())) << "line " << line->Id();
            EXPECT_FALSE(line->DialogKey().empty());
            EXPECT_FALSE(line->RoleName().empty());
        }
    }
}

TEST_F(PeopleShippedTablesTest, EverySpokenCommentHasALine)
{
    using CT = DRDialog::ConditionType;
    using TP = DRDialog::TriggerPosition;
    struct Comment
    {
        CT condition;
        TP position;
        std::optional<Emotion> emotion; // none: the rows' emotion is not compared
    };
    const Comment comments[] = {
        {CT::ReceptionTimeOut, TP::Reception, Emotion::Angry},
        {CT::ReceptionFailedByRobber, TP::Reception, Emotion::Disappoint},
        {CT::ReceptionFailed, TP::Reception, Emotion::Disappoint},
        {CT::ComplaintAfterReceptionRest, TP::Reception, std::nullopt},
        {CT::ReceptionResumeWork, TP::Reception, std::nullopt},
        {CT::ArenaFull, TP::AllArena, Emotion::Angry},
        {CT::ExtraTraineeReward, TP::AllArena, std::nullopt},
        {CT::GoToInner, TP::AllArena, Emotion::Excite},
        {CT::TraineeResumeTraining, TP::SpecificArenas, std::nullopt},
        {CT::ComplaintAfterTraineeRest, TP::SpecificArenas, std::nullopt},
    };
    for (const Comment& c : comments)
    {
        EXPECT_NE(s_Dialogs->GetDataRow(
                      [&](const DRDialog& d)
                      {
                          // The emotion is compared only when the entry names one, so the entries
                          // without an emotion accept any row with the right condition and
                          // position.
                          return d.Type() == c.condition && d.Position() == c.position &&
                                 (!c.emotion || d.Emotion() == *c.emotion);
                      }),
                  nullptr)
            << "condition " << static_cast<int>(c.condition) << " at " << static_cast<int>(c.position);
    }
    // The full pool is commented at every arena kind by its own lines or the general ones.
    for (int building = 1; building <= 9; ++building)
    {
        EXPECT_NE(s_Dialogs->GetDataRow(
                      [=](const DRDialog& d) {
                          // Building 0 marks a general line that serves every arena, so one such
                          // row is enough to satisfy all nine buildings.
                          return d.Type() == CT::InnerFull &&
                                 (d.BuildingId() == building || d.BuildingId() == 0);
                      }),
                  nullptr)
            << "building " << building;
    }
    for (const DRDialog* dialog : s_Dialogs->GetAllDataRows())
    {
        // Uses EXPECT so that one run lists every dialogue row with an empty text.
        EXPECT_FALSE(dialog->Text().empty()) << "dialog " << dialog->Id();
    }
}

} // namespace
} // namespace Pavondel2
