/*
 * Checks the tutor rules without a scene: timing, unlocking, upgrading, exercising, writing and
 * combining books are tested as functions over the saved settings and the data tables. A typical
 * test writes settings, calls a rule and reads the result or the changed settings back. Jobs are
 * spread over several settings, a start time by place and a position by tutor, so the start and
 * claim tests check that these change together. The last test covers the lists that the picker
 * forms build from the same state.
 */
#include "game/club/tutors/TutorPickers.h"
#include "game/club/tutors/TutorRules.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/StatueInfo.h"
#include "tests/game/tutors/TutorSupport.h"

#include <utility>
#include <vector>

namespace Pavondel2::TutorTests
{
namespace
{

using S = SettingExtension;
using Upgrade = DRSculptureUpgrade::UpgradeType;

class TutorRulesTest : public TutorFixture
{
protected:
    // Saves a statue with a single attribute, whose id is the number of the upgrade type. The
    // rules find the bonus through the settings, so nothing else has to be told.
    static void SetSculptureLevel(int sculptureId, Upgrade type, int level)
    {
        const std::vector<AttributeInfo> attributes = {AttributeInfo::Create(static_cast<int>(type), level)};
        const StatueInfo info = StatueInfo::Create(sculptureId, attributes);
        S::SetSculptureInfo(sculptureId, &info);
    }
};

// An addition is a signed number of seconds to be added to the base time, so a bonus that shortens
// a job is negative. At exercise level 1 it is -90 on 1800 s.
TEST_F(TutorRulesTest, ExerciseAndWritingTimesTakeTheSculptureBonus)
{
    EXPECT_EQ(TutorRules::GetExerciseCdTime(), 1800);
    EXPECT_EQ(TutorRules::GetExerciseTimeAddition(), 0) << "no statue won yet";
    EXPECT_EQ(TutorRules::GetWriteCdTime(1), 7200);

    SetSculptureLevel(3, Upgrade::ExerciseTime, 1);
    SetSculptureLevel(4, Upgrade::WriteTime, 2);
    EXPECT_EQ(TutorRules::GetExerciseTimeAddition(), -90);
    // Desk 1: 7200 s and a bonus of -0.1 gives 6480 s.
    EXPECT_EQ(TutorRules::GetWriteCdTime(1) + TutorRules::GetWriteTimeAddition(1), 6480);

    // The bonus is rounded to whole seconds, halves to the even neighbour.
    EXPECT_EQ(TutorRules::CalcTimeAddition(5, -0.5f), -2);
    // 7 * 0.5 is 3.5 and becomes 4, while 5 * -0.5 is -2.5 and becomes -2. Rounding halves away
    // from zero would give -3 for the second.
    EXPECT_EQ(TutorRules::CalcTimeAddition(7, 0.5f), 4);
}

// Desk 4 lies past the four desks that have a book to copy. The rule answers 0 and logs exactly
// one error, so a caller must be ready for a job length of zero.
TEST_F(TutorRulesTest, ADeskWithoutAWritingTimeReportsItInsteadOfFailing)
{
    testsupport::LogCapture log;
    EXPECT_EQ(TutorRules::GetWriteCdTime(4), 0);
    EXPECT_EQ(log.At(engine::LogLevel::Error).size(), 1u);
}

TEST_F(TutorRulesTest, ExercisePlacesOpenWithTheNumberOfBoughtTutors)
{
    for (int id = 1; id <= 3; ++id)
    {
        S::SetTutorLevel(id, 1);
    }
    const std::vector<bool> open = {true, true, true, false, false};
    for (int place = 0; place < 5; ++place)
    {
        EXPECT_EQ(TutorRules::IsExercisePlaceUnlocked(place), open[place]) << "place " << place;
    }
    // Place 3, counted from zero, asks for four tutors, which is why it stays closed with the
    // three bought here. A place beyond the list reads as locked.
    EXPECT_EQ(TutorRules::GetPlaceUnlockCount(3), 4);
    EXPECT_FALSE(TutorRules::IsExercisePlaceUnlocked(5)) << "a place the parameter does not list";
}

// A battle counts as won only when the current one lies beyond it. With battle 4 current, desks 0
// and 1 (battles 1 and 3) are open, but desk 2 waits until battle 5 is current. The value -1 opens
// all four.
TEST_F(TutorRulesTest, WritingDesksOpenOnceTheirBattleIsWon)
{
    struct Case
    {
        int CurBattle;
        std::vector<bool> Open;
    };
    // Desk i copies book i + 1, opened by battles 1, 3, 4 and 5.
    for (const Case& c : std::vector<Case>{{1, {false, false, false, false}},
                                           {4, {true, true, false, false}},
                                           {5, {true, true, true, false}},
                                           {-1, {true, true, true, true}}})
    {
        S::SetCurBattle(c.CurBattle);
        for (int desk = 0; desk < 4; ++desk)
        {
            EXPECT_EQ(TutorRules::IsWriteDeskUnlocked(desk), c.Open[desk])
                << "CurBattleId " << c.CurBattle << ", desk " << desk;
        }
    }
    testsupport::LogCapture log;
    EXPECT_FALSE(TutorRules::IsWriteDeskUnlocked(7)) << "no book to copy";
    EXPECT_FALSE(log.At(engine::LogLevel::Error).empty());
}

// A tutor is free when its level is above zero and both its exercise and write positions are -1.
// Place 0 is a real place, so zero cannot stand for "no job"; the test uses it on purpose.
TEST_F(TutorRulesTest, AFreeTutorIsBoughtAndHoldsNoJob)
{
    EXPECT_FALSE(TutorRules::HasFreeTutor());
    S::SetTutorLevel(2, 1);
    EXPECT_TRUE(TutorRules::IsTutorFree(2));
    S::SetTutorExcercisePosition(2, 0);
    EXPECT_FALSE(TutorRules::IsTutorFree(2));
    EXPECT_FALSE(TutorRules::HasFreeTutor());
    S::SetTutorExcercisePosition(2, -1);
    S::SetTutorWritePosition(2, 1);
    EXPECT_FALSE(TutorRules::IsTutorFree(2));
    EXPECT_TRUE(TutorRules::HasWritingTutor());
    EXPECT_EQ(TutorRules::GetTutorRole(2)->Id(), 12);
    EXPECT_EQ(TutorRules::GetCurrentTutorRow(2)->Id(), 201);
}

// Three conditions must hold together: the club is open, the jade covers the price and the tutor
// is not yet bought. Exactly 20 jade is enough, 19.99 is not, and level 1 rules out a second
// purchase.
TEST_F(TutorRulesTest, ATutorIsBoughtOnceItsClubIsOpenAndTheJadeSuffices)
{
    struct Case
    {
        bool ClubOpen;
        double Jade;
        int Level;
        bool Buyable;
    };
    // Tutor 1 costs 20 jade and waits for club 2.
    for (const Case& c : std::vector<Case>{{true, 20.0, 0, true},
                                           {true, 19.99, 0, false},
                                           {false, 100.0, 0, false},
                                           {true, 100.0, 1, false}})
    {
        S::SetIsMapUnlocked(2, c.ClubOpen);
        S::SetJadeCoin(c.Jade);
        S::SetTutorLevel(1, c.Level);
        EXPECT_EQ(TutorRules::CanUnlockTutor(1), c.Buyable)
            << "club open " << c.ClubOpen << ", jade " << c.Jade << ", level " << c.Level;
    }
    EXPECT_EQ(TutorRules::GetTutorScene(1), 2);
    EXPECT_FLOAT_EQ(TutorRules::GetUnlockCost(1), 20.0f);
    S::SetIsMapUnlocked(2, true);
    S::SetJadeCoin(100.0);
    EXPECT_FALSE(TutorRules::CanUnlockTutor(3)) << "a tutor without a role row has no club to wait for";
}

// The gate opens as soon as its battle is the current one, unlike a writing desk, which waits
// until the battle is won. For a gate of 4, battle 3 is too early and battle 4 is enough.
TEST_F(TutorRulesTest, TheBattleGateOpensAtItsBattleOrOnceEveryBattleIsPassed)
{
    DRTutor row;
    ASSERT_TRUE(row.ParseDataRow("\t102\t1\t1\t2\t0\t6\t160\t4\tTutor_Requirement_4", {}));
    for (const auto& [curBattle, open] :
         std::vector<std::pair<int, bool>>{{1, false}, {3, false}, {4, true}, {9, true}, {-1, true}})
    {
        S::SetCurBattle(curBattle);
        EXPECT_EQ(TutorRules::IsBattleGateOpen(row), open) << "CurBattleId " << curBattle;
    }
}

// ApplyUpgrade returns the new level, or 0 when nothing was raised. Level 1 asks for 100
// experience: 99 changes nothing, and 230 gives level 2 with 130 left over. A locked tutor, a
// missing next row and a closed battle gate each stop the raise.
TEST_F(TutorRulesTest, AnUpgradeTakesOneLevelsExperienceAndKeepsTheSurplus)
{
    S::SetCurBattle(1);
    EXPECT_EQ(TutorRules::ApplyUpgrade(1), 0) << "a locked tutor";
    S::SetTutorLevel(1, 1);
    S::SetTutorExp(1, 99);
    EXPECT_FALSE(TutorRules::CanUpgradeTutor(1));
    EXPECT_EQ(TutorRules::ApplyUpgrade(1), 0);
    EXPECT_EQ(S::GetTutorLevel(1), 1);

    // Experience for two levels: each raise is its own action and takes only its level's share.
    S::SetTutorExp(1, 230);
    EXPECT_EQ(TutorRules::ApplyUpgrade(1), 2);
    EXPECT_EQ(S::GetTutorExp(1), 130);
    EXPECT_EQ(S::GetTutorLevel(1), 2);
    // Level 2 is the last row: no raise, whatever the experience.
    EXPECT_FALSE(TutorRules::CanUpgradeTutor(1));
    EXPECT_EQ(TutorRules::ApplyUpgrade(1), 0);
    EXPECT_EQ(S::GetTutorExp(1), 130);

    S::SetTutorLevel(2, 1);
    S::SetTutorExp(2, 500);
    S::SetCurBattle(0);
    EXPECT_FALSE(TutorRules::CanUpgradeTutor(2)) << "the gate of battle 1 is still closed";
    S::SetCurBattle(-1);
    EXPECT_TRUE(TutorRules::CanUpgradeTutor(2));
}

// The fill is limited to 1, so 250 of 100 reads as full. A requirement of zero or less is answered
// before dividing, since 0 / 0 would give no usable number.
TEST_F(TutorRulesTest, TheExperienceBarIsFullWhenALevelAsksForNoExperience)
{
    EXPECT_FLOAT_EQ(TutorRules::ExpFill(50, 100), 0.5f);
    EXPECT_FLOAT_EQ(TutorRules::ExpFill(250, 100), 1.0f);
    EXPECT_FLOAT_EQ(TutorRules::ExpFill(0, 0), 1.0f);
    EXPECT_FLOAT_EQ(TutorRules::ExpFill(30, -5), 1.0f);
}

// Book 1 raises the gain from 50 to 100, so a tutor with 10 experience ends at 110. The clock
// stands still between start and claim: ClaimExercise pays without asking whether the time is up,
// which is left to its caller.
TEST_F(TutorRulesTest, AnExerciseWithABookAndItsClaim)
{
    S::SetTutorLevel(1, 1);
    S::SetTutorExp(1, 10);
    S::SetBookCount(1, 2);
    const auto* books = GameEntry::DataTable->GetDataTable<DRBook>();
    // An experience book: spent at the start, kept for the claim, which adds its value once.
    TutorRules::StartExercise(0, 1, books->GetDataRow(1));
    EXPECT_EQ(S::GetBookCount(1), 1);
    EXPECT_EQ(S::GetExpBookIdByPosition(0), 1);
    EXPECT_EQ(S::GetExcerciseStartTime(0), Start());
    EXPECT_EQ(S::GetTutorExcercisePosition(1), 0);
    EXPECT_EQ(TutorRules::GetExerciseGain(0), 100);
    EXPECT_EQ(TutorRules::ClaimExercise(0, 1), 100);
    EXPECT_EQ(S::GetTutorExp(1), 110);
    EXPECT_EQ(S::GetExpBookIdByPosition(0), 0);
    EXPECT_FALSE(TutorRules::IsSet(S::GetExcerciseStartTime(0)));
    EXPECT_TRUE(TutorRules::IsTutorFree(1));
    EXPECT_EQ(TutorRules::GetExerciseGain(0), 50) << "the book went with the claim";

    // A time book moves the start back by its minutes and adds nothing to the gain.
    S::SetBookCount(2, 1);
    // The 300 s are already in the saved start, so no book id needs to be kept for the claim.
    // Storing one would count the book a second time.
    TutorRules::StartExercise(1, 1, books->GetDataRow(2));
    EXPECT_EQ(S::GetBookCount(2), 0);
    EXPECT_TRUE(S::IsBookUnlocked(2)) << "spending the last copy keeps the book unlocked";
    EXPECT_EQ(S::GetExcerciseStartTime(1), Start().AddSeconds(-300.0));
    EXPECT_EQ(S::GetExpBookIdByPosition(1), 0);
    EXPECT_EQ(TutorRules::GetExerciseGain(1), 50);
}

// Elapsed time is held between 0 and the job's length: after 5600 s an 1800 s job reads 1800. In
// the last check the start lies 9000 s ahead of the first moment, which is -3400 s from now and
// reads 0.
TEST_F(TutorRulesTest, ElapsedJobTimeStaysWithinTheJob)
{
    const double total = 1800.0;
    EXPECT_DOUBLE_EQ(TutorRules::ClampedElapsed(Start(), total), 0.0);
    Advance(600.0);
    EXPECT_DOUBLE_EQ(TutorRules::ClampedElapsed(Start(), total), 600.0);
    Advance(5000.0);
    EXPECT_DOUBLE_EQ(TutorRules::ClampedElapsed(Start(), total), total);
    // A clock moved behind the start reads as a job just begun: a full countdown, nothing early.
    EXPECT_DOUBLE_EQ(TutorRules::ClampedElapsed(Start().AddSeconds(9000.0), total), 0.0);
}

// Claiming adds the copies, unlocks the book, clears the desk's start time and frees the writer.
// The count is passed in, so a doubled claim is the same call with 2.
TEST_F(TutorRulesTest, ACopyIsWrittenAndClaimedOnceOrTwice)
{
    S::SetTutorLevel(1, 1);
    TutorRules::StartWrite(1, 1);
    EXPECT_EQ(S::GetTutorWritePosition(1), 1);
    EXPECT_EQ(S::GetWriteStartTime(1), Start());
    EXPECT_FALSE(S::IsBookUnlocked(2));
    TutorRules::ClaimCopies(1, 1, 2, 2);
    EXPECT_EQ(S::GetBookCount(2), 2);
    EXPECT_TRUE(S::IsBookUnlocked(2)) << "the first copies unlock the book";
    EXPECT_EQ(S::GetTutorWritePosition(1), -1);
    EXPECT_FALSE(TutorRules::IsSet(S::GetWriteStartTime(1)));

    // A writer already freed and working at another desk keeps that job.
    S::SetTutorWritePosition(1, 0);
    // The tutor's saved position is desk 0, not the claimed desk 1, so it must not be reset. This
    // happens in play because a finished copy releases its writer before anyone claims it.
    TutorRules::ClaimCopies(1, 1, 2, 1);
    EXPECT_EQ(S::GetBookCount(2), 3);
    EXPECT_EQ(S::GetTutorWritePosition(1), 0);
}

// Book 2 is made from two copies of book 1 and 10 jade, and must itself be unlocked. Exact amounts
// suffice; one copy, 9 jade or a locked book each block it alone. A book without a source can
// never be combined.
TEST_F(TutorRulesTest, CombiningTakesTwoCopiesOfThePreviousBookAndJadeAtTheSculpturePrice)
{
    const auto* books = GameEntry::DataTable->GetDataTable<DRBook>();
    const DRBook& second = *books->GetDataRow(2);
    EXPECT_EQ(TutorRules::GetCombineSource(*books->GetDataRow(1)), nullptr) << "the first book is raw";
    EXPECT_FALSE(TutorRules::CanCombine(*books->GetDataRow(1)));
    EXPECT_EQ(TutorRules::GetCombineSource(second)->Id(), 1);
    EXPECT_FLOAT_EQ(TutorRules::GetCombineCost(second), 10.0f);

    struct Case
    {
        bool Unlocked;
        int Copies;
        double Jade;
        bool Combinable;
    };
    for (const Case& c : std::vector<Case>{
             {true, 2, 10.0, true}, {true, 1, 10.0, false}, {true, 3, 9.0, false}, {false, 2, 10.0, false}})
    {
        // The three settings are written anew in each round, so no case leans on what an earlier
        // one left behind.
        S::SetIsBookUnlocked(2, c.Unlocked);
        S::SetBookCount(1, c.Copies);
        S::SetJadeCoin(c.Jade);
        EXPECT_EQ(TutorRules::CanCombine(second), c.Combinable)
            << "unlocked " << c.Unlocked << ", copies " << c.Copies << ", jade " << c.Jade;
    }
}

// Lower levels come first and equal levels go by id, so tutors 1 and 4 precede tutor 2 at level 2.
// The levels are saved in a mixed order so that a list in saving order would not pass.
TEST_F(TutorRulesTest, PickersListFreeTutorsByLevelThenIdAndUnlockedBooksFirst)
{
    S::SetTutorLevel(2, 2);
    S::SetTutorLevel(4, 1);
    S::SetTutorLevel(1, 1);
    S::SetTutorLevel(3, 1);
    S::SetTutorWritePosition(3, 0);
    std::vector<int> ids;
    for (const DRTutor* row : FreeTutorRows())
    {
        ids.push_back(row->TutorID());
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 4, 2})) << "tutor 3 is writing";

    S::SetBookCount(1, 1);
    S::SetBookCount(3, 1);
    // Raising the count to 1 unlocks book 3 and dropping it to 0 leaves it unlocked. Display order
    // depends on that flag, whereas HasBook asks for an actual copy.
    S::SetBookCount(3, 0);
    std::vector<int> books;
    for (const DRBook* book : BookForm::DisplayOrder())
    {
        books.push_back(book->Id());
    }
    EXPECT_EQ(books, (std::vector<int>{1, 3, 2, 4, 5})) << "book 3, spent, stays unlocked";
    EXPECT_TRUE(RoleChooseForm::HasBook());
    S::SetBookCount(1, 0);
    EXPECT_FALSE(RoleChooseForm::HasBook()) << "unlocked books without copies";
}

} // namespace
} // namespace Pavondel2::TutorTests
