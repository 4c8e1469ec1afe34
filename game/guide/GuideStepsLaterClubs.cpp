#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/Log.h"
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
#include "game/club/tutors/ExclusiveArea.h"
#include "game/club/tutors/LibraryForm.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ClubInfo.h"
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

BarForm* Hall()
{
    return OpenForm<BarForm>(UIFormId::BarForm);
}

int FirstTutorLevel()
{
    const BarForm* hall = Hall();
    const TutorRoleItem* first = hall != nullptr ? hall->FirstTutorItem() : nullptr;
    return first != nullptr && first->TutorData() != nullptr
               ? SettingExtension::GetTutorLevel(first->TutorData()->TutorID())
               : 0;
}

BattleContainerForm* BattleScreen()
{
    return GameController::Instance().GetBattleContainerForm();
}

bool BattleReady()
{
    return dynamic_cast<BattleMode*>(GameController::Instance().GameMode()) != nullptr &&
           GameController::Instance().IsReady() && GameController::Instance().GetBattleField() != nullptr &&
           BattleScreen() != nullptr;
}

bool Won(const BattleContainerForm& screen)
{
    return screen.WinBoard != nullptr && screen.WinBoard->ActiveInHierarchy();
}

ChallengeForm* Duel()
{
    return OpenForm<ChallengeForm>(UIFormId::ChallengeForm);
}

// The book the combining step makes: book 2 is made of two copies of book 1.
constexpr int s_CombinedBook = 2;
} // namespace

