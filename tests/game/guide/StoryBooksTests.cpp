/*
 * Checks the story books from two sides: the progress count that each book reads from the save,
 * and the form that shows the books, pays their rewards and tells their stories. The base fixture
 * loads the tables and makes club 1 the current and unlocked club. Tests then write counters
 * through SettingExtension and either read them back with Utilities::GetStoryCompletedCount or
 * open the form. The form tests build on the same fixture and add helpers for opening, tapping and
 * visibility. In the reward tests the progress is saved before the form opens, so the books are
 * already reached when they are first shown.
 */
#include "engine/host/StandInHostActivity.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/AdventureInfo.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/records/StatueInfo.h"
#include "game/data/rows/DRBattle.h"
#include "game/data/rows/DRBattleChap.h"
#include "game/data/rows/DRChapter.h"
#include "game/data/rows/DRDecorate.h"
#include "game/data/rows/DRMap.h"
#include "game/data/rows/DRParam.h"
#include "game/data/rows/DRSculptureUpgrade.h"
#include "game/data/rows/DRStory.h"
#include "game/data/rows/DRTutor.h"
#include "game/frame/GameController.h"
#include "game/frame/MobileSDKComponent.h"
#include "game/frame/Utilities.h"
#include "game/frame/task/TaskComponent.h"
#include "game/guide/StoryForm.h"
#include "game/ui/FormTestSupport.h"

#include <gtest/gtest.h>

namespace Pavondel2
{
namespace
{

class StoryBooksTest : public formtest::FormFixture
{
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        LoadTable<DRParam>("Param");
        LoadTable<DRMap>("Map");
        LoadTable<DRChapter>("Chapter");
        LoadTable<DRTutor>("Tutor");
        LoadTable<DRStory>("Story");
        LoadTable<DRSculptureUpgrade>("SculptureUpgrade");
        LoadTable<DRBattle>("Battle");
        LoadTable<DRBattleChap>("BattleChap");
        engine::HostActivity::SetInstance(
            std::make_unique<engine::StandInHostActivity>(m_Save.Path() / "analytics.jsonl"));
        GameEntry::MobileSDK = m_Launcher->AddComponent<MobileSDKComponent>();
        GameEntry::Task = m_Launcher->AddComponent<TaskComponent>();
        SettingExtension::SetCurrentClubId(1);
        SettingExtension::SetIsMapUnlocked(1, true);
        // The controller is handed a club record of its own. The saved records are written in
        // PrepareSave, so a test that skips it can look at a save without them.
        GameController::Instance().SetClubInfo(std::make_unique<ClubInfo>(ClubInfo::Create(1)));
    }
    void TearDown() override
    {
        GameEntry::MobileSDK = nullptr;
        GameEntry::Task = nullptr;
        // The controller is a singleton; destroying it keeps this test's club record out of the
        // next test.
        GameController::DestroyInstance();
        engine::HostActivity::SetInstance(nullptr);
        FormFixture::TearDown();
    }

    static const DRStory& Story(int id)
    {
        // The row is dereferenced at once, so the id has to exist in the loaded Story table.
        return *GameEntry::DataTable->GetDataTable<DRStory>()->GetDataRow(id);
    }
    static int Count(int id) { return Utilities::GetStoryCompletedCount(Story(id)); }

    static void UnlockAllClubs()
    {
        for (int club = 1; club <= 4; ++club)
        {
            SettingExtension::SetIsMapUnlocked(club, true);
        }
    }

    static ArenaInfo Arena(int index, ArenaType type, int income, int study)
    {
        ArenaInfo arena = ArenaInfo::Create(index, type);
        // The first argument is the same for every arena. Income goes into the second and study
        // into Level; books 21 and 24 add these up separately, so the two must not be swapped.
        arena.Update(3, income);
        arena.Level = study;
        return arena;
    }

