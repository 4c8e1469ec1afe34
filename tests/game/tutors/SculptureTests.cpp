/*
 * Checks the rules for statue bonuses, which jade raises level by level. Rows are parsed from text
 * and records built in memory, then passed with a balance to the view and rule functions, so no
 * form has to be opened. Two tests go through saved settings instead: a saved club with the right
 * arena opens a bonus bound to that arena, and a saved statue record feeds the bonus that shortens
 * exercise time.
 */
#include "game/club/arenas/SculptureForm.h"
#include "game/club/tutors/TutorRules.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/records/StatueInfo.h"
#include "game/data/rows/DRMap.h"
#include "game/data/rows/DRSculptureUpgrade.h"
#include "tests/game/tutors/TutorSupport.h"

#include <optional>
#include <string>
#include <vector>

namespace Pavondel2::TutorTests
{
namespace
{

using S = SettingExtension;
using Upgrade = DRSculptureUpgrade::UpgradeType;

class SculptureTest : public TutorFixture
{
protected:
    // The base set-up runs first because the rows are parsed on top of it. The two map rows carry
    // ids 1 and 2, and the arena test saves a club under 2.
    void SetUp() override
    {
        TutorFixture::SetUp();
        Parse<DRMap>("\t1\tGameScene_1\t4\t1,2,5\t20\t21\t22\t1.5\t3\tMap_Name_1\t6\tA,B\tIa,Ib\tLock\t"
                     "Unlock\t2000000\t99.5\t30\t0.5\t0.1\tChallenger\t0.25\t5000\t214\n"
                     "\t2\tGameScene_2\t4\t1,2,5\t20\t21\t22\t1.5\t3\tMap_Name_2\t6\tA,B\tIa,Ib\tLock\t"
                     "Unlock\t2000000\t99.5\t30\t0.5\t0.1\tChallenger\t0.25\t5000\t214\n");
    }

