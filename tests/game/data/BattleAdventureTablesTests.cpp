/*
 * Checks how battle, robber and adventure rows parse their text cells and answer queries, then
 * checks that the shipped tables agree with each other. The unit tests build small tables from
 * line helpers such as BattleLine, then either turn them into rows with Parse or pass them to
 * ParseError to see which column a bad cell is blamed on. The shipped tests read real table text
 * through LoadShipped, which ends in the same Parse. Expected column numbers count from 0, where
 * column 0 is the empty cell before a line's first tab, so the id is column 1.
 */
#include "DataTestSupport.h"
#include "engine/core/Random.h"
#include "game/data/DataRowCells.h"
#include "game/data/MapItemInfo.h"
#include "game/data/rows/DRAdventureEntity.h"
#include "game/data/rows/DRAdventureMap.h"
#include "game/data/rows/DRAdventureMapInfo.h"
#include "game/data/rows/DRBattle.h"
#include "game/data/rows/DRBattleChap.h"
#include "game/data/rows/DRChapter.h"
#include "game/data/rows/DRLogic.h"
#include "game/data/rows/DRRobber.h"
#include "game/data/rows/DRRobberLayout.h"
#include "game/data/rows/DRRobberSkill.h"
#include "game/frame/AssetUtility.h"

#include <algorithm>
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
using Tests::LogCapture;
using Tests::ParseTable;
using Piece = DRBattle::EnemyPiece;
using Parameter = DRRobberLayout::Parameter;

// A parse failure is recorded but does not stop the test, and the table is returned either way, so
// the parser's message appears next to whatever fails afterwards.
template <class T> std::unique_ptr<framework::DataTable<T>> Parse(const std::string& text)
{
    auto table = std::make_unique<framework::DataTable<T>>();
    std::string error;
    EXPECT_TRUE(ParseTable(*table, text, &error)) << error;
    return table;
}

// The reason a table text fails to parse, or "" when it parses.
template <class T> std::string ParseError(const std::string& text)
{
    LogCapture log;
    framework::DataTable<T> table;
    std::string error;
    if (ParseTable(table, text, &error))
    {
        return "";
    }
    // An empty result means success to the callers, so a failure that left no message still has to
    // return some text.
    return error.empty() ? "failed" : error;
}

// ---- Battles ----

std::string BattleLine(int id, int round, const char* num, const char* enemy, const char* unknown)
{
    // The id fills both column 1 and column 3. The cells the tests vary are Round in column 4, Num
    // in column 5, the enemy pieces in column 6 and the mask in column 9; the rest are fixed
    // values that parse.
    return "\t" + std::to_string(id) + "\t1\t" + std::to_string(id) + "\t" + std::to_string(round) + "\t" +
           num + "\t" + enemy + "\t10\t1\t" + unknown + "\n";
}

TEST(DRBattleTest, PieceCountsAndMasksFollowTheRounds)
{
    // Round is 2 while Num lists three counts, which separates the methods that stop at Round from
    // those that work on the whole Num cell. The total stays 6 = 1 + 2 + 3.
    const auto table = Parse<DRBattle>(BattleLine(1, 2, "1,2,3", "1,1;1,2;1,3;1,4;1,5;1,6", "0,1,0,0,1,0"));
    const DRBattle& battle = *table->GetDataRow(1);

    EXPECT_EQ(battle.AllTutorNumber(), 6);
    // TutorNumber counts rounds from 1, while MaskFlag below counts them from 0. Round 0 is
    // therefore out of range here and gives 0.
    EXPECT_EQ(battle.TutorNumber(1), 1);
    EXPECT_EQ(battle.TutorNumber(2), 2);
    // Round 3 has a count in Num, but the battle has only two rounds.
    EXPECT_EQ(battle.TutorNumber(3), 0);
    EXPECT_EQ(battle.TutorNumber(0), 0);

    // Round 1 starts after the one piece of round 0, round 2 after 1 + 2 pieces.
    EXPECT_FALSE(battle.MaskFlag(0, 0));
    // Flag index = pieces of the earlier rounds + position: (1, 0) is 1 + 0 = 1, which holds a 1
    // in "0,1,0,0,1,0".
    EXPECT_TRUE(battle.MaskFlag(1, 0));
    EXPECT_FALSE(battle.MaskFlag(1, 1));
    // Index 1 + 2 + 1 = 4, which is also set. The mask lookup follows the counts in Num, so round
    // index 2 works although Round is 2.
    EXPECT_TRUE(battle.MaskFlag(2, 1));
}

TEST(DRBattleTest, AMaskFlagBeyondTheRowIsLoggedAndNotHidden)
{
    // Both flags are 1, so a false below can come only from the range check and not from reading a
    // neighbouring flag.
    const auto table = Parse<DRBattle>(BattleLine(1, 1, "2", "1,1;2,2", "1,1"));
    LogCapture log;
    EXPECT_FALSE(table->GetDataRow(1)->MaskFlag(0, 2));
    EXPECT_FALSE(table->GetDataRow(1)->MaskFlag(5, 0));
    EXPECT_FALSE(table->GetDataRow(1)->MaskFlag(-1, 0));
    // One error for each of the three lookups: a position past the last piece, a round past the
    // last count, and a negative round.
    EXPECT_EQ(log.At(engine::LogLevel::Error).size(), 3u);
}

TEST(DRBattleTest, BattleDetailGivesThePiecesInCellOrder)
{
    // An enemy entry is "type,value" with entries split by ';'. Type 1 reads as Power and type 2
    // as Agility.
    const auto table = Parse<DRBattle>(BattleLine(1, 1, "2", "1,5;2,7", "0,0"));
    EXPECT_THAT(table->GetDataRow(1)->BattleDetail(),
                ElementsAre(Piece(AttributeType::Power, 5), Piece(AttributeType::Agility, 7)));
}

