/*
 * Runs guided lessons as coroutines that point the player at one control after another and suspend
 * until the game itself shows the expected result. A lesson opens the overlay, shows a tip,
 * spotlights a control, waits for a form or a state change, then closes the tap hole or takes the
 * hand back before the next stage. Small lookup helpers fetch the open forms again after waits,
 * because a form can close while a lesson is suspended. Each path ends in Fail followed by
 * co_return, or in End. Where GoToNextStep has already moved the progress on, the lesson finishes
 * with End(false), otherwise with plain End().
 */
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/Log.h"
#include "framework/datatable/DataTableComponent.h"
#include "game/battle/BattleContainerForm.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleForm.h"
#include "game/battle/BattleMode.h"
#include "game/battle/BattleTutor.h"
#include "game/battle/GradeForms.h"
#include "game/club/business/GameForm.h"
#include "game/club/robbers/ChallengeForms.h"
#include "game/club/tutors/BarForm.h"
#include "game/club/tutors/CombineForm.h"
#include "game/club/tutors/ExcerciseArea.h"
#include "game/club/tutors/ExcerciseForm.h"
#include "game/club/tutors/ExclusiveArea.h"
#include "game/club/tutors/LibraryForm.h"
#include "game/club/tutors/Tutor.h"
#include "game/club/tutors/TutorPickers.h"
#include "game/club/tutors/TutorRules.h"
#include "game/club/tutors/WriteArea.h"
#include "game/club/tutors/WriteForms.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRBook.h"
#include "game/data/rows/DRTutor.h"
#include "game/frame/BICamera.h"
#include "game/guide/GuideStepParts.h"
#include "game/guide/GuideSteps.h"

#include <memory>