    // One value per counter, none equal to another, so a count read from the wrong source shows.
    static void PrepareSave()
    {
        UnlockAllClubs();
        // Book 1 adds up the kinds: 2 Force and 1 Skill make 3.
        SettingExtension::SetTransformTraineeCount(1, AdventureType::Force, 2);
        SettingExtension::SetTransformTraineeCount(1, AdventureType::Skill, 1);
        // The fraction tells cutting from rounding: 1234.9 has to read as 1234, not 1235.
        SettingExtension::Set1stSceneAggregateCoin(1234.9);
        SettingExtension::SetTrainedCount(57);
        ClubInfo first = ClubInfo::Create(1);
        first.Receptions.resize(2);
        SettingExtension::SetClubInfo(1, &first);
        SettingExtension::Set1stSceneCompletedRobberTimes(4);
        AdventureInfo map1;
        map1.AdventureMapId = 1;
        // Chapters 1, 2 and 3 are passed, but 2 is a Reward chapter and is left out, so book 6
        // reads 2.
        map1.ChapterInfos = {ChapterInfo::Create(1, ChapterType::Normal, true),
                             ChapterInfo::Create(2, ChapterType::Reward, true),
                             ChapterInfo::Create(3, ChapterType::Normal, true),
                             ChapterInfo::Create(4, ChapterType::Normal, false)};
        SettingExtension::SetAdventureInfo(1, &map1);

        SettingExtension::SetWithBookExcerciseTimes(6);
        SettingExtension::SetMinOptionChallengeTimes(7);
        // Four tutors get a level, which is book 9's count. Books 11 and 20 read the levels of
        // tutors 2 and 8, and of tutors 6 and 7 only 6 is bought, so book 15 reads 1.
        SettingExtension::SetTutorLevel(1, 3);
        SettingExtension::SetTutorLevel(2, 9);
        SettingExtension::SetTutorLevel(6, 1);
        SettingExtension::SetTutorLevel(8, 11);
        // Battles 1 to 10 won: chapters 1 and 2 cleared.
        SettingExtension::SetCurBattle(11);
        ClubInfo second = ClubInfo::Create(2);
        // The wooden arena's 4 stands beside the balance arena's 13, so a count that took the
        // first arena or the sum, 17, would not pass for book 12.
        second.Arenas = {Arena(0, ArenaType::Wooden, 4, 0), Arena(1, ArenaType::Balance, 13, 0)};
        SettingExtension::SetClubInfo(2, &second);

        SettingExtension::SetBookCopyCount(14);
        SettingExtension::SetBookCombineTimes(15);
        SettingExtension::SetQuickStudyTimes(16);
        ClubInfo third = ClubInfo::Create(3);
        // Of the three arenas only the sword one is of a kind book 16 counts. The trees go to the
        // other two, so book 17 reads 2 where a count of all arenas would be 3.
        third.Arenas = {Arena(0, ArenaType::Sword, 1, 0), Arena(1, ArenaType::Stone, 1, 0),
                        Arena(2, ArenaType::Wooden, 1, 0)};
        third.Arenas[1].Decorations.push_back(DecorationInfo::Create(1, DRDecorate::DecorationType::Tree));
        third.Arenas[2].Decorations.push_back(DecorationInfo::Create(2, DRDecorate::DecorationType::Tree));
        SettingExtension::SetClubInfo(3, &third);

        ClubInfo fourth = ClubInfo::Create(4);
        // Incomes 20 and 5 give book 21 its 25, studies 3 and 2 give book 24 its 5.
        fourth.Arenas = {Arena(0, ArenaType::Wooden, 20, 3), Arena(1, ArenaType::Dart, 5, 2)};
        SettingExtension::SetClubInfo(4, &fourth);
        // Bonus 1 at its last level (5 values), bonus 4 one below it, bonus 5 at it.
        const std::array<AttributeInfo, 3> bonuses{AttributeInfo::Create(1, 5), AttributeInfo::Create(4, 4),
                                                   AttributeInfo::Create(5, 5)};
        StatueInfo::Create(1, bonuses).Save();
        AdventureInfo map4;
        map4.AdventureMapId = 4;
        // Chapter 6 is passed and 7 is not, so book 23 reads 1.
        map4.ChapterInfos = {ChapterInfo::Create(6, ChapterType::Normal, true),
                             ChapterInfo::Create(7, ChapterType::Normal, false)};
        SettingExtension::SetAdventureInfo(4, &map4);
    }
};

TEST_F(StoryBooksTest, EachBookCountsItsClubsCounter)
{
    PrepareSave();
    struct Case
    {
        int StoryId;
        int Expected;
        const char* What;
    };
    // The expected numbers follow from PrepareSave, so a value changed there has to be changed
    // here too.
    const Case cases[] = {
        {1, 3, "switched trainees of every club"},
        {2, 1234, "coins gained in club 1, cut to a whole number"},
        {3, 57, "trainings in club 1"},
        {4, 2, "reception desks of club 1"},
        {5, 4, "robber rounds in club 1"},
        {6, 2, "passed run chapters of map 1, chests not counted"},
        {7, 6, "exercises with a book"},
        {8, 7, "first-option duels"},
        {9, 4, "bought tutors"},
        {10, 10, "battles won"},
        {11, 9, "level of tutor 2"},
        {12, 13, "income level of club 2's balance arena"},
        {13, 14, "books copied"},
        {14, 15, "books combined"},
        {15, 1, "tutors 6 and 7 bought"},
        {16, 1, "sword and dart arenas in club 3"},
        {17, 2, "club 3 arenas with a tree"},
        {18, 16, "double-study boosts"},
        {19, 2, "last battle chapter cleared"},
        {20, 11, "level of tutor 8"},
        {21, 25, "income levels of club 4"},
        {22, 2, "maxed bonuses of sculpture 1"},
        {23, 1, "chapters 6 and 7 of map 4 passed"},
        {24, 5, "study levels of club 4"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Count(c.StoryId), c.Expected) << "story " << c.StoryId << ": " << c.What;
    }
}

TEST_F(StoryBooksTest, MissingRecordsAndLockedClubsCount)
{
    // Club 1 alone unlocked: the later clubs count 0 whatever their counters hold.
    SettingExtension::SetWithBookExcerciseTimes(5);
    SettingExtension::SetBookCopyCount(5);
    EXPECT_EQ(Count(7), 0);
    EXPECT_EQ(Count(13), 0);
    // No club-1 record yet: its first desk is there.
    EXPECT_EQ(Count(4), 1);
    EXPECT_EQ(Count(6), 0) << "no adventure progress";

    UnlockAllClubs();
    // The same save now reads 5: the lock had hidden the counter, not cleared it.
    EXPECT_EQ(Count(7), 5);
    // A saved battle 11 reads as 10 won, one less than the number. With nothing saved the result
    // must stop at 0 and not go below it.
    EXPECT_EQ(Count(10), 0) << "CurBattleId never saved";
    EXPECT_EQ(Count(19), 0) << "no chapter cleared";
    // These books read a club, statue or adventure record, and none was saved in this test.
    for (int id : {12, 16, 17, 21, 22, 23, 24})
    {
        EXPECT_EQ(Count(id), 0) << "story " << id << " without its record";
    }
}

TEST_F(StoryBooksTest, SwitchedTraineesStopAtTheFirstClubThatReachesTheTarget)
{
    UnlockAllClubs();
    // Target 10: club 1's 6 are short, club 2's 7 make 13, club 3's are not read.
    SettingExtension::SetTransformTraineeCount(1, AdventureType::Agility, 6);
    SettingExtension::SetTransformTraineeCount(2, AdventureType::Force, 7);
    SettingExtension::SetTransformTraineeCount(3, AdventureType::Skill, 100);
    // The sum stops at 6 + 7 = 13, the first total to reach 10. Reading club 3 as well would give
    // 113.
    EXPECT_EQ(Count(1), 13);
    // The plain pool is not a switch.
    SettingExtension::SetTransformTraineeCount(1, AdventureType::None, 50);
    // If the plain pool counted, club 1 alone would reach the target with 56 and the sum would
    // stop there.
    EXPECT_EQ(Count(1), 13);
}

class StoryFormTest : public StoryBooksTest
{
protected:
    StoryForm* OpenBooks() { return Open<StoryForm>(UIFormId::StoryForm); }
    // A missing part counts as inactive. The whole hierarchy is asked, so a part whose own flag is
    // on but whose parent is hidden is inactive too.
    static bool Active(const engine::Component* part)
    {
        return part != nullptr && part->GetSceneObject()->ActiveInHierarchy();
    }
    static bool Active(const engine::SceneObject* part)
    {
        return part != nullptr && part->ActiveInHierarchy();
    }
    // Runs the button's listeners directly, with no pointer involved, so being able to tap says
    // nothing about whether the button can be seen; the tests check that with Active.
    static void Tap(engine::Button* button)
    {
        ASSERT_NE(button, nullptr);
        button->onClick().Invoke();
    }
};

TEST_F(StoryFormTest, AnOpenBookPaysOnceAndThenTellsItsStory)
{
    // Book 1 (10 jade) is reached; book 2 (5000 coins, 20000 gained) is not.
    SettingExtension::SetTransformTraineeCount(1, AdventureType::Force, 10);
    SettingExtension::Set1stSceneAggregateCoin(5000.0);
    StoryForm* form = OpenBooks();
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->StoryBooks[0], nullptr);
    EXPECT_TRUE(form->StoryBooks[0]->IsUnlock());
    EXPECT_TRUE(Active(form->StoryBooks[0]->Tip));
    EXPECT_FALSE(form->StoryBooks[1]->IsUnlock());
    EXPECT_TRUE(Active(form->RewardPanel));
    EXPECT_FALSE(Active(form->LockedPanel));
    EXPECT_EQ(form->RewardText->text(), "10");