TEST(DRBattleTest, GenerateBattleListDrawsEveryPieceOnce)
{
    // The values 1 to 5 are all different, so sorting by Item2 gives one fixed order in which two
    // draws can be compared piece by piece.
    const auto table = Parse<DRBattle>(BattleLine(1, 2, "3,2", "1,1;2,2;3,3;1,4;2,5", "0,0,0,0,0") +
                                       BattleLine(2, 1, "1", "3,9", "0"));
    const DRBattle& battle = *table->GetDataRow(1);
    const auto inOrder = battle.BattleDetail();
    auto sorted = inOrder;
    std::sort(sorted.begin(), sorted.end(), [](const Piece& a, const Piece& b) { return a.Item2 < b.Item2; });

    // A shuffle may return the cell order by chance, so a single seed proves nothing. It is enough
    // that one of the twenty draws differs.
    bool shuffled = false;
    for (uint32_t seed = 1; seed <= 20; ++seed)
    {
        engine::Random random(seed);
        auto drawn = battle.GenerateBattleList(random);
        shuffled = shuffled || drawn != inOrder;
        std::sort(drawn.begin(), drawn.end(),
                  [](const Piece& a, const Piece& b) { return a.Item2 < b.Item2; });
        // Equality after sorting shows that no piece was lost, repeated or changed, whatever order
        // the seed produced.
        EXPECT_EQ(drawn, sorted) << "seed " << seed;
    }
    EXPECT_TRUE(shuffled);

    // With a single piece there is nothing to reorder, so the result is known for any seed.
    engine::Random random(7);
    EXPECT_THAT(table->GetDataRow(2)->GenerateBattleList(random),
                ElementsAre(Piece(AttributeType::Skill, 9)));
}

TEST(DRBattleTest, HasNextBattleComparesIdsNotTableOrder)
{
    // The rows are stored as 3, 1, 2. Id 2 is last in the text yet has a next battle, and id 3 is
    // first yet has none.
    const auto table = Parse<DRBattle>(BattleLine(3, 1, "1", "1,1", "0") + BattleLine(1, 1, "1", "1,1", "0") +
                                       BattleLine(2, 1, "1", "1,1", "0"));
    EXPECT_TRUE(table->GetDataRow(1)->HasNextBattle(*table));
    EXPECT_TRUE(table->GetDataRow(2)->HasNextBattle(*table));
    EXPECT_FALSE(table->GetDataRow(3)->HasNextBattle(*table));
}

TEST(DRBattleTest, ABrokenTextColumnFailsTheTableNamingIt)
{
    struct Case
    {
        const char* num;
        const char* enemy;
        const char* unknown;
        const char* column;
    };
    // Each case breaks one column and keeps the others valid, so the reported column is
    // unambiguous. The faults are a non-number, an empty cell, a pair with one or three numbers,
    // and a trailing ';' that leaves an empty entry.
    const Case cases[] = {
        {"1,x", "1,1", "0", "Column 5"}, {"", "1,1", "0", "Column 5"},     {"1", "1", "0", "Column 6"},
        {"1", "1,2,3", "0", "Column 6"}, {"2", "1,1;", "0,0", "Column 6"}, {"1", "", "0", "Column 6"},
        {"1", "a,1", "0", "Column 6"},   {"1", "1,1", "", "Column 9"},     {"1", "1,1", "0,?", "Column 9"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.num) + " | " + c.enemy + " | " + c.unknown);
        // A line that parses by mistake fails here too, because ParseError then returns "" and
        // that contains no column name.
        EXPECT_THAT(ParseError<DRBattle>(BattleLine(1, 1, c.num, c.enemy, c.unknown)), HasSubstr(c.column));
    }
}

// ---- Robbers ----

TEST(DRRobberLayoutTest, ParameterListGrammar)
{
    // An empty cell is a valid empty list. Spaces around a number are accepted, as in "4, 5 ,6",
    // but a cell holding just a space is an entry without numbers and is rejected below.
    EXPECT_TRUE(DRRobberLayout::ParseParameters("").empty());
    EXPECT_THAT(DRRobberLayout::ParseParameters("3,1,2"), ElementsAre(Parameter{3, 1, 2}));
    EXPECT_THAT(DRRobberLayout::ParseParameters("1,2,3;4, 5 ,6;7,0,0"),
                ElementsAre(Parameter{1, 2, 3}, Parameter{4, 5, 6}, Parameter{7, 0, 0}));

    // An entry needs exactly three numbers, and ';' may stand only between entries: at either end
    // it leaves an empty entry. "1;2;3" is read as three entries of one number each.
    for (const char* bad : {"1,2", "1,2,3;", ";1,2,3", "1,2,3,4", "a,1,1", "1;2;3", " "})
    {
        SCOPED_TRACE(bad);
        // The exception is caught by hand because its message is checked as well as its type.
        try
        {
            DRRobberLayout::ParseParameters(bad);
            ADD_FAILURE() << "no exception";
        }
        catch (const DataRowException& e)
        {
            EXPECT_THAT(e.what(), HasSubstr("Parameter entry"));
        }
    }
}

std::string LayoutLine(const char* robber, const char* kill, const char* books)
{
    // The robber list lands in column 3, the kill counts in column 7 and the books in column 9,
    // which are the numbers expected in the error texts. Id and scene are both 1.
    return std::string("\t1\t1\t") + robber + "\t0.2\t3\t20\t" + kill + "\t10\t" + books + "\n";
}

TEST(DRRobberLayoutTest, RowReadsBothParameterListsAndNeedsAKillCount)
{
    const auto table = Parse<DRRobberLayout>(LayoutLine("1,2,3;2,1,1", "2,4", ""));
    const DRRobberLayout& layout = *table->GetDataRow(1);
    EXPECT_THAT(layout.Robber(), ElementsAre(Parameter{1, 2, 3}, Parameter{2, 1, 1}));
    EXPECT_THAT(layout.Kill(), ElementsAre(2, 4));
    // Books may be empty, but an empty Kill cell fails the row, as the column 7 case below shows.
    EXPECT_TRUE(layout.Books().empty());

    EXPECT_THAT(ParseError<DRRobberLayout>(LayoutLine("1,2", "2", "")), HasSubstr("Column 3"));
    EXPECT_THAT(ParseError<DRRobberLayout>(LayoutLine("1,2,3", "", "")), HasSubstr("Column 7"));
    EXPECT_THAT(ParseError<DRRobberLayout>(LayoutLine("1,2,3", "2", "4,1")), HasSubstr("Column 9"));
}