engine::Sequence StepUnlockTutorCor(GuideStep& step)
{
    co_await step.OpenOverlay();
    co_await step.ShowPanel(GuideForm::GuidePosition::Top, false);
    co_await step.Tip("Guide21");
    GameForm* main = Main();
    if (main == nullptr || main->BtnBar() == nullptr)
    {
        step.Fail("the main screen has no tutor-hall button");
        co_return;
    }
    main->ActiveBarButton(true);
    step.EnableMask(true);
    step.SpotlightElement(*RectOf(main->BtnBar()), *main->GetTransform(), main->GetBtnBarPosition());
    co_await step.WaitForFormOpen(
        UIFormId::BarForm, [] { return Main() != nullptr; }, "the main screen");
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
    first->Button()->onClick().AddListener([clicked] { *clicked = true; });
    step.SpotlightElement(*RectOf(first), *Hall()->GetTransform(), first->GetTouchPosition());
    const bool* tapped = clicked.get();
    co_await step.WaitOnTarget([tapped] { return *tapped; }, [] { return Hall() != nullptr; },
                               "the tutor hall");
    Hall()->ActivePanelBottom(true);
    StopPass(step);
    step.ReturnHand();
    MovePanel(step, GuideForm::GuidePosition::Top);
    co_await step.Tip("Guide23", true);
    if (Hall() == nullptr || Hall()->UnlockButton == nullptr)
    {
        step.Fail("the tutor hall has no unlock button");
        co_return;
    }
    step.SpotlightElement(*RectOf(Hall()->UnlockButton), *Hall()->GetTransform(),
                          Hall()->GetBtnUnlockPosition());
    co_await step.WaitForFormOpen(
        UIFormId::TutorUnlockForm, [] { return Hall() != nullptr; }, "the tutor hall");
    if (GuideForm* overlay = step.Form())
    {
        overlay->ActivePanelGuide(false);
        overlay->ForcePassEvent();
    }
    // Bought: a restart from here goes on with the battle.
    step.Controller().GoToNextStep();
    co_await step.WaitForFormClosed(UIFormId::TutorUnlockForm);
    if (Hall() != nullptr && Hall()->CloseButton() != nullptr)
    {
        step.ShowHand(Hall()->GetTransform(), Hall()->GetCloseButtonPosition());
    }
    co_await step.WaitForFormClosed(UIFormId::BarForm);
    step.End(false);
}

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
    step.SpotlightElement(*RectOf(main->BtnBattle()), *main->GetTransform(), main->GetBtnBattlePosition());
    co_await step.WaitForFormOpen(
        UIFormId::BattleForm, [] { return Main() != nullptr; }, "the main screen");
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
    step.SpotlightElement(*RectOf(chooser->BtnStart()), *chooser->GetTransform(),
                          chooser->GetBtnStartPosition());
    co_await step.WaitForFormClosed(UIFormId::BattleForm);
    StopPass(step);
    step.ReturnHand();
    co_await engine::WaitUntil([] { return BattleReady(); });
    co_await step.Tip("Guide34", true);
    BattleTutor* piece = GameController::Instance().GetBattleField()->GetFirstTutor();
    if (piece == nullptr || piece->CachedCollider() == nullptr)
    {
        step.Fail("the battle field has no tutor to place");
        co_return;
    }
    step.SpotlightObject(*piece->CachedCollider(), {50.0f, -50.0f});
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
    co_await step.WaitOnTarget([] { return GameController::Instance().GetBattleField()->InBattle(); },
                               [] { return BattleReady(); }, "the battle field");
    StopPass(step);
    step.ReturnHand();
    if (GuideForm* overlay = step.Form())
    {
        overlay->ActivePanelGuide(false);
    }
    co_await step.WaitOnTarget([] { return BattleScreen()->Result(); },
                               [] { return BattleScreen() != nullptr; }, "the battle screen");
    // Fought: won or lost, a restart from here goes on with the exercise.
    step.Controller().GoToNextStep();
    co_await step.WaitOnTarget([] { return BattleScreen()->ResultAnimationCompleted(); },
                               [] { return BattleScreen() != nullptr; }, "the battle screen");
    if (!Won(*BattleScreen()) || BattleScreen()->BtnInfo() == nullptr ||
        BattleScreen()->BtnAdMulReard() == nullptr)
    {
        // A lost battle shows only its way back; the lesson lets it be taken.
        if (GuideForm* overlay = step.Form())
        {
            overlay->ForcePassEvent();
        }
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
    screen = BattleScreen();
    if (screen != nullptr && screen->BtnAdMulReard() != nullptr)
    {
        step.SpotlightElement(*RectOf(screen->BtnAdMulReard()), *screen->GetTransform(),
                              screen->GetBtnAdMulRewardPosition());
    }
    co_await engine::WaitUntil([] { return BattleScreen() == nullptr; });
    step.End(false);
}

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
    step.SpotlightElement(*RectOf(main->BtnBar()), *main->GetTransform(), main->GetBtnBarPosition());
    co_await step.WaitForFormOpen(
        UIFormId::BarForm, [] { return Main() != nullptr; }, "the main screen");
    step.EnableMask(false);
    step.ReturnHand();
    if (GuideForm* overlay = step.Form())
    {
        overlay->ActivePanelGuide(false);
    }
    if (Hall() == nullptr || Hall()->UpgradeButton == nullptr || Hall()->FirstTutorItem() == nullptr)
    {
        step.Fail("the tutor hall has no raise button");
        co_return;
    }
    const int level = FirstTutorLevel();
    step.SpotlightElement(*RectOf(Hall()->UpgradeButton), *Hall()->GetTransform(),
                          Hall()->GetBtnUpgradePosition());
    co_await step.WaitOnTarget([level] { return FirstTutorLevel() > level; },
                               [] { return Hall() != nullptr; }, "the tutor hall");
    step.End();
}