    // The balance is read first and compared by difference, so the test does not depend on what a
    // new save starts with.
    const double jade = SettingExtension::GetJadeCoin();
    Tap(form->RewardButton);
    EXPECT_DOUBLE_EQ(SettingExtension::GetJadeCoin(), jade + 10.0);
    EXPECT_TRUE(SettingExtension::IsStoryRewardGet(1));
    EXPECT_FALSE(Active(form->StoryBooks[0]->Tip));
    EXPECT_TRUE(Active(form->PanelSpeak));
    EXPECT_TRUE(form->IsTalking());

    // Paid once: a second claim (a stale tap, or a video answer) changes nothing.
    form->Claim(1);
    // No video was asked for in this test, and the book is already paid, so even a watched one
    // must add nothing.
    form->AdEvent(true, AdType::StoryDoubleReward);
    EXPECT_DOUBLE_EQ(SettingExtension::GetJadeCoin(), jade + 10.0);

    // The story is typed at a tenth of a second per character, then the figure stops.
    Frames(30 * 60);
    EXPECT_FALSE(form->IsTalking());
    // Leaving the talk leads back to the book page, where a paid book offers a replay in place of
    // its reward.
    Tap(form->CloseButton);
    EXPECT_TRUE(Active(form->PanelShow));
    EXPECT_TRUE(Active(form->ReplayButton));
    EXPECT_FALSE(Active(form->RewardPanel));
}