TEST(DRRobberLayoutTest, BookRewardDrawsOnlyUnlockedBooks)
{
    // Row 2 is written out by hand because LayoutLine always gives id 1. Its Books cell is empty,
    // so it has nothing to draw from.
    const auto table = Parse<DRRobberLayout>(LayoutLine("1,1,1", "2", "1,1,2;2,1,1;3,2,3") +
                                             "\t2\t2\t1,1,1\t0.2\t3\t20\t2\t10\t\n");
    const DRRobberLayout& layout = *table->GetDataRow(1);
    engine::Random random(3);

    // No reward comes back in two separate cases: books exist but the predicate refuses them all,
    // or the predicate accepts everything but the row lists no books.
    EXPECT_FALSE(layout.GetBookReward([](int) { return false; }, random).has_value());
    EXPECT_FALSE(table->GetDataRow(2)->GetBookReward([](int) { return true; }, random).has_value());

    // With book 2 refused, books 1 and 3 remain. Forty draws leave ample room for both to turn up,
    // and the fixed seed keeps the run repeatable.
    std::set<int> drawn;
    for (int i = 0; i < 40; ++i)
    {
        const auto book = layout.GetBookReward([](int id) { return id != 2; }, random);
        ASSERT_TRUE(book.has_value());
        drawn.insert(book->Id);
        if (book->Id == 3)
        {
            // The drawn entry is returned whole with its Min and Max, here 2 and 3, so picking an
            // amount from that range is not part of this call.
            EXPECT_EQ(*book, (Parameter{3, 2, 3}));
        }
    }
    EXPECT_EQ(drawn, (std::set<int>{1, 3}));
}

TEST(DRRobberSkillTest, SkillParaIsCheckedAgainstItsSkill)
{
    // Column 2 is the skill type and decides how column 5 is read: type 1 takes one float, type 2
    // a pair of integers, and type 3 accepts an empty cell.
    const auto table = Parse<DRRobberSkill>("\t1\t1\t1\t0.3\t0.25\n\t2\t2\t1\t0.5\t1,3\n\t3\t3\t1\t0.5\t\n");
    EXPECT_FLOAT_EQ(table->GetDataRow(1)->GetFloatValue(), 0.25f);
    EXPECT_THAT(table->GetDataRow(2)->GetIntArrayValue(), ElementsAre(1, 3));
    EXPECT_EQ(table->GetDataRow(3)->Type(), DRRobberSkill::SkillType::Transposition);
    // Asking for a value form that the skill type does not have throws, so a caller must look at
    // Type first.
    EXPECT_THROW(table->GetDataRow(3)->GetFloatValue(), DataRowException);

    // The first two lines give a type 1 skill a non-number and an empty cell. The last two give a
    // type 2 skill one number instead of two, and a pair whose second part is not a number.
    for (const char* bad :
         {"\t1\t1\t1\t0.3\tx\n", "\t1\t1\t1\t0.3\t\n", "\t1\t2\t1\t0.5\t2\n", "\t1\t2\t1\t0.5\t1,a\n"})
    {
        SCOPED_TRACE(bad);
        EXPECT_THAT(ParseError<DRRobberSkill>(bad), HasSubstr("Column 5"));
    }
}

// ---- Adventure layouts ----

MapItemInfo Cell(int chapter, ChapterType type, Direction dir, std::vector<MapItemInfo> subs = {})
{
    // The arguments follow the order of the layout text, chapter then type then direction, while
    // MapItemInfo is initialised as type, direction, chapter.
    return MapItemInfo{type, dir, chapter, std::move(subs)};
}

std::string MapLine(int id, const std::string& layout)
{
    // The layout is column 3, the column that a malformed layout is expected to be blamed on.
    return "\t" + std::to_string(id) + "\t1\t" + layout + "\tBg\tSerial\tName\tOpen\tLocked\n";
}

TEST(DRAdventureMapTest, ParseLayoutReadsCellsDirectionsAndSubCells)
{
    // A cell is "chapter,type,direction" and cells are split by '|'. Sub-cells follow their parent
    // in brackets, split by ';'. Types 0 to 3 read as Empty, Normal, Reward and Obstacle, and an
    // unknown direction such as X becomes None instead of failing.
    const auto table = Parse<DRAdventureMap>(MapLine(1, "1,1,R|2,3,U[3,2,L;4,1,D]|5,0,X|6,2,r|7,1,D[1,1,U]"));
    EXPECT_THAT(table->GetDataRow(1)->ParseLayout(),
                ElementsAre(Cell(1, ChapterType::Normal, Direction::Right),
                            Cell(2, ChapterType::Obstacle, Direction::Up,
                                 {Cell(3, ChapterType::Reward, Direction::Left),
                                  Cell(4, ChapterType::Normal, Direction::Down)}),
                            Cell(5, ChapterType::Empty, Direction::None),
                            // Directions are upper case only.
                            Cell(6, ChapterType::Reward, Direction::None),
                            Cell(7, ChapterType::Normal, Direction::Down,
                                 {Cell(1, ChapterType::Normal, Direction::Up)})));

    // The appending form keeps what the list held.
    std::vector<MapItemInfo> result = {Cell(9, ChapterType::Normal, Direction::Left)};
    DRAdventureMap::ParseLayout("1,1,U", result);
    EXPECT_THAT(result, ElementsAre(Cell(9, ChapterType::Normal, Direction::Left),
                                    Cell(1, ChapterType::Normal, Direction::Up)));

    EXPECT_EQ(DRAdventureMap::GetDirection("U"), Direction::Up);
    EXPECT_EQ(DRAdventureMap::GetDirection("D"), Direction::Down);
    EXPECT_EQ(DRAdventureMap::GetDirection("L"), Direction::Left);
    EXPECT_EQ(DRAdventureMap::GetDirection("R"), Direction::Right);
    // The match is exact: lower case, a leading space or a doubled letter all give None.
    for (const char* other : {"", "u", " R", "RR", "X"})
    {
        EXPECT_EQ(DRAdventureMap::GetDirection(other), Direction::None) << "'" << other << "'";
    }
}