namespace Pavondel2
{

namespace
{
using namespace guide;

// Looked up afresh at each use rather than kept, since a pointer held over a co_await could
// outlive the form. Callers test for null, which is also how the waits notice that the hall is
// gone.
BarForm* Hall()
{
    return OpenForm<BarForm>(UIFormId::BarForm);
}

// Gives 0 when the hall is closed, has no first item or the item has no data. The raise lesson
// waits for a level above the one it noted, so with 3 noted, closing the hall gives 0, and 0 > 3
// is not mistaken for a raise.
int FirstTutorLevel()
{
    const BarForm* hall = Hall();
    const TutorRoleItem* first = hall != nullptr ? hall->FirstTutorItem() : nullptr;
    return first != nullptr && first->TutorData() != nullptr
               ? SettingExtension::GetTutorLevel(first->TutorData()->TutorID())
               : 0;
}

// Null stands for having left the battle: the battle lesson waits for exactly that before it ends.
BattleContainerForm* BattleScreen()
{
    return GameController::Instance().GetBattleContainerForm();
}

// The checks run left to right, so readiness, field and screen are asked about only once the
// current mode is a battle mode. The lesson uses this twice: to wait for the battle to come up,
// and as the condition under which its later waits may dereference the battle field.
bool BattleReady()
{
    return dynamic_cast<BattleMode*>(GameController::Instance().GameMode()) != nullptr &&
           GameController::Instance().IsReady() && GameController::Instance().GetBattleField() != nullptr &&
           BattleScreen() != nullptr;
}

// Reads the outcome from the visible win board and not from the result flag, so it gives a
// meaningful answer only after the result animation has completed.
bool Won(const BattleContainerForm& screen)
{
    return screen.WinBoard != nullptr && screen.WinBoard->ActiveInHierarchy();
}

// Null means either that the exercise form is closed or that it has no first item, so one test
// covers both. The waits use it as their sign that the target still exists.
ExcerciseRoleItem* FirstPlace()
{
    const ExcerciseForm* form = OpenForm<ExcerciseForm>(UIFormId::ExcerciseForm);
    return form != nullptr ? form->FirstRoleItem() : nullptr;
}

// Used again after each tip or wait in the exercise lesson, because the picker may have closed in
// between.
RoleChooseForm* Picker()
{
    return OpenForm<RoleChooseForm>(UIFormId::RoleChooseForm);
}

// Picks the first row the table finds with the given type, so row order decides which book a
// lesson uses. A missing table gives null, and the caller has to test for that before it reads the
// id.
const DRBook* FirstBookOf(Book_Type type)
{
    const auto* table = GameEntry::DataTable->GetDataTable<DRBook>();
    return table != nullptr ? table->GetDataRow([type](const DRBook& row) { return row.Type() == type; })
                            : nullptr;
}

// Folds a closed writing form and a form without a first desk into one null result, which the
// writing lesson uses as its test that the target is still there.
WriteRoleItem* FirstDesk()
{
    const WriteForm* form = OpenForm<WriteForm>(UIFormId::WriteForm);
    return form != nullptr ? form->FirstWriteItem() : nullptr;
}

// The duel's waits and its release callback call this instead of capturing a pointer, since the
// form may be gone by the time they run.
ChallengeForm* Duel()
{
    return OpenForm<ChallengeForm>(UIFormId::ChallengeForm);
}

// The book the combining step makes: book 2 is made of two copies of book 1.
constexpr int s_CombinedBook = 2;
} // namespace

// Leads from the main screen to the tutor hall, has the player tap the first tutor and then the
// unlock button. Progress moves on as soon as the unlock form opens; what follows only leads the
// player back out of the hall.
engine::Sequence StepUnlockTutorCor(GuideStep& step)
{
    co_await step.OpenOverlay();
    co_await step.ShowPanel(GuideForm::GuidePosition::Top, false);
    co_await step.Tip("Guide21");
    GameForm* main = Main();
    // Fail does not leave the coroutine by itself, so each failing check needs its own co_return
    // before the pointers are used.
    if (main == nullptr || main->BtnBar() == nullptr)
    {
        step.Fail("the main screen has no tutor-hall button");
        co_return;
    }
    // The button is switched on before the lead-through, which needs something visible to point at
    // and to tap.
    main->ActiveBarButton(true);
    step.EnableMask(true);
    co_await LeadThroughMainButton(step, *main, *main->BtnBar(), main->GetBtnBarPosition(),
                                   UIFormId::BarForm);
    // The hole was cut for the main screen's button. Now that the hall is open, taps are caught
    // again until the next spotlight.
    StopPass(step);
    step.ReturnHand();
    step.EnableMask(false);
    MovePanel(step, GuideForm::GuidePosition::Bottom);
    co_await step.Tip("Guide22", true);
    TutorRoleItem* first = Hall() != nullptr ? Hall()->FirstTutorItem() : nullptr;
    if (first == nullptr || first->Button() == nullptr)
    {
        step.Fail("the tutor hall shows no tutor");
        co_return;
    }
    // Set by the player's tap on the first tutor; the flag outlives the step harmlessly.
    auto clicked = std::make_shared<bool>(false);
    // The listener holds its own share of the flag, so a tap that comes after this coroutine has
    // been destroyed still writes to live memory.
    first->Button()->onClick().AddListener([clicked] { *clicked = true; });
    step.SpotlightElement(*RectOf(first), *Hall()->GetTransform(), first->GetTouchPosition());
    // A raw pointer is enough for the wait, because the shared pointer lives in the suspended
    // coroutine's frame for as long as the wait runs.
    const bool* tapped = clicked.get();
    // The first predicate is the success condition, the second says whether the target still
    // exists, and the text names that target. The other waits of this kind follow the same
    // pattern.
    co_await step.WaitOnTarget([tapped] { return *tapped; }, [] { return Hall() != nullptr; },
                               "the tutor hall");
    Hall()->ActivePanelBottom(true);
    StopPass(step);
    step.ReturnHand();
    MovePanel(step, GuideForm::GuidePosition::Top);
    co_await step.Tip("Guide23", true);
    // The hall is looked up and tested again because the player may have left it while the tip was
    // running.
    if (Hall() == nullptr || Hall()->UnlockButton == nullptr)
    {
        step.Fail("the tutor hall has no unlock button");
        co_return;
    }
    step.SpotlightElement(*RectOf(Hall()->UnlockButton), *Hall()->GetTransform(),
                          Hall()->GetBtnUnlockPosition());
    co_await step.WaitForFormOpen(
        UIFormId::TutorUnlockForm, [] { return Hall() != nullptr; }, "the tutor hall");
    // The unlock form belongs to the player from here: the tip panel is hidden and taps are let
    // through everywhere, since no hole is cut for this form's buttons.
    if (GuideForm* overlay = step.Form())
    {
        overlay->ActivePanelGuide(false);
        overlay->ForcePassEvent();
    }
    // Bought: a restart from here goes on with the battle.
    step.Controller().GoToNextStep();
    co_await step.WaitForFormClosed(UIFormId::TutorUnlockForm);
    // Only a hand is shown and no spotlight is set, as the overlay is already letting all taps
    // through. If the close button is missing, the lesson just waits without the hint.
    if (Hall() != nullptr && Hall()->CloseButton() != nullptr)
    {
        step.ShowHand(Hall()->GetTransform(), Hall()->GetCloseButtonPosition());
    }
    co_await step.WaitForFormClosed(UIFormId::BarForm);
    // Progress was already moved on when the unlock form opened, hence false here.
    step.End(false);
}

// Takes the player from the main screen through the chooser, placing a tutor, the fight and the
// result screen. Progress moves on once the fight has a result, so both the winning and the losing
// ending use End(false).
engine::Sequence StepBattleCor(GuideStep& step)
{
    co_await step.OpenOverlay();
    co_await step.ShowPanel(GuideForm::GuidePosition::Top, false);
    co_await step.Tip("Guide32");
    GameForm* main = Main();
    if (main == nullptr || main->BtnBattle() == nullptr)
    {
        step.Fail("the main screen has no battle button");
        co_return;
    }
    main->ActiveBattleButton(true);
    step.EnableMask(true);
    co_await LeadThroughMainButton(step, *main, *main->BtnBattle(), main->GetBtnBattlePosition(),
                                   UIFormId::BattleForm);
    StopPass(step);
    step.EnableMask(false);
    step.ReturnHand();
    co_await step.Tip("Guide33", true);
    BattleForm* chooser = OpenForm<BattleForm>(UIFormId::BattleForm);
    if (chooser == nullptr || chooser->BtnStart() == nullptr)
    {
        step.Fail("the battle chooser has no start button");
        co_return;
    }
    // The start button's rectangle is passed together with the transform of the form that owns it,
    // so that the hole can be placed relative to that form.
    step.SpotlightElement(*RectOf(chooser->BtnStart()), *chooser->GetTransform(),
                          chooser->GetBtnStartPosition());
    // A start is recognised by the chooser closing. The battle itself is awaited separately below.
    co_await step.WaitForFormClosed(UIFormId::BattleForm);
    StopPass(step);
    step.ReturnHand();
    // A plain wait without a target check: between the chooser and the battle the mode, field and
    // screen may not exist yet, and that must not count as a lost target.
    co_await engine::WaitUntil([] { return BattleReady(); });
    co_await step.Tip("Guide34", true);
    BattleTutor* piece = GameController::Instance().GetBattleField()->GetFirstTutor();
    if (piece == nullptr || piece->CachedCollider() == nullptr)
    {
        step.Fail("the battle field has no tutor to place");
        co_return;
    }
    step.SpotlightObject(*piece->CachedCollider(), {50.0f, -50.0f});
    // The first predicate dereferences the battle field without a test of its own. That relies on
    // BattleReady, which includes a non-null field, being the condition for the target.
    co_await step.WaitOnTarget([] { return GameController::Instance().GetBattleField()->PrepareDone(); },
                               [] { return BattleReady(); }, "the battle field");
    StopPass(step);
    step.ReturnHand();
    co_await step.Tip("Guide35", true);
    BattleContainerForm* screen = BattleScreen();
    if (screen->BtnStart() == nullptr)
    {
        step.Fail("the battle screen has no start button");
        co_return;
    }
    step.SpotlightElement(*RectOf(screen->BtnStart()), *screen->GetTransform(),
                          screen->GetBtnStartPosition());
    // Waits for the field to report the fight and not for the tap itself, so the lesson goes on
    // only if the start was accepted.
    co_await step.WaitOnTarget([] { return GameController::Instance().GetBattleField()->InBattle(); },
                               [] { return BattleReady(); }, "the battle field");
    StopPass(step);
    step.ReturnHand();
    // The fight runs without a tip, so the panel is hidden until there is a result to explain.
    if (GuideForm* overlay = step.Form())
    {
        overlay->ActivePanelGuide(false);
    }
    co_await step.WaitOnTarget([] { return BattleScreen()->Result(); },
                               [] { return BattleScreen() != nullptr; }, "the battle screen");
    // Fought: won or lost, a restart from here goes on with the exercise.
    step.Controller().GoToNextStep();
    // A result exists before its animation is over. The win board and the buttons checked next are
    // read only after the animation, otherwise a victory could still look like a defeat.
    co_await step.WaitOnTarget([] { return BattleScreen()->ResultAnimationCompleted(); },
                               [] { return BattleScreen() != nullptr; }, "the battle screen");
    // A won battle that lacks either button takes the same way out as a lost one, because the rest
    // of the lesson is about those two buttons.
    if (!Won(*BattleScreen()) || BattleScreen()->BtnInfo() == nullptr ||
        BattleScreen()->BtnAdMulReard() == nullptr)
    {
        // A lost battle shows only its way back; the lesson lets it be taken.
        if (GuideForm* overlay = step.Form())
        {
            overlay->ForcePassEvent();
        }
        // The step stays alive until the battle screen is gone, so the lesson does not end on top
        // of the result.
        co_await engine::WaitUntil([] { return BattleScreen() == nullptr; });
        step.End(false);
        co_return;
    }
    if (GuideForm* overlay = step.Form())
    {
        overlay->ActivePanelGuide(true);
    }
    MovePanel(step, GuideForm::GuidePosition::Bottom);
    co_await step.Tip("Guide36", true);
    // Fetched again after the tip instead of reusing the pointer taken before the fight.
    screen = BattleScreen();
    step.SpotlightElement(*RectOf(screen->BtnInfo()), *screen->GetTransform(), screen->GetBtnInfoPosition());
    co_await step.WaitForFormOpen(
        UIFormId::BattleInfoForm, [] { return BattleScreen() != nullptr; }, "the battle screen");
    if (GuideForm* overlay = step.Form())
    {
        overlay->ActivePanelGuide(false);
    }
    StopPass(step);
    step.ReturnHand();
    // The close button is measured only once the form has finished opening. During the animation
    // its position would still be changing and the hole would miss it.
    co_await WaitOpenAnimation<BattleInfoForm>(step, UIFormId::BattleInfoForm);
    BattleInfoForm* info = OpenForm<BattleInfoForm>(UIFormId::BattleInfoForm);
    if (info != nullptr && info->CloseButton() != nullptr)
    {
        step.SpotlightElement(*RectOf(info->CloseButton()), *info->GetTransform(),
                              info->GetCloseButtonPosition());
    }
    co_await step.WaitForFormClosed(UIFormId::BattleInfoForm);
    StopPass(step);
    step.ReturnHand();
    // The info form is closed by now, but the battle screen may have gone meanwhile, so the reward
    // hint is given only if screen and button are both there.
    screen = BattleScreen();
    if (screen != nullptr && screen->BtnAdMulReard() != nullptr)
    {
        step.SpotlightElement(*RectOf(screen->BtnAdMulReard()), *screen->GetTransform(),
                              screen->GetBtnAdMulRewardPosition());
    }
    // Taking the reward is optional: whichever way the player leaves, the missing battle screen
    // ends the lesson.
    co_await engine::WaitUntil([] { return BattleScreen() == nullptr; });
    step.End(false);
}

engine::Sequence StepExcerciseCor(GuideStep& step)
{
    // The first battle's new book greets the player first; the overlay would cover its close button.
    co_await engine::WaitUntil(
        []
        {
            // Both questions are needed for each form, since one that has been requested but is
            // still loading is not yet counted as open.
            for (UIFormId id : {UIFormId::LoadingForm, UIFormId::NewBookForm})
            {
                if (UIExtension::HasUIForm(*GameEntry::UI, id) ||
                    UIExtension::IsLoadingUIForm(*GameEntry::UI, id))
                {
                    return false;
                }
            }
            return true;
        });
    // The player's own gestures are held off while the camera travels, so that they cannot pull
    // the exercise corner out from under the spotlight.
    step.EnableGestures(false);
    co_await step.OpenOverlay();
    co_await step.ShowPanel(GuideForm::GuidePosition::Bottom, false);
    co_await step.Tip("Guide24");
    const GameSceneConfigs* configs = SceneConfigs();
    if (configs == nullptr || ColliderOf(configs->ExcerciseArea) == nullptr)
    {
        step.Fail("the club has no exercise corner");
        co_return;
    }
    co_await step.MoveCamera(configs->ExcerciseArea->GetTransform()->position(), 3.0f);
    step.EnableMask(true);
    // The scene settings are read again because the camera move suspended the coroutine; the
    // pointer taken before it might be stale.
    step.SpotlightObject(*ColliderOf(SceneConfigs()->ExcerciseArea));
    co_await step.WaitForFormOpen(
        UIFormId::ExcerciseForm, [] { return SceneConfigs() != nullptr; }, "the exercise corner");
    step.EnableMask(false);
    // Gestures come back only after the form has opened, when the corner no longer has to stay in
    // place.
    step.EnableGestures(true);
    StopPass(step);
    step.ReturnHand();
    ExcerciseRoleItem* place = FirstPlace();
    // Both buttons are checked up front, though the claim button is first used near the end of the
    // lesson.
    if (place == nullptr || place->AddButton == nullptr || place->ClaimButton == nullptr)
    {
        step.Fail("the exercise form shows no place");
        co_return;
    }
    // A lesson restarted while a tutor is already exercising skips the whole picking part and goes
    // straight to the tip about shortening the time.
    if (place->Tutor() == nullptr)
    {
        // The lesson's book: one copy of the first extra-experience book, unless one is owned.
        const DRBook* book = FirstBookOf(Book_Type::ExtraExp);
        // The count is raised only from 0 to 1, so a restart before the book has been used finds 1
        // and adds nothing.
        if (book != nullptr && SettingExtension::GetBookCount(book->Id()) == 0)
        {
            SettingExtension::SetBookCount(book->Id(), 1);
        }
        co_await step.Tip("Guide25", true);
        place = FirstPlace();
        step.SpotlightElement(*RectOf(place->AddButton),
                              *OpenForm<ExcerciseForm>(UIFormId::ExcerciseForm)->GetTransform(),
                              place->GetBtnAddPosition());
        // The picker opens over the exercise form, so the target check asks for the first place
        // and not for the picker.
        co_await step.WaitForFormOpen(
            UIFormId::RoleChooseForm, [] { return FirstPlace() != nullptr; }, "the exercise form");
        co_await WaitShown<RoleChooseForm>(step, UIFormId::RoleChooseForm);
        StopPass(step);
        RoleChooseForm* picker = Picker();
        // With scrolling on, the list could slide away beneath a fixed hole and hand.
        picker->EnableScroll(false);
        step.ReturnHand();
        co_await step.Tip("Guide26", true);
        picker = Picker();
        // This is also where a missing extra-experience book stops the lesson: its id is
        // dereferenced further down to find the row.
        if (picker == nullptr || picker->AddButton == nullptr || book == nullptr)
        {
            step.Fail("the tutor picker has no book button");
            co_return;
        }
        step.SpotlightElement(*RectOf(picker->AddButton), *picker->GetTransform(),
                              picker->GetBtnAddPosition());
        // The picker must stay open under the book form, because the lesson returns to it for
        // choosing the tutor.
        co_await step.WaitForFormOpen(
            UIFormId::BookForm, [] { return Picker() != nullptr; }, "the tutor picker");
        StopPass(step);
        co_await WaitShown<BookForm>(step, UIFormId::BookForm);
        // Scrolling is stopped only after the form is shown and before its row is measured.
        OpenForm<BookForm>(UIFormId::BookForm)->EnableScroll(false);
        step.ReturnHand();
        co_await step.Tip("Guide27", true);
        BookForm* books = OpenForm<BookForm>(UIFormId::BookForm);
        // The row is found by the id of the lesson's book, so it need not be the first one in the
        // list.
        BookItem* row = books != nullptr ? books->GetBookItem(book->Id()) : nullptr;
        if (row == nullptr || row->ChooseButton == nullptr)
        {
            step.Fail("the book form does not show the lesson's book");
            co_return;
        }
        step.SpotlightElement(*RectOf(row->ChooseButton), *books->GetTransform(),
                              row->GetBtnChoosePosition());
        // The choice is recognised by the book form closing, after which the picker is the target
        // again.
        co_await step.WaitForFormClosed(UIFormId::BookForm);
        StopPass(step);
        step.ReturnHand();
        co_await step.Tip("Guide28", true);
        picker = Picker();
        RoleItem* first = picker != nullptr ? picker->GetFirstRoleItem() : nullptr;
        if (first == nullptr || first->UpgradeButton == nullptr)
        {
            step.Fail("the tutor picker shows no tutor");
            co_return;
        }
        step.SpotlightElement(*RectOf(first->UpgradeButton), *picker->GetTransform(),
                              first->GetBtnUpgradePosition());
        // The picker closing marks the tutor as sent. The next part looks the first place up again
        // and does not rely on the item held here.
        co_await step.WaitForFormClosed(UIFormId::RoleChooseForm);
        StopPass(step);
        step.ReturnHand();
    }
    // Both ways meet here, whether the tutor was picked just now or was already exercising.
    MovePanel(step, GuideForm::GuidePosition::Top);
    co_await step.Tip("Guide29", true);
    ExcerciseForm* form = OpenForm<ExcerciseForm>(UIFormId::ExcerciseForm);
    if (form == nullptr || form->ReduceButton == nullptr || FirstPlace() == nullptr)
    {
        step.Fail("the exercise form has no video cut");
        co_return;
    }
    step.SpotlightElement(*RectOf(form->ReduceButton), *form->GetTransform(), form->GetBtnReducePosition());
    // Without the video the exercise's own time brings the claim just the same.
    co_await step.WaitOnTarget([] { return FirstPlace()->ClaimPanel->ActiveInHierarchy(); },
                               [] { return FirstPlace() != nullptr; }, "the exercise form");
    // The wait may have lasted as long as the exercise itself, so the place is fetched again
    // before its claim button is used.
    place = FirstPlace();
    step.SpotlightElement(*RectOf(place->ClaimButton),
                          *OpenForm<ExcerciseForm>(UIFormId::ExcerciseForm)->GetTransform(),
                          place->GetBtnClaimPosition());
    MovePanel(step, GuideForm::GuidePosition::Bottom);
    co_await step.Tip("Guide30", true);
    // The spotlight was set before the tip, so the player may claim while the tip is still
    // running. Waiting for an empty place rather than a tap means such an early claim is not
    // missed.
    co_await step.WaitOnTarget([] { return FirstPlace()->Tutor() == nullptr; },
                               [] { return FirstPlace() != nullptr; }, "the exercise form");
    if (GuideForm* overlay = step.Form())
    {
        overlay->ActivePanelGuide(false);
    }
    // Pointing at the close button is a help only; without it the lesson still waits for the form
    // to close.
    form = OpenForm<ExcerciseForm>(UIFormId::ExcerciseForm);
    if (form != nullptr && form->CloseButton() != nullptr)
    {
        step.SpotlightElement(*RectOf(form->CloseButton()), *form->GetTransform(),
                              form->GetCloseButtonPosition());
    }
    co_await step.WaitForFormClosed(UIFormId::ExcerciseForm);
    // No progress was moved on during this lesson, so the ending is left to do it.
    step.End();
}

// Shows one tip, opens the tutor hall and waits until the first tutor's level has gone up. The
// hall is left open at the end, which the duel lesson takes into account before it begins.
engine::Sequence StepUpgradeTutorCor(GuideStep& step)
{
    co_await step.OpenOverlay();
    co_await step.ShowPanel(GuideForm::GuidePosition::Top, false);
    co_await step.Tip("Guide31");
    GameForm* main = Main();
    if (main == nullptr || main->BtnBar() == nullptr)
    {
        step.Fail("the main screen has no tutor-hall button");
        co_return;
    }
    main->ActiveBarButton(true);
    step.EnableMask(true);
    co_await LeadThroughMainButton(step, *main, *main->BtnBar(), main->GetBtnBarPosition(),
                                   UIFormId::BarForm);
    step.EnableMask(false);
    step.ReturnHand();
    // No further tip follows in this lesson, so the panel is hidden to leave the hall in view.
    if (GuideForm* overlay = step.Form())
    {
        overlay->ActivePanelGuide(false);
    }
    if (Hall() == nullptr || Hall()->UpgradeButton == nullptr || Hall()->FirstTutorItem() == nullptr)
    {
        step.Fail("the tutor hall has no raise button");
        co_return;
    }
    // The level is noted before the button is spotlighted, so that even a quick tap counts. With 1
    // noted here, the wait ends as soon as the level reads 2.
    const int level = FirstTutorLevel();
    step.SpotlightElement(*RectOf(Hall()->UpgradeButton), *Hall()->GetTransform(),
                          Hall()->GetBtnUpgradePosition());
    // The level is captured by value and the current one is read from the settings each time, so
    // no tutor item is held during the wait.
    co_await step.WaitOnTarget([level] { return FirstTutorLevel() > level; },
                               [] { return Hall() != nullptr; }, "the tutor hall");
    step.End();
}

// Teaches the duel by holding its moving pin at chosen moments: once while the tip is read, once
// in the middle for the first confirmed tap. After that the player goes on alone until the duel is
// won, lost or closed.
engine::Sequence StepKickCor(GuideStep& step)
{
    // The tutor hall of the lesson before may still be open over the main screen, with its close
    // button where the mask would cover it.
    co_await engine::WaitUntil([] { return !UIExtension::HasUIForm(*GameEntry::UI, UIFormId::BarForm); });
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    // Without a club the id falls back to 0, and the settings below are then asked about that id.
    const int clubId = club != nullptr ? club->Id : 0;
    // A restarted lesson may find the challenge already running, in which case it is not brought
    // up a second time.
    if (!SettingExtension::InChallenge(clubId))
    {
        GameController::Instance().ShowKickForGuide();
    }
    // The tutorial's duel sends plain trainees: a full pool makes every option affordable.
    const int capacity = SettingExtension::GetInnerCapacity(clubId, AdventureType::None);
    // The pool is only ever raised: with a capacity of 10, a count of 3 becomes 10, while a count
    // of 10 or more stays as it is.
    if (SettingExtension::GetInnerTraineeCount(clubId, AdventureType::None) < capacity)
    {
        SettingExtension::SetInnerTraineeCount(clubId, AdventureType::None, capacity);
    }
    co_await step.OpenOverlay();
    co_await step.ShowPanel(GuideForm::GuidePosition::Bottom, false);
    co_await step.Tip("Guide42");
    // The kick may take a while to appear, so the lesson waits for its button to become active
    // before pointing at it. The second predicate covers both pointers the first one follows.
    co_await step.WaitOnTarget([] { return Main()->KickButton()->GetSceneObject()->ActiveInHierarchy(); },
                               [] { return Main() != nullptr && Main()->KickButton() != nullptr; },
                               "the main screen");
    GameForm* main = Main();
    step.EnableMask(true);
    co_await LeadThroughMainButton(step, *main, *main->KickButton(), main->GetBtnKickPosition(),
                                   UIFormId::ChallengeForm);
    step.EnableMask(false);
    step.ReturnHand();
    co_await step.Tip("Guide43", true);
    // The mask goes back on for the debuff explanation, during which nothing on the form is meant
    // to be tapped.
    step.EnableMask(true);
    co_await WaitOpenAnimation<ChallengeForm>(step, UIFormId::ChallengeForm);
    ChallengeForm* duel = Duel();
    // The cast gives null if the panel's transform is not a rectangle. The lesson then skips the
    // highlight but still waits for the tap.
    const engine::RectTransform* debuff =
        duel != nullptr && duel->PanelDebuff() != nullptr
            ? dynamic_cast<const engine::RectTransform*>(duel->PanelDebuff()->GetTransform())
            : nullptr;
    if (debuff != nullptr)
    {
        if (GuideForm* overlay = step.Form())
        {
            // Shown, not used: a tap anywhere ends the tip.
            overlay->HitRect(*debuff, duel->GetTransform());
            overlay->StopPassEvent();
        }
    }
    co_await step.WaitForTap();
    step.EnableMask(false);
    co_await step.Tip("Guide44", true);
    duel = Duel();
    ChallengeItem* last = duel != nullptr ? duel->LastChallengeItem() : nullptr;
    // The confirm button is checked here together with the others, although it is needed only once
    // the pin is in the middle.
    if (last == nullptr || duel->BtnStart() == nullptr || duel->BtnConfirm() == nullptr)
    {
        step.Fail("the challenge form shows no options");
        co_return;
    }
    step.SpotlightElement(*RectOf(last), *duel->GetTransform(), last->GetTouchPosition());
    // Waits until the form reports the last option as selected, since the start button explained
    // next acts on that choice.
    co_await step.WaitOnTarget([] { return Duel()->IsLastChallengeItemSelected(); },
                               [] { return Duel() != nullptr; }, "the challenge form");
    step.ReturnHand();
    MovePanel(step, GuideForm::GuidePosition::Top);
    co_await step.Tip("Guide45", true);
    duel = Duel();
    step.SpotlightElement(*RectOf(duel->BtnStart()), *duel->GetTransform(), duel->GetBtnStartPosition());
    co_await step.WaitOnTarget([] { return Duel()->IsPanelBattleShown(); }, [] { return Duel() != nullptr; },
                               "the challenge form");
    step.ReturnHand();
    if (GuideForm* overlay = step.Form())
    {
        overlay->ActivePanelGuide(false);
    }
    // True holds the pin and false lets it go. It is held as soon as the battle panel shows,
    // before the tip about it has been displayed.
    Duel()->ChangePinStatus(true);
    // The pin is let go whenever the step ends, so a duel left half way never stands still.
    step.OnRelease(
        []
        {
            // The form is looked up when the callback runs and nothing is captured, because the
            // step can end long after the duel has closed.
            if (ChallengeForm* open = Duel())
            {
                open->ChangePinStatus(false);
            }
        });
    // Holding the pin does not make it active, so the lesson still waits for the duel to bring it
    // into play before showing the next tip.
    co_await step.WaitOnTarget([] { return Duel()->IsPinActive(); }, [] { return Duel() != nullptr; },
                               "the challenge form");
    if (GuideForm* overlay = step.Form())
    {
        overlay->ActivePanelGuide(true);
    }
    MovePanel(step, GuideForm::GuidePosition::Bottom);
    co_await step.Tip("Guide46", true);
    // The fight button is hidden by now, and its hole with it: the tap is caught everywhere.
    StopPass(step);
    co_await step.WaitForTap();
    // The pin is let go just long enough to travel to the middle, then held again. However slowly
    // the next tip is read, the player's tap finds the pin there.
    Duel()->ChangePinStatus(false);
    co_await step.WaitOnTarget([] { return Duel()->IsPinOnMiddle(); }, [] { return Duel() != nullptr; },
                               "the challenge form");
    Duel()->ChangePinStatus(true);
    MovePanel(step, GuideForm::GuidePosition::Top);
    co_await step.Tip("Guide47", true);
    duel = Duel();
    step.SpotlightElement(*RectOf(duel->BtnConfirm()), *duel->GetTransform(), duel->GetBtnConfirmPosition());
    // This relies on the pin still counting as moving while it is held. If a hold also ended the
    // move, the wait would pass before the player had tapped the confirm button.
    co_await step.WaitOnTarget([] { return !Duel()->IsPinMove(); }, [] { return Duel() != nullptr; },
                               "the challenge form");
    // The confirmed tap ended the pin's move but not the hold, so the hold is lifted here for the
    // pins that follow.
    Duel()->ChangePinStatus(false);
    step.ReturnHand();
    if (GuideForm* overlay = step.Form())
    {
        overlay->ActivePanelGuide(false);
    }
    // A later pin is the player's own; lost, the duel's lose form is let through and ends the lesson.
    co_await engine::WaitUntil(
        []
        {
            // Three things end the wait: a win, a loss, or the duel closing without either form.
            return UIExtension::HasUIForm(*GameEntry::UI, UIFormId::ChallengeWinForm) ||
                   UIExtension::HasUIForm(*GameEntry::UI, UIFormId::ChallengeLoseForm) || Duel() == nullptr;
        });
    // Only the win form leads on to the reward tip. A loss and a closed duel share the short
    // ending below.
    if (!UIExtension::HasUIForm(*GameEntry::UI, UIFormId::ChallengeWinForm))
    {
        if (GuideForm* overlay = step.Form())
        {
            overlay->ForcePassEvent();
        }
        co_await engine::WaitUntil(
            [] {
                // Both forms must be gone, since the lose form can disappear while the duel is
                // still open behind it, or the other way round.
                return !UIExtension::HasUIForm(*GameEntry::UI, UIFormId::ChallengeLoseForm) &&
                       Duel() == nullptr;
            });
        step.End();
        co_return;
    }
    co_await WaitOpenAnimation<ChallengeWinForm>(step, UIFormId::ChallengeWinForm);
    MovePanel(step, GuideForm::GuidePosition::Bottom);
    if (GuideForm* overlay = step.Form())
    {
        overlay->ActivePanelGuide(true);
    }
    co_await step.Tip("Guide48", true);
    ChallengeWinForm* win = OpenForm<ChallengeWinForm>(UIFormId::ChallengeWinForm);
    // The reward button is only pointed out; the lesson ends when the win form closes, whether or
    // not it was used.
    if (win != nullptr && win->BtnAd() != nullptr)
    {
        step.SpotlightElement(*RectOf(win->BtnAd()), *win->GetTransform(), win->GetBtnAdPosition());
    }
    co_await step.WaitForFormClosed(UIFormId::ChallengeWinForm);
    step.End();
}

// Leads to the writing corner, puts a tutor at the first desk, waits for the copy and has it
// claimed. A desk already writing skips the assignment. Progress moves on after the claim, before
// the form is closed.
engine::Sequence StepWriteCor(GuideStep& step)
{
    // A locked first desk (its battle not yet won) has nothing to tap: the lesson waits for it.
    co_await engine::WaitUntil(
        []
        {
            // The scene may be absent for a while, so null just keeps the wait going. Desk index 0
            // is the first desk, the one the lesson uses.
            const GameScene* scene = GameController::Instance().GetGameScene();
            return scene != nullptr && scene->IsAllTutorsShowCompleted() &&
                   TutorRules::IsWriteDeskUnlocked(0);
        });
    const GameScene* scene = GameController::Instance().GetGameScene();
    // The picker needs someone to offer. If no tutor is available the first one is made so; an
    // empty list or a null first entry leaves things unchanged.
    if (scene->FindAvailableTutor() == nullptr && !scene->Tutors().empty() &&
        scene->Tutors().front() != nullptr)
    {
        scene->Tutors().front()->ForceAvailable();
    }
    co_await step.OpenOverlay();
    co_await step.ShowPanel(GuideForm::GuidePosition::Bottom, false);
    co_await step.Tip("Guide49");
    const GameSceneConfigs* configs = SceneConfigs();
    if (configs == nullptr || ColliderOf(configs->WriteArea) == nullptr)
    {
        step.Fail("the club has no writing corner");
        co_return;
    }
    // Held off only after the area has been checked and just before the camera moves, then given
    // back once the form is open.
    step.EnableGestures(false);
    co_await step.MoveCamera(configs->WriteArea->GetTransform()->position(), 3.0f);
    step.EnableMask(true);
    step.SpotlightObject(*ColliderOf(SceneConfigs()->WriteArea));
    co_await step.WaitForFormOpen(
        UIFormId::WriteForm, [] { return SceneConfigs() != nullptr; }, "the writing corner");
    step.EnableGestures(true);
    step.EnableMask(false);
    StopPass(step);
    step.ReturnHand();
    co_await WaitOpenAnimation<WriteForm>(step, UIFormId::WriteForm);
    WriteRoleItem* desk = FirstDesk();
    // The claim button is checked once here and used near the end, whichever branch is taken.
    if (desk == nullptr || desk->ClaimButton == nullptr)
    {
        step.Fail("the writing form shows no desk");
        co_return;
    }
    // A lesson restarted during a copy finishes that copy at once, so the player goes directly to
    // claiming without picking a tutor or hearing about the speed-up.
    if (desk->InWrite())
    {
        desk->FinishWrite();
        // Finishing the copy and being able to claim are treated as separate moments, so the
        // lesson waits for the desk to say that it is ready.
        co_await step.WaitOnTarget([] { return FirstDesk()->AbleToClaim(); },
                                   [] { return FirstDesk() != nullptr; }, "the writing form");
    }
    else
    {
        co_await step.Tip("Guide50", true);
        desk = FirstDesk();
        step.SpotlightElement(*RectOf(desk), *OpenForm<WriteForm>(UIFormId::WriteForm)->GetTransform(),
                              desk->GetTouchPosition());
        // The role form opens over the writing form, so the first desk remains the sign that the
        // lesson's target is there.
        co_await step.WaitForFormOpen(
            UIFormId::WriteRoleForm, [] { return FirstDesk() != nullptr; }, "the writing form");
        step.ReturnHand();
        OpenForm<WriteRoleForm>(UIFormId::WriteRoleForm)->EnableScroll(false);
        // Two waits come before the first row is measured, one for the opening animation and one
        // for the form being shown, because the hole must fit the row's final place.
        co_await WaitOpenAnimation<WriteRoleForm>(step, UIFormId::WriteRoleForm);
        co_await WaitShown<WriteRoleForm>(step, UIFormId::WriteRoleForm);
        co_await step.Tip("Guide51", true);
        WriteRoleForm* picker = OpenForm<WriteRoleForm>(UIFormId::WriteRoleForm);
        WriteRoleListItem* first = picker != nullptr ? picker->GetFirstRoleListItem() : nullptr;
        if (first == nullptr || first->AssignButton == nullptr)
        {
            step.Fail("the writer picker shows no tutor");
            co_return;
        }
        step.SpotlightElement(*RectOf(first->AssignButton), *picker->GetTransform(),
                              first->GetBtnAssignPosition());
        co_await step.WaitForFormClosed(UIFormId::WriteRoleForm);
        step.ReturnHand();
        MovePanel(step, GuideForm::GuidePosition::Top);
        co_await step.Tip("Guide52", true);
        WriteForm* form = OpenForm<WriteForm>(UIFormId::WriteForm);
        // The desk is tested along with the button, since the next wait dereferences it.
        if (form == nullptr || form->SpeedUpButton == nullptr || FirstDesk() == nullptr)
        {
            step.Fail("the writing form has no speed-up");
            co_return;
        }
        step.SpotlightElement(*RectOf(form->SpeedUpButton), *form->GetTransform(),
                              form->GetBtnSpeedUpPosition());
        // Without the video the copy's own time brings the claim just the same.
        co_await step.WaitOnTarget([] { return FirstDesk()->AbleToClaim(); },
                                   [] { return FirstDesk() != nullptr; }, "the writing form");
    }
    // Both branches arrive with a copy that can be claimed.
    step.ReturnHand();
    MovePanel(step, GuideForm::GuidePosition::Bottom);
    co_await step.Tip("Guide53", true);
    desk = FirstDesk();
    if (desk == nullptr)
    {
        step.Fail("the writing form is gone");
        co_return;
    }
    step.SpotlightElement(*RectOf(desk->ClaimButton),
                          *OpenForm<WriteForm>(UIFormId::WriteForm)->GetTransform(),
                          desk->GetBtnClaimPosition());
    // The claim is recognised by the doubling form opening and not by the tap on the button.
    co_await step.WaitForFormOpen(
        UIFormId::DoubleBookForm, [] { return FirstDesk() != nullptr; }, "the writing form");
    step.ReturnHand();
    co_await WaitOpenAnimation<DoubleBookForm>(step, UIFormId::DoubleBookForm);
    co_await step.Tip("Guide54", true);
    DoubleBookForm* twice = OpenForm<DoubleBookForm>(UIFormId::DoubleBookForm);
    // Doubling is an offer: without the button the hint is left out, and the lesson goes on once
    // the form is closed.
    if (twice != nullptr && twice->AdButton != nullptr)
    {
        step.SpotlightElement(*RectOf(twice->AdButton), *twice->GetTransform(), twice->GetBtnAdPosition());
    }
    co_await step.WaitForFormClosed(UIFormId::DoubleBookForm);
    if (GuideForm* overlay = step.Form())
    {
        overlay->ActivePanelGuide(false);
    }
    // Showing the way out comes before progress is moved on, but neither depends on the other: a
    // missing close button costs only the hint.
    WriteForm* form = OpenForm<WriteForm>(UIFormId::WriteForm);
    if (form != nullptr && form->CloseButton() != nullptr)
    {
        step.SpotlightElement(*RectOf(form->CloseButton()), *form->GetTransform(),
                              form->GetCloseButtonPosition());
    }
    // Claimed: a restart from here goes on with combining.
    step.Controller().GoToNextStep();
    co_await step.WaitForFormClosed(UIFormId::WriteForm);
    step.End(false);
}

// Unlocks the book to be made, opens the combine form, has the second entry selected and waits
// until one more copy is owned or the form is closed.
engine::Sequence StepCombineCor(GuideStep& step)
{
    if (!SettingExtension::IsBookUnlocked(s_CombinedBook))
    {
        SettingExtension::SetIsBookUnlocked(s_CombinedBook, true);
    }
    // Taken before the first wait, so any copy made during the lesson shows as an increase: with 2
    // counted here, the lesson ends at 3.
    const int count = SettingExtension::GetBookCount(s_CombinedBook);
    // A lesson before this one may still be closing its overlay. Waiting for that keeps the old
    // closing from colliding with the new opening.
    co_await step.WaitOverlayClosed();
    co_await step.OpenOverlay();
    co_await step.ShowPanel(GuideForm::GuidePosition::Top, false);
    co_await step.Tip("Guide55");
    GameForm* main = Main();
    if (main == nullptr || main->BtnCombine() == nullptr)
    {
        step.Fail("the main screen has no combine button");
        co_return;
    }
    main->ActiveCombineButton(true);
    step.EnableMask(true);
    // The hand's position is worked out here instead of being asked of the main screen: a button
    // at (300, 120, 0) puts the hand at (350, 70, 0).
    co_await LeadThroughMainButton(step, *main, *main->BtnCombine(),
                                   main->BtnCombine()->GetTransform()->position() +
                                       engine::Vector3(50.0f, -50.0f, 0.0f),
                                   UIFormId::CombineForm);
    step.EnableMask(false);
    step.ReturnHand();
    MovePanel(step, GuideForm::GuidePosition::Bottom);
    co_await step.Tip("Guide56", true);
    CombineForm* form = OpenForm<CombineForm>(UIFormId::CombineForm);
    // The upgrade button is checked along with the second entry, though it is spotlighted only
    // after the selection.
    if (form == nullptr || form->SecondBookItem() == nullptr || form->UpgradeButton == nullptr)
    {
        step.Fail("the combine form shows no second book");
        co_return;
    }
    step.SpotlightElement(*RectOf(form->SecondBookItem()), *form->GetTransform(),
                          form->GetSecondBookPosition());
    co_await step.WaitOnTarget(
        [] { return OpenForm<CombineForm>(UIFormId::CombineForm)->CurrentSelectedIndex() == 1; },
        [] { return OpenForm<CombineForm>(UIFormId::CombineForm) != nullptr; }, "the combine form");
    step.ReturnHand();
    MovePanel(step, GuideForm::GuidePosition::Top);
    co_await step.Tip("Guide57", true);
    form = OpenForm<CombineForm>(UIFormId::CombineForm);
    step.SpotlightElement(*RectOf(form->UpgradeButton), *form->GetTransform(), form->GetBtnCombinePosition());
    // A player who cannot pay closes the form instead: the lesson then ends with it, the book
    // untouched, so the overlay never stays over the way out.
    co_await step.WaitOnTarget(
        [count]
        {
            // The count is looked at first, so a copy made just before the form closes also ends
            // the wait. The closed form is accepted here as an ending, which is why the target
            // predicate is left empty.
            return SettingExtension::GetBookCount(s_CombinedBook) > count ||
                   OpenForm<CombineForm>(UIFormId::CombineForm) == nullptr;
        },
        {}, "the combine form");
    step.End();
}

// Moves the camera to the library corner, has the player open it and shows one explanation that
// ends with a tap. The library form is left open for the player to close.
engine::Sequence Step11Cor(GuideStep& step)
{
    co_await step.OpenOverlay();
    co_await step.ShowPanel(GuideForm::GuidePosition::Bottom, false);
    co_await step.Tip("Guide18");
    const GameSceneConfigs* configs = SceneConfigs();
    if (configs == nullptr || ColliderOf(configs->ExclusiveArea) == nullptr)
    {
        step.Fail("the club has no library corner");
        co_return;
    }
    co_await step.MoveCamera(configs->ExclusiveArea->GetTransform()->position(), 3.0f);
    step.EnableMask(true);
    step.EnableGestures(false);
    // Read again after the camera move, as the scene's settings might have changed while the
    // coroutine was suspended.
    step.SpotlightObject(*ColliderOf(SceneConfigs()->ExclusiveArea));
    co_await step.WaitForFormOpen(
        UIFormId::LibraryForm, [] { return SceneConfigs() != nullptr; }, "the library corner");
    step.EnableGestures(true);
    step.EnableMask(false);
    StopPass(step);
    step.ReturnHand();
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    LibraryForm* form = OpenForm<LibraryForm>(UIFormId::LibraryForm);
    // The first arena's type is selected so that the tip has a filled page to explain. With no
    // club or no arenas, the form keeps the selection it opened with.
    if (form != nullptr && club != nullptr && !club->Arenas.empty())
    {
        form->SelectItem(club->Arenas.front().Type);
    }
    co_await step.Tip("Guide19", true);
    // Nothing in the form has to be used, so a tap is enough to finish and no form or state is
    // waited for.
    co_await step.WaitForTap();
    step.End();
}

} // namespace Pavondel2