TEST_F(StoryFormTest, ALockedBookShowsItsProgress)
{
    SettingExtension::Set1stSceneAggregateCoin(5000.0);
    StoryForm* form = OpenBooks();
    ASSERT_NE(form, nullptr);
    // Slots count from 0 and books from 1, so slot 1 is book 2.
    form->SelectSlot(1);
    EXPECT_EQ(form->CurItemIndex(), 1);
    EXPECT_TRUE(Active(form->LockedPanel));
    EXPECT_FALSE(Active(form->RewardPanel));
    EXPECT_FALSE(Active(form->ReplayButton));
    EXPECT_EQ(form->ProgressText->text(), "5000/20000");
    // 5000 of 20000 coins fill a quarter of the bar.
    EXPECT_FLOAT_EQ(form->UnlockSlider->fillAmount(), 0.25f);
    // Only the target number is looked for, as the words around it come from the localized text.
    EXPECT_NE(form->UnlockText->text().find("20000"), std::string::npos) << form->UnlockText->text();
    // A locked book pays nothing.
    form->Claim(1);
    EXPECT_FALSE(SettingExtension::IsStoryRewardGet(2));
}

TEST_F(StoryFormTest, AZeroTargetReadsAsReached)
{
    // A book whose target is 0 is open from the start; its bar would be full.
    const std::string table =
        "\t1\t1\t3\t0\tStory_Unlock_3\tStory_BookName_3\tStory_1_3\t2\t15\tStoryBook_1_3\t"
        "Carpet_Story1\tStory_Chap_1\n\t2\t1\t3\t0\tStory_Unlock_3\tStory_BookName_3\t"
        "Story_1_3\t2\t15\tStoryBook_1_3\tCarpet_Story1\tStory_Chap_1\n";
    // SetUp has already loaded the shipped Story table, so it is removed before two rows with
    // target 0 take its place.
    ASSERT_TRUE(GameEntry::DataTable->DestroyDataTable<DRStory>());
    ASSERT_TRUE(clubtest::ParseTable<DRStory>(table));
    StoryForm* form = OpenBooks();
    ASSERT_NE(form, nullptr);
    // The save holds no progress, so the book stands at 0 of 0. That ratio cannot be divided out,
    // yet the book has to count as reached.
    EXPECT_TRUE(form->StoryBooks[0]->IsUnlock());
    EXPECT_TRUE(Active(form->RewardPanel));
}