TEST(DRAdventureMapTest, AMalformedLayoutThrowsAndFailsItsRow)
{
    // The cases cover missing or extra fields, non-numbers, an empty cell left by a trailing or
    // doubled '|', brackets that are unclosed, empty or reversed, and a sub-cell lacking its
    // direction or followed by a stray ';'.
    for (const char* bad : {"", "1,1", "1,x,R", "x,1,R", "1,1,R,U", "1,1,R|", "1,1,R||2,1,R", "2,3,U[3,2,L",
                            "2,3,U[3,2]", "2,3,U[]", "2,3,U[3,2,L;]", "2,3,U]3,2,L["})
    {
        SCOPED_TRACE(bad);
        // The list starts with one cell so that a partial append would show. In "1,1,R|" the first
        // cell is valid and the fault comes after it, yet the size must still be 1.
        std::vector<MapItemInfo> result = {Cell(9, ChapterType::Normal, Direction::Left)};
        EXPECT_THROW(DRAdventureMap::ParseLayout(bad, result), DataRowException);
        EXPECT_EQ(result.size(), 1u) << "a failed parse appends nothing";
        EXPECT_THAT(ParseError<DRAdventureMap>(MapLine(1, bad)), HasSubstr("Column 3"));
    }
}

// ---- Chapters ----

std::string ChapterLine(int id, int map, int chapter, int sub, int type = 1)
{
    // Map, chapter, sub-chapter and type are columns 2 to 5. The later "0" before "100" is column
    // 9 and "0.5,0.7" is column 15; ListColumnsNeedANumber finds both by their text, so changing
    // these fixed cells affects that test.
    return "\t" + std::to_string(id) + "\t" + std::to_string(map) + "\t" + std::to_string(chapter) + "\t" +
           std::to_string(sub) + "\t" + std::to_string(type) +
           "\tTrue\t1\t3\t0\t100\t5\t0\t0\t3\t0.5,0.7\t1\t2\n";
}

TEST(DRChapterTest, ChapterDescNamesSubChapters)
{
    // A sub-chapter of 0 marks a main chapter, which is described by its number alone.
    const auto table = Parse<DRChapter>(ChapterLine(1, 1, 3, 0) + ChapterLine(2, 1, 3, 2));
    EXPECT_EQ(table->GetDataRow(1)->GetChapterDesc(), "3");
    EXPECT_EQ(table->GetDataRow(2)->GetChapterDesc(), "3-2");
}

TEST(DRChapterTest, PreviousAndNextStayOnTheirMapAndLine)
{
    // Map 1: chapters 3, 4, 5 and 7 (no 6); chapter 3 has sub-chapters 1 and 2; map 2 mixed in.
    const auto table =
        Parse<DRChapter>(ChapterLine(10, 1, 3, 0) + ChapterLine(11, 1, 3, 1, 2) + ChapterLine(12, 1, 3, 2) +
                         ChapterLine(20, 2, 4, 0) + ChapterLine(13, 1, 4, 0, 3) + ChapterLine(14, 1, 5, 0) +
                         ChapterLine(15, 1, 7, 0) + ChapterLine(21, 2, 6, 0));
    // The rows are given out of chapter order and with mixed types, so the links must come from
    // map, chapter and sub-chapter numbers and not from position or type.
    const auto id = [&](int rowId) { return table->GetDataRow(rowId); };
    // No row has id 0, so 0 can stand for "no neighbour" and the expectations compare plain
    // numbers.
    const auto idOf = [](const DRChapter* row) { return row == nullptr ? 0 : row->Id(); };

    // Going back inside a branch steps from 3-2 to 3-1 and then to the parent chapter 3.
    EXPECT_EQ(idOf(id(12)->GetPreviosChapter(*table)), 11);
    EXPECT_EQ(idOf(id(11)->GetPreviosChapter(*table)), 10);
    EXPECT_EQ(idOf(id(10)->GetPreviosChapter(*table)), 0);
    // From chapter 4 the previous one is main chapter 3 (row 10), not the last cell of its branch
    // (row 12).
    EXPECT_EQ(idOf(id(13)->GetPreviosChapter(*table)), 10);
    // On map 2 chapter 6 goes back to chapter 4. Chapter 5 exists on map 1 alone and must not be
    // picked.
    EXPECT_EQ(idOf(id(21)->GetPreviosChapter(*table)), 20);

    EXPECT_EQ(idOf(id(11)->GetNextChapter(*table)), 12);
    // A branch ends at its last sub-chapter and does not lead back to the main line.
    EXPECT_EQ(idOf(id(12)->GetNextChapter(*table)), 0);
    // The main line passes over its own branch: row 11 names row 10 as its previous, but the next
    // of row 10 is row 13.
    EXPECT_EQ(idOf(id(10)->GetNextChapter(*table)), 13);
    // Chapter 6 is missing: the next of 5 is 7.
    EXPECT_EQ(idOf(id(14)->GetNextChapter(*table)), 15);
    EXPECT_EQ(idOf(id(15)->GetNextChapter(*table)), 0);
    EXPECT_EQ(idOf(id(20)->GetNextChapter(*table)), 21);
}

