/*
 * Plays the challenger's fight through its real form in a launched game. Enter writes a save with
 * pools, trainees and a waiting challenger, fixes the random seed and starts the game; Open then
 * brings up the form. The tests tap a tile, start the fight, wait for the swinging pin and compare
 * the form's numbers with those in the saved settings. The saved settings outlive the form, so
 * closing and reopening it shows which values are kept and which are worked out again.
 */
#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/event/EventComponent.h"
#include "game/club/robbers/ChallengeForms.h"
#include "game/club/robbers/RobberEvents.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ArenaInfo.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/UIFormId.h"
#include "game/frame/ui/UIExtension.h"
#include "support/TestSupport.h"
#include "tests/game/support/StartUpFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace Pavondel2
{
namespace
{

// The save keys written in Enter spell this id out in their endings, so the two must change
// together.
constexpr int Club = 1;

// Club 1 with four arenas and a challenger waiting; the inner pools of the three advanced kinds hold
// 20 places and `trainees` trainees each, the plain pool 10 places.
class ChallengeFormTest : public clubtest::StartUpTest
{
protected:
    // Only registers the components. The launch is left to Enter, because the save has to be
    // written first and differs from test to test.
    void SetUp() override { clubtest::RegisterClubComponents(); }

    // Writes the save, then launches, in that order, since the game starts from the save at
    // m_Save's path. The trainee count goes to the plain pool and to the three advanced ones
    // alike.
    void Enter(int step, int trainees, const std::function<void(engine::PreferenceStore&)>& more = {})
    {
        std::vector<ArenaInfo> built;
        const ArenaType types[] = {ArenaType::Wooden, ArenaType::PlumPile, ArenaType::Stone,
                                   ArenaType::Sword};
        for (int i = 0; i < 4; ++i)
        {
            built.push_back(ArenaInfo::Create(i, types[i]));
        }
        Seed(Club, step, built,
             [&](engine::PreferenceStore& store)
             {
                 // The challenge as the current small game and the flag below together make the
                 // challenger wait in the club from the start.
                 store.SetInt("CurrentSmallGame_1", Constant::Configs::SmallGameKick);
                 store.SetInt("InChallenge_1", 1);
                 store.SetInt("InnerCapacity_1_None", 10);
                 store.SetInt("InnerTraineeCount_1_None", trainees);
                 // The advanced kinds also need their area unlocked; the plain pool is seeded
                 // without such a key.
                 for (const char* kind : {"Force", "Agility", "Skill"})
                 {
                     store.SetInt(std::string("InnerAreaUnlock_1_") + kind, 1);
                     store.SetInt(std::string("InnerCapacity_1_") + kind, 20);
                     store.SetInt(std::string("InnerTraineeCount_1_") + kind, trainees);
                 }
                 if (more)
                 {
                     // Runs last, so a test can replace any value set above.
                     more(store);
                 }
             });
        // Seeded before the launch, so the kind of challenger drawn later is the same on each run.
        engine::Random::InitState(7u);
        m_App = clubtest::LaunchGame(m_Save.Path(), testsupport::SourceDir());
        ASSERT_TRUE(FramesUntil(clubtest::MainProcedureReached));
        ASSERT_NE(Mode(), nullptr);
        Frames(5);
    }

    ChallengeForm* Open()
    {
        UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::ChallengeForm);
        // An EXPECT, because an ASSERT cannot stand in a function that returns a value. If the
        // form never comes the result is null, which the callers check.
        EXPECT_TRUE(FramesUntil([] { return Form() != nullptr; }));
        Frames(10);
        return Form();
    }
    static ChallengeForm* Form()
    {
        // Null both when no such form is open and when the form found is of another type.
        return dynamic_cast<ChallengeForm*>(UIExtension::GetUIForm(*GameEntry::UI, UIFormId::ChallengeForm));
    }
    static ChallengeWinForm* WinForm()
    {
        return dynamic_cast<ChallengeWinForm*>(
            UIExtension::GetUIForm(*GameEntry::UI, UIFormId::ChallengeWinForm));
    }
    static bool Shown(const engine::SceneObject* part)
    {
        // A part counts as shown only if its parents are active too; null counts as not shown.
        return part != nullptr && part->ActiveInHierarchy();
    }
    static bool Shown(const engine::Component* part)
    {
        return part != nullptr && Shown(part->GetSceneObject());
    }
    // A fighter is set to show even while the fight's panel waits hidden.
    static bool Fielded(const engine::Component* point)
    {
        return point != nullptr && point->GetSceneObject()->ActiveSelf();
    }
    static std::string Label(const ChallengeForm& form)
    {
        // A missing text gives a visible word instead of a crash, so a failed comparison says what
        // was wrong.
        return form.BattleText != nullptr ? form.BattleText->text() : "<none>";
    }
    // Reads the saved count, not the form's, so it also works once the form is closed.
    static int Trainees(AdventureType kind) { return SettingExtension::GetInnerTraineeCount(Club, kind); }
};

TEST_F(ChallengeFormTest, ANewChallengerIsDrawnOnceAndHisCrowdAndTheOptionsComeFromTheFrozenCapacity)
{
    Enter(Constant::Configs::GuideStep::End, 15);
    ChallengeForm* form = Open();
    ASSERT_NE(form, nullptr);
    // The draw is saved by the first opening; later openings must find this value and not draw
    // again.
    const int kind = SettingExtension::GetPrevChallengeType(Club);
    ASSERT_GE(kind, 1) << "the plain kind weighs nothing";
    ASSERT_LE(kind, 3);
    EXPECT_EQ(static_cast<int>(form->ChildType()), kind);
    // 20 places: the crowd is 20 x 0.4, the options 20 x 0.2, 0.4 and 0.6.
    EXPECT_EQ(form->EnemyCount(), 8);
    EXPECT_EQ(SettingExtension::GetChallengeRestEnemy(Club), 8);
    EXPECT_EQ(SettingExtension::GetCurChallengeOurCapacity(Club), 20);
    EXPECT_EQ(form->ChildCounts(), (std::vector<int>{4, 8, 12}));
    EXPECT_EQ(form->EnemyPower(), 100);
    EXPECT_TRUE(Fielded(form->EnemyPoints.at(1)));
    // -1 means that no option is chosen, and without one the fight cannot be started.
    EXPECT_EQ(form->SelItemIndex(), -1);
    EXPECT_FALSE(form->BattleButton->interactable());

    // The pool grows meanwhile; a later opening keeps the frozen capacity and the saved crowd.
    UIExtension::CloseUIForm(*GameEntry::UI, *form);
    // Lets the closing finish before the settings change. The old pointer is not used again; Open
    // gives the next one.
    Frames(10);
    // The three values pull in different directions: 40 places would give options of 8, 16 and 24,
    // while the saved crowd of 5 fits neither capacity's share of 0.4.
    SettingExtension::SetInnerCapacity(Club, static_cast<AdventureType>(kind), 40);
    SettingExtension::SetChallengeRestEnemy(Club, 5);
    SettingExtension::SetChallengeTimes(Club, 3);
    form = Open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(SettingExtension::GetPrevChallengeType(Club), kind);
    EXPECT_EQ(form->EnemyCount(), 5);
    // Still 20 x 0.2, 0.4 and 0.6, as the options follow the frozen capacity and not the pool's
    // 40.
    EXPECT_EQ(form->ChildCounts(), (std::vector<int>{4, 8, 12}));
    // The third attempt: 100 x 0.9 x 0.9, one fighter.
    EXPECT_EQ(form->EnemyPower(), 81);
    EXPECT_TRUE(Fielded(form->EnemyPoints.at(0)));
    EXPECT_FALSE(Fielded(form->EnemyPoints.at(1)));

    // A capacity frozen at 0 (an older save) is frozen again from the pool.
    UIExtension::CloseUIForm(*GameEntry::UI, *form);
    Frames(10);
    // 0 stands for "not frozen yet", so the next opening takes the pool's present 40: 40 x 0.2,
    // 0.4 and 0.6 give 8, 16 and 24.
    SettingExtension::SetCurChallengeOurCapacity(Club, 0);
    form = Open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(SettingExtension::GetCurChallengeOurCapacity(Club), 40);
    EXPECT_EQ(form->ChildCounts(), (std::vector<int>{8, 16, 24}));
}

TEST_F(ChallengeFormTest, TooFewTraineesKeepTheFightGreyUntilTheRefreshSeesEnough)
{
    // The smallest option asks for 20 x 0.2 = 4 trainees, so with 3 none of the tiles can be
    // chosen.
    Enter(Constant::Configs::GuideStep::End, 3);
    ChallengeForm* form = Open();
    ASSERT_NE(form, nullptr);
    const AdventureType kind = form->ChildType();
    // The label says that there are not enough trainees.
    EXPECT_EQ(Label(*form), "学员人数不足");
    for (ChallengeItem* item : form->ChallengeItems)
    {
        EXPECT_FALSE(item->Available()) << "tile " << item->Data().Index;
        EXPECT_TRUE(Shown(item->Tip));
    }
    // A tap on an unavailable tile chooses nothing.
    form->ChallengeItems[0]->SelfButton->onClick().Invoke();
    Frames(2);
    EXPECT_EQ(form->SelItemIndex(), -1);

    // 9 trainees cover the options of 4 and 8 but not the one of 12. Only the setting is changed,
    // so the open form has to notice it in its own refresh, within the 120 frames allowed below.
    SettingExtension::SetInnerTraineeCount(Club, kind, 9);
    FramesUntil([form] { return form->ChallengeItems[1]->Available(); }, 4 * 30);
    EXPECT_TRUE(form->ChallengeItems[0]->Available());
    EXPECT_TRUE(form->ChallengeItems[1]->Available());
    EXPECT_FALSE(form->ChallengeItems[2]->Available());
    EXPECT_FALSE(Shown(form->ChallengeItems[1]->Tip));
    // The label now asks the player to choose how to fight.
    EXPECT_EQ(Label(*form), "请选择出战方式");

    form->ChallengeItems[1]->SelfButton->onClick().Invoke();
    Frames(2);
    EXPECT_EQ(form->SelItemIndex(), 1);
    EXPECT_TRUE(form->BattleButton->interactable());
    // Option 1 sends 8 trainees against a crowd of 8 and starts at 100; option 2, with 12, starts
    // at 150 in the fight tests.
    EXPECT_EQ(form->OurPower(), 100);
    EXPECT_TRUE(Shown(form->ChallengeItems[1]->CheckMark));
    EXPECT_FALSE(Shown(form->ChallengeItems[0]->CheckMark));
    // Option 1 fields two fighters.
    EXPECT_TRUE(Fielded(form->OurPoints[0]));
    EXPECT_TRUE(Fielded(form->OurPoints[1]));
    EXPECT_FALSE(Fielded(form->OurPoints[2]));
}

TEST_F(ChallengeFormTest, AFightCutOffByClosingTheFormHasNoResult)
{
    Enter(Constant::Configs::GuideStep::End, 15);
    ChallengeForm* form = Open();
    ASSERT_NE(form, nullptr);
    const AdventureType kind = form->ChildType();
    form->ChallengeItems[2]->SelfButton->onClick().Invoke();
    Frames(2);
    form->OnBattleClicked();
    ASSERT_TRUE(FramesUntil([form] { return form->IsPinActive(); }, 10 * 30));
    // The player cannot close the form during a fight, so the test closes it through the UI
    // component below.
    EXPECT_FALSE(Shown(form->BtnClose));
    // The first blow has already been struck when the pin appears: 150 and 100 have both lost 30.
    EXPECT_EQ(form->OurPower(), 120);
    EXPECT_EQ(form->EnemyPower(), 70);

    UIExtension::CloseUIForm(*GameEntry::UI, *form);
    // 360 frames give anything the fight had still planned time to go off. The trainees, the
    // attempt number and the crowd must stay as they were, and neither result form may open.
    Frames(30 * 12);
    EXPECT_EQ(Trainees(kind), 15);
    EXPECT_EQ(SettingExtension::GetChallengeTimes(Club), 1);
    EXPECT_EQ(SettingExtension::GetChallengeRestEnemy(Club), 8);
    EXPECT_TRUE(SettingExtension::InChallenge(Club));
    EXPECT_EQ(WinForm(), nullptr);
    EXPECT_EQ(UIExtension::GetUIForm(*GameEntry::UI, UIFormId::ChallengeLoseForm), nullptr);
}

TEST_F(ChallengeFormTest, APinLeftToRunOutIsJudgedWhereItStandsAndTheThirdExchangeEndsTheFight)
{
    Enter(Constant::Configs::GuideStep::End, 15);
    ChallengeForm* form = Open();
    ASSERT_NE(form, nullptr);
    const AdventureType kind = form->ChildType();
    // Option 2 sends 12 of the 15 trainees, which decides the 3 left at the end.
    form->ChallengeItems[2]->SelfButton->onClick().Invoke();
    Frames(2);
    form->OnBattleClicked();
    // 150 against 100: 120/70 after the first blow; each unstopped pin sweeps back to the bar's left
    // end (bad: we lose 20): 100/70, then 70/40, then 50/40; the third blow empties the challenger.
    ASSERT_TRUE(FramesUntil([form] { return form->IsPinActive(); }, 10 * 30));
    // Nobody confirms, so the pin goes inactive by itself at the end of its sweep.
    ASSERT_TRUE(FramesUntil([form] { return !form->IsPinActive(); }, 6 * 30));
    EXPECT_NEAR(form->PinX(), -160.0f, 8.0f);
    EXPECT_EQ(form->OurPower(), 100);
    ASSERT_TRUE(FramesUntil([form] { return form->IsPinActive(); }, 12 * 30));
    // One exchange is complete when the second pin appears, and its blow is already taken off: 100
    // and 70 have become 70 and 40.
    EXPECT_EQ(form->CurTimes(), 1);
    EXPECT_EQ(form->OurPower(), 70);
    EXPECT_EQ(form->EnemyPower(), 40);
    ASSERT_TRUE(FramesUntil([form] { return !form->IsPinActive(); }, 6 * 30));
    EXPECT_EQ(form->OurPower(), 50);
    ASSERT_TRUE(FramesUntil([] { return WinForm() != nullptr; }, 15 * 30));
    // The 12 trainees sent are spent even though the fight is won.
    EXPECT_EQ(Trainees(kind), 3);
    // A win clears the challenge: the flag goes, the kind returns to -1 for "none drawn", and
    // robbers become the next small game.
    EXPECT_FALSE(SettingExtension::InChallenge(Club));
    EXPECT_EQ(SettingExtension::GetPrevChallengeType(Club), -1);
    EXPECT_EQ(SettingExtension::GetCurrentSmallGame(Club), Constant::Configs::SmallGameRobber);
}

TEST_F(ChallengeFormTest, TheTutorialsDuelFightsWithPlainTraineesAndItsRewardNeedsNoVideo)
{
    // The long debuff time is seeded through the last argument, for the reward checked at the end.
    Enter(Constant::Configs::GuideStep::Kick, 15,
          [](engine::PreferenceStore& store) { store.SetInt("ChallengeDebuffTime_1", 9000); });
    ChallengeForm* form = Open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->ChildType(), AdventureType::None);
    // The duel takes the plain kind without a draw, so no kind is saved.
    EXPECT_EQ(SettingExtension::GetPrevChallengeType(Club), -1);
    // The plain pool's 10 places: a crowd of 4 and options of 2, 4 and 6.
    EXPECT_EQ(form->EnemyCount(), 4);
    EXPECT_EQ(form->ChildCounts(), (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(form->LastChallengeItem(), form->ChallengeItems.back());
    form->LastChallengeItem()->SelfButton->onClick().Invoke();
    Frames(2);
    EXPECT_TRUE(form->IsLastChallengeItemSelected());
    form->OnBattleClicked();
    ASSERT_TRUE(FramesUntil([form] { return form->IsPinActive(); }, 10 * 30));
    // The tutorial holds the pin in the middle and stops it there.
    form->ChangePinStatus(true);
    EXPECT_FALSE(form->IsPinOnMiddle()) << "the pin starts at the end";
    // The pin has to swing on from its end before it can be caught in the middle. False lets it
    // move, true holds it.
    form->ChangePinStatus(false);
    ASSERT_TRUE(FramesUntil([form] { return form->IsPinOnMiddle(); }, 3 * 30));
    form->ChangePinStatus(true);
    Frames(30);
    EXPECT_TRUE(form->IsPinOnMiddle()) << "a paused pin stands still";
    // IsPinMove stays true while the pin is held, so it does not tell a held pin from a swinging
    // one.
    EXPECT_TRUE(form->IsPinMove());
    form->OnConfirmClicked();
    ASSERT_TRUE(FramesUntil([] { return WinForm() != nullptr; }, 20 * 30));
    // The last option sent 6 of the plain pool's 15 trainees.
    EXPECT_EQ(Trainees(AdventureType::None), 9);
    Frames(15);
    ChallengeWinForm* win = WinForm();
    const double before = SettingExtension::GetCoinCount(Club);
    // A long stay is paid for the high bound only: an hour of revenue.
    EXPECT_NEAR(win->Coin(), GameController::Instance().CalSingleMinuteRevenue() * 60.0, 1e-6);
    // The seeded 9000 is used up once the win form has worked out the reward.
    EXPECT_EQ(SettingExtension::GetChallengeDebuffTime(Club), 0);
    win->AdButton->onClick().Invoke();
    Frames(2);
    // The button pays at once, with no video played in between.
    EXPECT_NEAR(SettingExtension::GetCoinCount(Club), before + win->Coin(), 1.0);
}

} // namespace
} // namespace Pavondel2