TEST_F(StoryFormTest, AVideoAnswerPaysTheBookItWasAskedFor)
{
    SettingExtension::SetTransformTraineeCount(1, AdventureType::Force, 10);
    SettingExtension::Set1stSceneAggregateCoin(20000.0);
    StoryForm* form = OpenBooks();
    ASSERT_NE(form, nullptr);
    // Book 1 pays in jade and book 2 in coins, so watching both balances tells which book was
    // paid.
    const double jade = SettingExtension::GetJadeCoin();
    const double coins = SettingExtension::GetCoinCount(1);

    // A video asked for book 1 (10 jade); book 2 (5000 coins) is chosen before the answer comes.
    Tap(form->AdButton);
    // The choice moves to book 2 while the answer is still awaited; the payment must follow the
    // book that was asked for, not the one selected.
    form->SelectSlot(1);
    // Neither this unwatched answer nor the one for another purpose uses up the request, as the
    // right answer below still pays.
    form->AdEvent(false, AdType::StoryDoubleReward);
    form->AdEvent(true, AdType::DoubleIncome);
    EXPECT_FALSE(SettingExtension::IsStoryRewardGet(1))
        << "an unwatched video or another purpose pays nothing";
    form->AdEvent(true, AdType::StoryDoubleReward);
    // Book 1's 10 jade are doubled to 20, and the coins checked below stay as they were.
    EXPECT_DOUBLE_EQ(SettingExtension::GetJadeCoin(), jade + 20.0);
    EXPECT_TRUE(SettingExtension::IsStoryRewardGet(1));
    EXPECT_FALSE(SettingExtension::IsStoryRewardGet(2));
    EXPECT_DOUBLE_EQ(SettingExtension::GetCoinCount(1), coins);
    EXPECT_FALSE(Active(form->StoryBooks[0]->Tip));
    EXPECT_TRUE(Active(form->RewardPanel)) << "book 2 is still to be claimed";
    // The story starts by itself only when the paid book is the one on show, and here that is book
    // 2.
    EXPECT_FALSE(form->IsTalking());

    // Book 2 doubled: twice its coins.
    Tap(form->AdButton);
    form->AdEvent(true, AdType::StoryDoubleReward);
    EXPECT_TRUE(SettingExtension::IsStoryRewardGet(2));
    // Book 2's 5000 coins are doubled to 10000.
    EXPECT_DOUBLE_EQ(SettingExtension::GetCoinCount(1), coins + 10000.0);
    EXPECT_TRUE(form->IsTalking());
}

TEST_F(StoryFormTest, PagesTurnThroughTheUnlockedClubs)
{
    StoryForm* form = OpenBooks();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->CurSceneId(), 1);
    // Club 2 locked: the page stays.
    Tap(form->NextButton);
    EXPECT_EQ(form->CurSceneId(), 1);
    // The clubs are unlocked while the form is open, so the next tap has to look at the current
    // state and not at what held on opening.
    SettingExtension::SetIsMapUnlocked(2, true);
    SettingExtension::SetIsMapUnlocked(3, true);
    // The third slot is chosen so that the return to slot 0 on the new page can be seen.
    form->SelectSlot(2);
    Tap(form->NextButton);
    EXPECT_EQ(form->CurSceneId(), 2);
    EXPECT_EQ(form->CurItemIndex(), 0);
    Tap(form->PreviousButton);
    EXPECT_EQ(form->CurSceneId(), 1);
    // From club 1 back to the highest unlocked club.
    Tap(form->PreviousButton);
    // Club 4 is still locked, so going back from club 1 lands on 3.
    EXPECT_EQ(form->CurSceneId(), 3);
    SettingExtension::SetIsMapUnlocked(4, true);
    Tap(form->NextButton);
    EXPECT_EQ(form->CurSceneId(), 4);
    // From the last club round to club 1.
    Tap(form->NextButton);
    EXPECT_EQ(form->CurSceneId(), 1);
}

} // namespace
} // namespace Pavondel2