TEST(DRChapterTest, ListColumnsNeedANumber)
{
    std::string line = ChapterLine(1, 1, 1, 0);
    // Replaces the two characters "\t0" with "\t", which empties column 9 and leaves the later
    // columns in place. The search text includes "100" so that the sub-chapter's 0 is not matched
    // instead.
    EXPECT_THAT(ParseError<DRChapter>(line.replace(line.find("\t0\t100"), 2, "\t")), HasSubstr("Column 9"));
    line = ChapterLine(1, 1, 1, 0);
    EXPECT_THAT(ParseError<DRChapter>(line.replace(line.find("0.5,0.7"), 7, "")), HasSubstr("Column 15"));
}

// ---- The shipped tables ----

template <class T> std::unique_ptr<framework::DataTable<T>> LoadShipped(const char* tableName)
{
    const std::string text = Tests::ReadFile(Tests::SourceDir() / AssetUtility::GetDataTableAsset(tableName));
    EXPECT_FALSE(text.empty()) << tableName << " is missing or empty";
    auto table = Parse<T>(text);
    // A text can parse without error and still hold no rows. The loops in the shipped tests would
    // then check nothing, so an empty table is a failure of its own.
    EXPECT_GT(table->Count(), 0) << tableName;
    return table;
}

TEST(ShippedBattleTablesTest, BattlesFitTheFieldAndTheirChapters)
{
    const auto battles = LoadShipped<DRBattle>("Battle");
    const auto chapters = LoadShipped<DRBattleChap>("BattleChap");

    int expectedId = 1;
    std::map<int, int> levels; // chapter -> last level seen
    for (const DRBattle* battle : battles->GetAllDataRows())
    {
        SCOPED_TRACE("battle " + std::to_string(battle->Id()));
        // The counter rises with each row, so ids must be 1, 2, 3 and so on without gaps, in the
        // order the table returns them.
        EXPECT_EQ(battle->Id(), expectedId++) << "battles are fought in id order";
        // The raw Num cell is parsed because TutorNumber gives 0 for a round beyond Round and
        // would hide a surplus count.
        const auto counts = DRBattle::ParseNum(battle->Num());
        EXPECT_GE(battle->Round(), 1);
        EXPECT_LE(battle->Round(), 3);
        EXPECT_EQ(static_cast<int>(counts.size()), battle->Round());
        for (int count : counts)
        {
            EXPECT_TRUE(count >= 1 && count <= 3) << battle->Num();
        }
        const int pieces = battle->AllTutorNumber();
        // The enemy waiting row holds at most five pieces when odd, six when even.
        EXPECT_LE(pieces, pieces % 2 == 1 ? 5 : 6);
        // Pieces, mask flags and the total of the counts must agree, because a flag is found by
        // adding up counts; a shorter mask would send MaskFlag out of range.
        EXPECT_EQ(static_cast<int>(battle->BattleDetail().size()), pieces);
        EXPECT_EQ(static_cast<int>(DataRowCells::ParseIntList(battle->Unknown()).size()), pieces);
        for (const Piece& piece : battle->BattleDetail())
        {
            EXPECT_TRUE(piece.Item1 >= AttributeType::Power && piece.Item1 <= AttributeType::Skill);
            EXPECT_GT(piece.Item2, 0);
        }
        EXPECT_GT(battle->Reward(), 0.0);
        EXPECT_NE(chapters->GetDataRow(battle->Chap()), nullptr) << "chapter " << battle->Chap();
        // A chapter not seen before reads as 0 from the map, so its first battle must be level 1.
        // Each chapter keeps its own count, so the levels hold even if battles of different
        // chapters alternate.
        EXPECT_EQ(battle->Level(), levels[battle->Chap()] + 1) << "levels of a chapter count from 1";
        levels[battle->Chap()] = battle->Level();
    }
    // The tutorial's first battle is one piece against the first tutor.
    EXPECT_EQ(battles->GetDataRow(1)->AllTutorNumber(), 1);
    EXPECT_FALSE(battles->MaxIdDataRow()->HasNextBattle(*battles));

    int expectedChapter = 1;
    for (const DRBattleChap* chapter : chapters->GetAllDataRows())
    {
        SCOPED_TRACE("chapter " + std::to_string(chapter->Id()));
        EXPECT_EQ(chapter->Id(), expectedChapter++);
        EXPECT_EQ(chapter->Chap(), chapter->Id());
        // Uses the levels gathered in the battle loop, which therefore has to run first. A chapter
        // that no battle named reads as 0 here.
        EXPECT_EQ(chapter->Level(), levels[chapter->Id()]) << "the level of the chapter's last battle";
        EXPECT_TRUE(chapter->TitleType() == TitleType::RecruitSpeed ||
                    chapter->TitleType() == TitleType::ApprenticeEarning);
        EXPECT_GT(chapter->RewardValue(), 0.0f);
        EXPECT_FALSE(chapter->GradeIcon().empty());
        EXPECT_FALSE(chapter->FieldIcon().empty());
    }
    EXPECT_EQ(levels.size(), static_cast<std::size_t>(chapters->Count())) << "every chapter has battles";
}

TEST(ShippedBattleTablesTest, LogicCoversEveryPairingBothWays)
{
    const auto logic = LoadShipped<DRLogic>("Logic");
    std::map<std::pair<int, int>, int> para;
    for (const DRLogic* row : logic->GetAllDataRows())
    {
        para[{static_cast<int>(row->RoleType()), static_cast<int>(row->BlockType())}] = row->Para();
    }
    // Rows with the same pair fall into one entry, so nine entries means nine different pairs.
    // This stops the test because the lookup below would otherwise create missing pairs with the
    // value 0.
    ASSERT_EQ(para.size(), 9u);
    const auto at = [&](int own, int enemy) { return para[std::make_pair(own, enemy)]; };
    for (int own = 1; own <= 3; ++own)
    {
        EXPECT_EQ(at(own, own), 0);
        for (int enemy = 1; enemy <= 3; ++enemy)
        {
            // What one side gains the other loses: a Para of 1 for (1, 2) requires -1 for (2, 1).
            EXPECT_EQ(at(own, enemy), -at(enemy, own)) << own << " against " << enemy;
        }
    }
}