    static DRSculptureUpgrade Row(const std::string& text)
    {
        DRSculptureUpgrade row;
        // A non-fatal check, because gtest's ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(row.ParseDataRow(text, {}));
        return row;
    }
    // A record of statue 3 with a single bonus. Level 0 means the statue is won but nothing has
    // been raised yet.
    static StatueInfo Record(int type, int level)
    {
        const std::vector<AttributeInfo> attributes = {AttributeInfo::Create(type, level)};
        return StatueInfo::Create(3, attributes);
    }
};

// At level n the current value is the nth in the row's list, and the next value and its price are
// entry n + 1. Level 2 thus shows 10 %, offers 20 % and costs 40.
TEST_F(SculptureTest, ABonusRowShowsItsValuesPriceAndButtonByLevel)
{
    // A lowering bonus of 5, 10 and 20 % at 10, 20 and 40 jade.
    const DRSculptureUpgrade row = Row("\t11\t3\t11\t-1\t0.05,0.1,0.2\t10,20,40\tDes\tIcon");
    struct Case
    {
        std::optional<int> Level; // none: the statue is still locked
        double Jade;
        bool Max;
        std::string Current, Next, MaxText;
        double Cost;
        bool Pressable;
    };
    // The pairs around a price fix the comparison: 39.99 is refused and 40 accepted. Level 3 has
    // used up the list, so only MaxText is filled and the cost is 0. A locked statue looks like
    // level 0 but cannot be pressed at any balance.
    const std::vector<Case> cases = {
        {0, 100.0, false, "-0%", "-5%", "", 10.0, true},
        {0, 9.0, false, "-0%", "-5%", "", 10.0, false},
        {1, 20.0, false, "-5%", "-10%", "", 20.0, true},
        {2, 39.99, false, "-10%", "-20%", "", 40.0, false},
        {2, 40.0, false, "-10%", "-20%", "", 40.0, true},
        {3, 1000.0, true, "", "", "-20%", 0.0, false},
        {std::nullopt, 1000.0, false, "-0%", "-5%", "", 10.0, false},
    };
    for (const Case& c : cases)
    {
        // The optional owns the record for this pass; Make gets a pointer into it, or null for a
        // locked statue.
        const std::optional<StatueInfo> info =
            c.Level ? std::optional<StatueInfo>(Record(11, *c.Level)) : std::nullopt;
        const SculptureBuffView view = SculptureBuffView::Make(row, info ? &*info : nullptr, c.Jade);
        const std::string what = "level " + (c.Level ? std::to_string(*c.Level) : std::string("locked")) +
                                 ", jade " + std::to_string(c.Jade);
        EXPECT_EQ(view.Max, c.Max) << what;
        EXPECT_EQ(view.Current, c.Current) << what;
        EXPECT_EQ(view.Next, c.Next) << what;
        EXPECT_EQ(view.MaxText, c.MaxText) << what;
        EXPECT_DOUBLE_EQ(view.Cost, c.Cost) << what;
        EXPECT_EQ(view.Pressable, c.Pressable) << what;
        // Holds even for the locked statue, because this bonus is tied to no arena.
        EXPECT_TRUE(view.Available) << what;
    }
    // A raising bonus shows a plus; the shown percent is rounded half to even.
    const DRSculptureUpgrade plus = Row("\t3\t5\t3\t1\t0.125,0.5\t30,60\tDes\tIcon");
    // 0.125 is exact in binary, so 12.5 is a true tie and goes to the even 12, where rounding half
    // up would give 13. The second argument is an index into the values, and -1 stands for no
    // level yet.
    EXPECT_EQ(SculptureRules::FormatValue(plus, 0), "+12%");
    EXPECT_EQ(SculptureRules::FormatValue(plus, -1), "+0%");
}

TEST_F(SculptureTest, AnArenaBonusCountsOnceSomeClubHasThatArena)
{
    const DRSculptureUpgrade sword = Row("\t13\t3\t13\t-1\t0.05,0.1\t40,80\tDes\tIcon");
    const DRSculptureUpgrade exercise = Row("\t11\t3\t11\t-1\t0.05,0.1\t40,80\tDes\tIcon");
    EXPECT_FALSE(SculptureRules::HasBuff(sword));
    EXPECT_TRUE(SculptureRules::HasBuff(exercise)) << "a bonus of no arena kind always counts";
    const StatueInfo info = Record(13, 0);
    // Refused despite ample jade: without a sword arena in a saved club the balance does not
    // matter.
    EXPECT_FALSE(SculptureRules::CanRaise(sword, &info, 1000.0));
    EXPECT_FALSE(SculptureBuffView::Make(sword, &info, 1000.0).Available);

    ClubInfo club = ClubInfo::Create(2);
    club.Arenas.push_back(ArenaInfo::Create(0, ArenaType::Sword));
    // HasBuff receives only the row and finds clubs through the saved settings, so the arena
    // counts only once the club is saved.
    club.Save();
    EXPECT_TRUE(SculptureRules::HasBuff(sword)) << "a sword arena in club 2 opens it";
    EXPECT_TRUE(SculptureRules::CanRaise(sword, &info, 40.0));
    EXPECT_FALSE(SculptureRules::CanRaise(sword, nullptr, 40.0)) << "a locked statue";
    EXPECT_FALSE(SculptureRules::CanRaise(sword, &info, 39.0)) << "short of the price";
    // The row has two values, so level 2 is its end and there is no next price to meet.
    const StatueInfo top = Record(13, 2);
    EXPECT_FALSE(SculptureRules::CanRaise(sword, &top, 1.0e9)) << "the last level, whatever the balance";
    // Types named after an arena map to it; others give an empty optional, which callers must
    // check before use.
    EXPECT_EQ(SculptureRules::BoundArenaType(static_cast<int>(Upgrade::Pole)), ArenaType::Pole);
    EXPECT_FALSE(SculptureRules::BoundArenaType(static_cast<int>(Upgrade::BookCompoundCost)).has_value());
}

TEST_F(SculptureTest, TheBonusOfATypeIsReadFromItsStatuesSavedLevel)
{
    EXPECT_FLOAT_EQ(TutorRules::GetSculptureAddition(Upgrade::ExerciseTime), 0.0f) << "no statue won";
    const StatueInfo two = Record(11, 2);
    // The rule functions take no record, so the statue has to be saved under its number before
    // they can see it.
    S::SetSculptureInfo(3, &two);
    // Level 2 picks the second value, and the lowering sign makes it negative.
    EXPECT_FLOAT_EQ(TutorRules::GetSculptureAddition(Upgrade::ExerciseTime), -0.1f);
    EXPECT_FLOAT_EQ(TutorRules::GetSculptureAddition(Upgrade::WriteTime), 0.0f) << "another statue's bonus";
    EXPECT_FLOAT_EQ(TutorRules::GetSculptureAddition(Upgrade::Sword), 0.0f) << "a type without a row";
    // The exercise time follows: 1800 s less 10 %.
    EXPECT_EQ(TutorRules::GetExerciseCdTime() + TutorRules::GetExerciseTimeAddition(), 1620);
}

} // namespace
} // namespace Pavondel2::TutorTests