engine::Sequence StepKickCor(GuideStep& step)
{
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    const int clubId = club != nullptr ? club->Id : 0;
    if (!SettingExtension::InChallenge(clubId))
    {
        GameController::Instance().ShowKickForGuide();
    }
    // The tutorial's duel sends plain trainees: a full pool makes every option affordable.
    const int capacity = SettingExtension::GetInnerCapacity(clubId, AdventureType::None);
    if (SettingExtension::GetInnerTraineeCount(clubId, AdventureType::None) < capacity)
    {
        SettingExtension::SetInnerTraineeCount(clubId, AdventureType::None, capacity);
    }
    co_await step.OpenOverlay();
    co_await step.ShowPanel(GuideForm::GuidePosition::Bottom, false);
    co_await step.Tip("Guide42");
    co_await step.WaitOnTarget([] { return Main()->KickButton()->GetSceneObject()->ActiveInHierarchy(); },
                               [] { return Main() != nullptr && Main()->KickButton() != nullptr; },
                               "the main screen");
    GameForm* main = Main();
    step.EnableMask(true);
    step.SpotlightElement(*RectOf(main->KickButton()), *main->GetTransform(), main->GetBtnKickPosition());
    co_await step.WaitForFormOpen(
        UIFormId::ChallengeForm, [] { return Main() != nullptr; }, "the main screen");
    step.EnableMask(false);
    step.ReturnHand();
    co_await step.Tip("Guide43", true);
    step.EnableMask(true);
    co_await WaitOpenAnimation<ChallengeForm>(step, UIFormId::ChallengeForm);
    ChallengeForm* duel = Duel();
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
    if (last == nullptr || duel->BtnStart() == nullptr || duel->BtnConfirm() == nullptr)
    {
        step.Fail("the challenge form shows no options");
        co_return;
    }
    step.SpotlightElement(*RectOf(last), *duel->GetTransform(), last->GetTouchPosition());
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
    Duel()->ChangePinStatus(true);
    // The pin is let go whenever the step ends, so a duel left half way never stands still.
    step.OnRelease(
        []
        {
            if (ChallengeForm* open = Duel())
            {
                open->ChangePinStatus(false);
            }
        });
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
    Duel()->ChangePinStatus(false);
    co_await step.WaitOnTarget([] { return Duel()->IsPinOnMiddle(); }, [] { return Duel() != nullptr; },
                               "the challenge form");
    Duel()->ChangePinStatus(true);
    MovePanel(step, GuideForm::GuidePosition::Top);
    co_await step.Tip("Guide47", true);
    duel = Duel();
    step.SpotlightElement(*RectOf(duel->BtnConfirm()), *duel->GetTransform(), duel->GetBtnConfirmPosition());
    co_await step.WaitOnTarget([] { return !Duel()->IsPinMove(); }, [] { return Duel() != nullptr; },
                               "the challenge form");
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
            return UIExtension::HasUIForm(*GameEntry::UI, UIFormId::ChallengeWinForm) ||
                   UIExtension::HasUIForm(*GameEntry::UI, UIFormId::ChallengeLoseForm) || Duel() == nullptr;
        });
    if (!UIExtension::HasUIForm(*GameEntry::UI, UIFormId::ChallengeWinForm))
    {
        if (GuideForm* overlay = step.Form())
        {
            overlay->ForcePassEvent();
        }
        co_await engine::WaitUntil(
            [] {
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
    if (win != nullptr && win->BtnAd() != nullptr)
    {
        step.SpotlightElement(*RectOf(win->BtnAd()), *win->GetTransform(), win->GetBtnAdPosition());
    }
    co_await step.WaitForFormClosed(UIFormId::ChallengeWinForm);
    step.End();
}

engine::Sequence StepCombineCor(GuideStep& step)
{
    if (!SettingExtension::IsBookUnlocked(s_CombinedBook))
    {
        SettingExtension::SetIsBookUnlocked(s_CombinedBook, true);
    }
    const int count = SettingExtension::GetBookCount(s_CombinedBook);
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
    step.SpotlightElement(*RectOf(main->BtnCombine()), *main->GetTransform(),
                          main->BtnCombine()->GetTransform()->position() +
                              engine::Vector3(50.0f, -50.0f, 0.0f));
    co_await step.WaitForFormOpen(
        UIFormId::CombineForm, [] { return Main() != nullptr; }, "the main screen");
    step.EnableMask(false);
    step.ReturnHand();
    MovePanel(step, GuideForm::GuidePosition::Bottom);
    co_await step.Tip("Guide56", true);
    CombineForm* form = OpenForm<CombineForm>(UIFormId::CombineForm);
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
            return SettingExtension::GetBookCount(s_CombinedBook) > count ||
                   OpenForm<CombineForm>(UIFormId::CombineForm) == nullptr;
        },
        {}, "the combine form");
    step.End();
}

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
    step.SpotlightObject(*ColliderOf(SceneConfigs()->ExclusiveArea));
    co_await step.WaitForFormOpen(
        UIFormId::LibraryForm, [] { return SceneConfigs() != nullptr; }, "the library corner");
    step.EnableGestures(true);
    step.EnableMask(false);
    StopPass(step);
    step.ReturnHand();
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    LibraryForm* form = OpenForm<LibraryForm>(UIFormId::LibraryForm);
    if (form != nullptr && club != nullptr && !club->Arenas.empty())
    {
        form->SelectItem(club->Arenas.front().Type);
    }
    co_await step.Tip("Guide19", true);
    co_await step.WaitForTap();
    step.End();
}

} // namespace Pavondel2