TEST(ShippedBattleTablesTest, RobberVisitsNameTheirRobbersAndSkills)
{
    const auto robbers = LoadShipped<DRRobber>("Robber");
    const auto skills = LoadShipped<DRRobberSkill>("RobberSkill");
    const auto layouts = LoadShipped<DRRobberLayout>("RobberLayout");

    for (const DRRobber* robber : robbers->GetAllDataRows())
    {
        SCOPED_TRACE("robber " + std::to_string(robber->Id()));
        EXPECT_GT(robber->Hp(), 0);
        // A value of 0 or less means that the robber refers to no skill, so only positive values
        // are looked up.
        EXPECT_TRUE(robber->Skill() <= 0 || skills->GetDataRow(robber->Skill()) != nullptr);
    }
    // A Summon skill calls bandits.
    EXPECT_NE(robbers->GetDataRow([](const DRRobber& r) { return r.Type() == DRRobber::RobberType::Bandit; }),
              nullptr);
    for (const DRRobberSkill* skill : skills->GetAllDataRows())
    {
        EXPECT_TRUE(skill->TriggerPara() > 0.0f && skill->TriggerPara() < 1.0f) << "skill " << skill->Id();
    }

    for (int club = 1; club <= 4; ++club)
    {
        SCOPED_TRACE("club " + std::to_string(club));
        const DRRobberLayout* layout =
            layouts->GetDataRow([club](const DRRobberLayout& row) { return row.Scene() == club; });
        ASSERT_NE(layout, nullptr);
        ASSERT_FALSE(layout->Robber().empty());
        for (const Parameter& entry : layout->Robber())
        {
            EXPECT_NE(robbers->GetDataRow(entry.Id), nullptr) << "robber " << entry.Id;
            // A robber entry may have a Min of 0, while the book entries below must start at 1 or
            // more.
            EXPECT_TRUE(entry.Min >= 0 && entry.Min <= entry.Max) << "robber " << entry.Id;
        }
        for (const Parameter& entry : layout->Books())
        {
            EXPECT_TRUE(entry.Min >= 1 && entry.Min <= entry.Max) << "book " << entry.Id;
        }
        // Kill counts may repeat but must not fall from one entry to the next.
        EXPECT_TRUE(std::is_sorted(layout->Kill().begin(), layout->Kill().end()));
        EXPECT_TRUE(layout->Debuff() > 0.0f && layout->Debuff() < 1.0f);
        EXPECT_GT(layout->Heart(), 0);
        EXPECT_GT(layout->Reward(), 0);
    }
}

// The cell of a chapter row: a main cell by (Chapter, Type), a sub-cell by its parent's chapter and
// its own (SubChapter, Type).
const MapItemInfo* FindCell(const std::vector<MapItemInfo>& cells, const DRChapter& row)
{
    // The returned pointer points into the given list, so the list must outlive it. A sub-cell row
    // does not compare its parent's type, and a chapter whose sub-cells do not match does not end
    // the search.
    for (const MapItemInfo& cell : cells)
    {
        if (row.SubChapter() == 0 && cell.Chapter == row.Chapter() && cell.Type == row.Type())
        {
            return &cell;
        }
        if (row.SubChapter() > 0 && cell.Chapter == row.Chapter())
        {
            for (const MapItemInfo& sub : cell.SubMapItemInfos)
            {
                if (sub.Chapter == row.SubChapter() && sub.Type == row.Type())
                {
                    return &sub;
                }
            }
        }
    }
    return nullptr;
}

// Gives each test freshly loaded copies of the four adventure tables, since they refer to each
// other by id: chapters to maps, entities and map infos, and obstacles to their tools.
class ShippedAdventureTablesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Maps = LoadShipped<DRAdventureMap>("AdventureMap");
        m_Chapters = LoadShipped<DRChapter>("Chapter");
        m_Entities = LoadShipped<DRAdventureEntity>("AdventureEntity");
        m_Infos = LoadShipped<DRAdventureMapInfo>("AdventureMapInfo");
    }

    // Gathers main and sub-chapter rows together. The tests below read the result as the map's
    // layout order, for instance by taking its first main row as the start of the chain.
    std::vector<const DRChapter*> RowsOf(const DRAdventureMap& map) const
    {
        return m_Chapters->GetDataRows([&](const DRChapter& row)
                                       { return row.AdventureMapId() == map.Id(); });
    }

    std::unique_ptr<framework::DataTable<DRAdventureMap>> m_Maps;
    std::unique_ptr<framework::DataTable<DRChapter>> m_Chapters;
    std::unique_ptr<framework::DataTable<DRAdventureEntity>> m_Entities;
    std::unique_ptr<framework::DataTable<DRAdventureMapInfo>> m_Infos;
};

TEST_F(ShippedAdventureTablesTest, EveryClubHasMapsAndEveryCellItsChapterRow)
{
    std::set<int> clubs;
    for (const DRAdventureMap* map : m_Maps->GetAllDataRows())
    {
        SCOPED_TRACE("map " + std::to_string(map->Id()));
        clubs.insert(map->MapId());
        const auto cells = map->ParseLayout();

        // Layout order is table order: each cell's row follows the row of the cell before it.
        int previousId = 0;
        int cellsWithRows = 0;
        for (const MapItemInfo& cell : cells)
        {
            // Lists the cell itself with parent 0 and then its sub-cells with the cell's chapter
            // as parent. This is also the expected row order: a branch comes directly after its
            // main cell and before the next one.
            std::vector<std::pair<int, const MapItemInfo*>> own = {{0, &cell}};
            for (const MapItemInfo& sub : cell.SubMapItemInfos)
            {
                own.emplace_back(cell.Chapter, &sub);
            }
            for (const auto& [parent, item] : own)
            {
                // An empty cell just takes up space: it has no chapter row, is not counted, and
                // may not carry sub-cells.
                if (item->Type == ChapterType::Empty)
                {
                    EXPECT_TRUE(item->SubMapItemInfos.empty());
                    continue;
                }
                // For "2,3,U[3,2,L]" this looks for chapter 2, sub 0, Obstacle, and then chapter
                // 2, sub 3, Reward.
                const int chapter = parent == 0 ? item->Chapter : parent;
                const int sub = parent == 0 ? 0 : item->Chapter;
                const DRChapter* row = m_Chapters->GetDataRow(
                    [&](const DRChapter& r)
                    {
                        return r.AdventureMapId() == map->Id() && r.Chapter() == chapter &&
                               r.SubChapter() == sub && r.Type() == item->Type;
                    });
                ASSERT_NE(row, nullptr) << "cell " << chapter << "-" << sub << " has no chapter row";
                // Ids must rise strictly, which also rules out two cells sharing one row.
                EXPECT_GT(row->Id(), previousId) << "row " << row->Id() << " is out of layout order";
                previousId = row->Id();
                ++cellsWithRows;
            }
        }
        const auto rows = RowsOf(*map);
        // The loop above proved that each non-empty cell has its own row, so an equal count leaves
        // no row over. The FindCell loop then names the row at fault when the counts differ.
        EXPECT_EQ(static_cast<int>(rows.size()), cellsWithRows) << "a chapter row without a layout cell";
        for (const DRChapter* row : rows)
        {
            EXPECT_NE(FindCell(cells, *row), nullptr) << "row " << row->Id();
        }

        // The main line numbers its chapters 1, 2, ... and ends with a run, which moves the player on.
        int expected = 1;
        const MapItemInfo* last = nullptr;
        for (const MapItemInfo& cell : cells)
        {
            if (cell.Type != ChapterType::Empty)
            {
                // Empty cells do not use up a number, so the numbering has no gap where one stands
                // between two chapters.
                EXPECT_EQ(cell.Chapter, expected++);
                last = &cell;
            }
        }
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->Type, ChapterType::Normal);
        EXPECT_TRUE(last->SubMapItemInfos.empty()) << "a branch on the last chapter would end the map early";
    }
    EXPECT_EQ(clubs, (std::set<int>{1, 2, 3, 4}));
}

TEST_F(ShippedAdventureTablesTest, ChapterChainsRunFromTheFirstToTheLastCell)
{
    for (const DRAdventureMap* map : m_Maps->GetAllDataRows())
    {
        SCOPED_TRACE("map " + std::to_string(map->Id()));
        const auto rows = RowsOf(*map);
        std::vector<const DRChapter*> mainLine;
        std::copy_if(rows.begin(), rows.end(), std::back_inserter(mainLine),
                     [](const DRChapter* row) { return row->SubChapter() == 0; });
        ASSERT_FALSE(mainLine.empty());
        EXPECT_EQ(mainLine.front()->GetPreviosChapter(*m_Chapters), nullptr);
        std::vector<const DRChapter*> walked = {mainLine.front()};
        // Follows the next links until there is none, starting at the first main row.
        while (const DRChapter* next = walked.back()->GetNextChapter(*m_Chapters))
        {
            // A chain that loops would never reach null, so the walk stops once it holds more
            // chapters than the map has rows.
            ASSERT_LE(walked.size(), rows.size()) << "the chain does not end";
            // The links must agree both ways along the main line.
            EXPECT_EQ(next->GetPreviosChapter(*m_Chapters), walked.back());
            walked.push_back(next);
        }
        // Walking by chapter number must give the same rows in the same order as the table, so
        // none is skipped or out of place.
        EXPECT_EQ(walked, mainLine);

        for (const DRChapter* row : rows)
        {
            // Each branch is walked once, from its first sub-chapter.
            if (row->SubChapter() == 1)
            {
                int count = 1;
                for (const DRChapter* sub = row->GetNextChapter(*m_Chapters); sub != nullptr;
                     sub = sub->GetNextChapter(*m_Chapters))
                {
                    // The count rises before the comparison, so the rows after sub-chapter 1 must
                    // be 2, 3 and so on. With a gap such as 1, 3 the second step would expect 2
                    // and fail.
                    EXPECT_EQ(sub->SubChapter(), ++count);
                }
                const auto branch =
                    std::count_if(rows.begin(), rows.end(),
                                  [&](const DRChapter* r)
                                  { return r->Chapter() == row->Chapter() && r->SubChapter() > 0; });
                EXPECT_EQ(count, branch) << "branch of chapter " << row->Chapter();
            }
        }
    }
}

TEST_F(ShippedAdventureTablesTest, NodesNameTheirAreasItemsAndTools)
{
    for (const DRChapter* row : m_Chapters->GetAllDataRows())
    {
        SCOPED_TRACE("chapter " + std::to_string(row->Id()));
        // The type decides what ConditionValue means: a positive number for a run, and the id of a
        // map info row for a chest or an obstacle.
        switch (row->Type())
        {
        case ChapterType::Normal:
        {
            EXPECT_GT(row->ConditionValue(), 0);
            const DRAdventureEntity* area = m_Entities->GetDataRow(row->AdventureEntityId());
            ASSERT_NE(area, nullptr);
            EXPECT_TRUE(area->Type() == AdventureType::Force || area->Type() == AdventureType::Agility ||
                        area->Type() == AdventureType::Skill);
            // The checks that stop the test guard the dereference on the next line. The plain
            // EXPECT checks let the remaining fields and rows be tested too.
            ASSERT_NE(m_Entities->GetDataRow(row->StartEntityId()), nullptr);
            EXPECT_EQ(m_Entities->GetDataRow(row->StartEntityId())->Type(), AdventureType::None);
            ASSERT_NE(m_Entities->GetDataRow(row->DestinationEntityId()), nullptr);
            EXPECT_EQ(m_Entities->GetDataRow(row->DestinationEntityId())->Type(), AdventureType::Destination);
            for (float rate : row->WinRates())
            {
                EXPECT_TRUE(rate > 0.0f && rate <= 1.0f) << rate;
            }
            EXPECT_TRUE(std::is_sorted(row->WinRates().begin(), row->WinRates().end()));
            EXPECT_GT(row->Coin(), 0.0);
            // A book id and a book count are set together or not at all.
            EXPECT_EQ(row->BookCount() > 0, row->BookId() > 0);
            break;
        }
        case ChapterType::Reward:
        {
            const DRAdventureMapInfo* item = m_Infos->GetDataRow(row->ConditionValue());
            ASSERT_NE(item, nullptr);
            EXPECT_NE(item->Type(), DRAdventureMapInfo::ResourceType::Obstacle);
            for (int id : row->MapInfoIds())
            {
                EXPECT_NE(m_Infos->GetDataRow(id), nullptr) << id;
            }
            break;
        }
        case ChapterType::Obstacle:
        {
            const DRAdventureMapInfo* obstacle = m_Infos->GetDataRow(row->ConditionValue());
            ASSERT_NE(obstacle, nullptr);
            // An obstacle's ConditionValue leads to its map info row, whose IntValue is the id of
            // the tool that clears it. A chest gives that tool when its own ConditionValue is the
            // same id. Comparing row ids stands for "earlier on the map", because the ids are
            // checked to follow the layout order.
            EXPECT_EQ(obstacle->Type(), DRAdventureMapInfo::ResourceType::Obstacle);
            // The tool must lie in a chest of the same map before the obstacle.
            const bool toolBefore = m_Chapters->GetDataRow(
                                        [&](const DRChapter& r)
                                        {
                                            return r.AdventureMapId() == row->AdventureMapId() &&
                                                   r.Type() == ChapterType::Reward && r.Id() < row->Id() &&
                                                   r.ConditionValue() == obstacle->IntValue();
                                        }) != nullptr;
            EXPECT_TRUE(toolBefore) << "no chest before it gives tool " << obstacle->IntValue();
            break;
        }
        default:
            // Empty cells have no chapter row, so any type other than the three above is a data
            // error.
            ADD_FAILURE() << "a chapter row of type " << static_cast<int>(row->Type());
        }
    }
}

TEST_F(ShippedAdventureTablesTest, EveryItemKindExistsAndObstaclesNameTheirTools)
{
    using Kind = DRAdventureMapInfo::ItemType;
    using Resource = DRAdventureMapInfo::ResourceType;
    std::set<int> kinds;
    for (const DRAdventureMapInfo* info : m_Infos->GetAllDataRows())
    {
        SCOPED_TRACE("info " + std::to_string(info->Id()));
        kinds.insert(static_cast<int>(info->SubType()));
        EXPECT_FALSE(info->Icon().empty());
        const int kind = static_cast<int>(info->SubType());
        // The kind's number fixes its group: up to 3 is an item, 4 to 7 a buff, and 8 or more an
        // obstacle. Adding a kind in the middle of the enum would shift these limits.
        const Resource expected = kind <= 3   ? Resource::Item
                                  : kind <= 7 ? Resource::Buff
                                              : Resource::Obstacle;
        EXPECT_EQ(info->Type(), expected);
        if (info->Type() == Resource::Obstacle)
        {
            // For an obstacle IntValue is the id of another row in this same table, not an amount.
            const DRAdventureMapInfo* tool = m_Infos->GetDataRow(info->IntValue());
            ASSERT_NE(tool, nullptr);
            const Kind needs = info->SubType() == Kind::Tree    ? Kind::Axe
                               : info->SubType() == Kind::River ? Kind::Bridge
                                                                : Kind::Key;
            EXPECT_EQ(tool->SubType(), needs);
        }
    }
    // Counts different kinds, not rows, so several rows may share a kind but none of the ten may
    // be missing.
    EXPECT_EQ(kinds.size(), 10u);
}

TEST_F(ShippedAdventureTablesTest, EachTraineeKindIsOpenedByTheRunBeforeItsFirstChapter)
{
    // Passing chapter n opens the pool of the kind chapter n + 1 needs, when chapter n + 1 is a run.
    // Force is open from the start; every other kind must first be met right after a run.
    std::set<AdventureType> open = {AdventureType::Force};
    // The set of open kinds carries over from one map to the next, so the result depends on
    // visiting maps and their rows in the order they are played.
    for (const DRAdventureMap* map : m_Maps->GetAllDataRows())
    {
        for (const DRChapter* row : RowsOf(*map))
        {
            if (row->Type() != ChapterType::Normal)
            {
                continue;
            }
            const AdventureType kind = m_Entities->GetDataRow(row->AdventureEntityId())->Type();
            if (open.count(kind) != 0)
            {
                continue;
            }
            // The previous chapter is looked up on the main line, so a kind may not make its first
            // appearance inside a branch.
            EXPECT_EQ(row->SubChapter(), 0) << "side chapter " << row->Id() << " needs a kind not yet open";
            // Looks for exactly the chapter number minus 1 on the same map. Chapter 1 of a map has
            // no such row, so a new kind cannot first appear there, even when an earlier map ended
            // with a run.
            const DRChapter* previous = m_Chapters->GetDataRow(
                [&](const DRChapter& r) {
                    return r.AdventureMapId() == map->Id() && r.Chapter() == row->Chapter() - 1 &&
                           r.SubChapter() == 0;
                });
            EXPECT_TRUE(previous != nullptr && previous->Type() == ChapterType::Normal)
                << "chapter " << row->Id() << " is the first of its kind but no run before it opens the pool";
            // Added even when a check above failed, so each kind is reported once, at its first
            // chapter.
            open.insert(kind);
        }
    }
    // Force, Agility and Skill must all be met somewhere, otherwise the checks above would pass
    // without testing the missing kind.
    EXPECT_EQ(open.size(), 3u);
}

} // namespace
} // namespace Pavondel2
