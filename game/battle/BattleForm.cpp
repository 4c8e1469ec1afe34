/*
 * Shows one battle chapter at a time and lets the player start the next battle. OnInit wires the
 * buttons and reads the limits, OnOpen loads the saved battle and its chapter, and Refresh redraws
 * the screen from CurBattleChap, CurBattle and TutorNum. The arrows change only CurBattleChap,
 * through ShowChapter, so browsing leaves the next battle as it is. The visibility of
 * ReduceCdAdButton doubles as the state of the wait: OnOpen switches it on, OnUpdate counts down
 * while it is on, and EndWait, reached by the countdown or a watched ad, switches it off.
 */
#include "game/battle/BattleForm.h"

#include "engine/core/Clock.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/Log.h"
#include "framework/ui/UIComponent.h"
#include "game/battle/BattleContainerForm.h"
#include "game/battle/BattleMode.h"
#include "game/battle/BattleRules.h"
#include "game/battle/BattleTutors.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/club/business/BusinessMode.h"
#include "game/data/SettingExtension.h"
#include "game/data/rows/DRBattle.h"
#include "game/data/rows/DRBattleChap.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/MobileSDKComponent.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/UIFormId.h"
#include "game/frame/Utilities.h"
#include "game/frame/ui/UIExtension.h"

#include <cmath>

namespace Pavondel2
{

namespace
{

// Fills parameter "0" of a localized text. A null text is passed over, so callers need no check of
// their own.
void SetParam(engine::Text* text, const std::string& value)
{
    if (text != nullptr)
    {
        LocalizationExtension::SetParameterValue(*text, "0", value);
    }
}

// Rounds before the cast, which alone would cut the fraction off: 0.256 becomes 25.6, then 26, and
// reads "26%".
std::string Percent(float value)
{
    return std::to_string(static_cast<int>(std::nearbyint(value * 100.0f))) + "%";
}

} // namespace

void BattleForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "BackButton", BackButton);
    refs.Bind(fields, "StartButton", StartButton);
    refs.Bind(fields, "LeftButton", LeftButton);
    refs.Bind(fields, "RightButton", RightButton);
    refs.Bind(fields, "ArenaIcon", ArenaIcon);
    refs.Bind(fields, "LockObject", LockObject);
    refs.Bind(fields, "TitleText", TitleText);
    refs.Bind(fields, "PassIcon", PassIcon);
    refs.Bind(fields, "Slider", Slider);
    refs.Bind(fields, "ProgressText", ProgressText);
    refs.Bind(fields, "InfoButton", InfoButton);
    refs.Bind(fields, "TextLock", TextLock);
    refs.Bind(fields, "PassText", PassText);
    refs.Bind(fields, "NumLockText", NumLockText);
    refs.Bind(fields, "TitleIcon", TitleIcon);
    refs.Bind(fields, "EffectText", EffectText);
    refs.Bind(fields, "ReduceCdAdButton", ReduceCdAdButton);
    refs.Bind(fields, "CdText", CdText);
    refs.Bind(fields, "BattleTimesText", BattleTimesText);
    refs.Bind(fields, "StartText", StartText);
}

void BattleForm::OnInit(const std::any& userData)
{
    HasTaskForm::OnInit(userData);
    UIExtension::OnTap(BackButton, [this] { OnBack(); });
    // With chapter 1 on show this asks for chapter 0, which ShowChapter turns into the last one.
    UIExtension::OnTap(LeftButton,
                       [this] { ShowChapter(CurBattleChap != nullptr ? CurBattleChap->Id() - 1 : 1); });
    UIExtension::OnTap(RightButton,
                       [this] { ShowChapter(CurBattleChap != nullptr ? CurBattleChap->Id() + 1 : 1); });
    UIExtension::OnTap(StartButton, [this] { OnStart(); });
    UIExtension::OnTap(InfoButton,
                       [] { UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::GradeCollectForm); });
    UIExtension::OnTap(ReduceCdAdButton,
                       [this] { GameEntry::MobileSDK->ShowRewardVideo(*this, AdType::ReduceBattleCD); });
    FreeTimes = ArenaTables::ParamInt("Battle_Times", 3);
    // The parameter is in minutes, while the wait is reckoned in seconds: the default of 30 gives
    // 1800.
    CDTime = 60 * ArenaTables::ParamInt("Battle_Recover", 30);
}

void BattleForm::OnOpen(const std::any& userData)
{
    HasTaskForm::OnOpen(userData);
    const auto* battles = ArenaTables::Get<DRBattle>();
    const auto* chaps = ArenaTables::Get<DRBattleChap>();
    const int id = SettingExtension::GetCurBattle();
    // Without a saved id or a matching row CurBattle becomes null; the form then opens on chapter
    // 1, and Refresh shows each chapter as passed, with no start button.
    CurBattle = id > 0 && battles != nullptr ? battles->GetDataRow(id) : nullptr;
    if (id > 0 && CurBattle == nullptr)
    {
        framework::Log::Error("The saved next battle {0} has no row in the Battle table.", id);
    }
    const int chap = CurBattle != nullptr ? CurBattle->Chap() : 1;
    CurBattleChap = chaps != nullptr ? chaps->GetDataRow(chap) : nullptr;
    // Refresh compares this count with what the battle asks for, so it has to be read before that
    // call.
    TutorNum = BattleTutors::UnlockedCount();

    engine::SetActiveIfPresent(ReduceCdAdButton, false);
    engine::SetActiveIfPresent(StartButton, true);
    const engine::DateTime last = SettingExtension::GetLastBattleTime();
    // Blocked when the free battles are used up and the wait since the last one is still running.
    // The ad button must be switched before Refresh, which asks WaitShown whether the start button
    // may appear.
    if (BattleRules::IsStartBlocked(SettingExtension::GetTmpBattleTimes(), FreeTimes, last,
                                    engine::Clock::Now(), CDTime))
    {
        engine::SetActiveIfPresent(ReduceCdAdButton, true);
        GameEntry::MobileSDK->ReportRewardButtonShow(AdType::ReduceBattleCD);
        SetParam(CdText,
                 Utilities::FormatSeconds(BattleRules::RemainingWait(last, engine::Clock::Now(), CDTime)));
        engine::SetActiveIfPresent(StartButton, false);
    }
    SetParam(BattleTimesText, std::to_string(FreeTimes));
    UpdateStartText();
    Refresh();
    if (IsTaskValid() && StartButton != nullptr)
    {
        ShowGuideHand(*StartButton->GetTransform());
    }
}

// Reads the wait from the ad button itself, so there is no separate flag to keep in step. With no
// ad button bound the answer is false and OnUpdate runs no countdown.
bool BattleForm::WaitShown() const
{
    return ReduceCdAdButton != nullptr && ReduceCdAdButton->GetSceneObject()->ActiveSelf();
}

// Shows the battles left over the allowance: with 3 free and 1 used it reads "2/3".
void BattleForm::UpdateStartText()
{
    SetParam(StartText, std::to_string(FreeTimes - SettingExtension::GetTmpBattleTimes()) + "/" +
                            std::to_string(FreeTimes));
}

void BattleForm::ShowChapter(int id)
{
    const auto* chaps = ArenaTables::Get<DRBattleChap>();
    if (chaps == nullptr || chaps->Count() == 0)
    {
        return;
    }
    // An id without a row is how the ends of the ring are noticed: 0 leads to the highest id, and
    // with five chapters 6 leads back to 1. A gap in the ids would lead to 1 as well.
    const DRBattleChap* chap = chaps->GetDataRow(id);
    if (chap == nullptr)
    {
        // A ring: before the first comes the last, after the last the first.
        chap = id < 1 ? chaps->MaxIdDataRow() : chaps->GetDataRow(1);
    }
    if (chap != nullptr)
    {
        CurBattleChap = chap;
        Refresh();
    }
}

// Sorts the shown chapter into one of three cases against the chapter of the next battle: the same
// one can be played, a later one is locked, and anything else counts as passed. Each case sets the
// start button, both pass marks and both lock texts, since the state of the chapter shown before
// is still on the screen.
void BattleForm::Refresh()
{
    if (CurBattleChap == nullptr)
    {
        return;
    }
    const auto* battles = ArenaTables::Get<DRBattle>();
    const int chapId = CurBattleChap->Id();
    const std::vector<const DRBattle*> rows =
        battles != nullptr ? battles->GetDataRows([chapId](const DRBattle& b) { return b.Chap() == chapId; })
                           : std::vector<const DRBattle*>{};
    const int total = static_cast<int>(rows.size());
    // The passed case makes no count of its own, so the full number is the starting value.
    int done = total;
    bool locked = false;
    LocalizationExtension::SetTerm(TitleText, CurBattleChap->ChapText());
    if (CurBattle != nullptr && CurBattle->Chap() == chapId)
    {
        engine::SetActiveIfPresent(PassIcon, false);
        engine::SetActiveIfPresent(PassText, false);
        engine::SetActiveIfPresent(TextLock, false);
        // Too few tutors hide the start button even when no wait is running, and the text names
        // the number needed.
        if (TutorNum < CurBattle->AllTutorNumber())
        {
            engine::SetActiveIfPresent(StartButton, false);
            engine::SetActiveIfPresent(NumLockText, true);
            SetParam(NumLockText, std::to_string(CurBattle->AllTutorNumber()));
        }
        else
        {
            engine::SetActiveIfPresent(StartButton, !WaitShown());
            UpdateStartText();
            engine::SetActiveIfPresent(NumLockText, false);
        }
        // Counts the battles with a lower id than the next one: ids 4, 5 and 6 with 6 up next give
        // 2 of 3. This takes ids to rise in playing order.
        done = 0;
        for (const DRBattle* row : rows)
        {
            done += row->Id() < CurBattle->Id() ? 1 : 0;
        }
    }
    else if (CurBattle != nullptr && chapId > CurBattle->Chap())
    {
        engine::SetActiveIfPresent(StartButton, false);
        engine::SetActiveIfPresent(PassIcon, false);
        engine::SetActiveIfPresent(PassText, false);
        engine::SetActiveIfPresent(TextLock, true);
        LocalizationExtension::SetTerm(TextLock, CurBattleChap->UnlockText());
        engine::SetActiveIfPresent(NumLockText, false);
        locked = true;
        done = 0;
    }
    else
    {
        engine::SetActiveIfPresent(PassIcon, true);
        engine::SetActiveIfPresent(PassText, true);
        engine::SetActiveIfPresent(StartButton, false);
        engine::SetActiveIfPresent(TextLock, false);
        engine::SetActiveIfPresent(NumLockText, false);
    }
    engine::SetActiveIfPresent(LockObject, locked);
    if (ArenaIcon != nullptr)
    {
        ArenaIcon->SetColor(locked ? Utilities::ParseColor("#6A6A6AC8") : engine::Color::White());
        ArenaIcon->SetSprite("Battle", CurBattleChap->FieldIcon());
    }
    if (Slider != nullptr)
    {
        // A chapter without battles would otherwise divide by zero; its bar stays empty.
        Slider->SetFillAmount(total > 0 ? static_cast<float>(done) / static_cast<float>(total) : 0.0f);
    }
    LocalizationExtension::SetPlainText(ProgressText, std::to_string(done) + "/" + std::to_string(total));
    if (EffectText != nullptr)
    {
        LocalizationExtension::SetTerm(*EffectText, CurBattleChap->TitleType() == TitleType::RecruitSpeed
                                                        ? "Battle_Effect1"
                                                        : "Battle_Effect2");
        SetParam(EffectText, Percent(CurBattleChap->RewardValue()));
    }
    if (TitleIcon != nullptr)
    {
        TitleIcon->SetSprite("UI", CurBattleChap->GradeIcon());
    }
}

void BattleForm::OnUpdate(float elapseSeconds, float realElapseSeconds)
{
    HasTaskForm::OnUpdate(elapseSeconds, realElapseSeconds);
    if (!WaitShown())
    {
        return;
    }
    // Works from the saved time and the clock on each call instead of adding up elapsed seconds,
    // so the countdown agrees with the check made in OnOpen.
    const engine::DateTime last = SettingExtension::GetLastBattleTime();
    const int left = BattleRules::RemainingWait(last, engine::Clock::Now(), CDTime);
    SetParam(CdText, Utilities::FormatSeconds(left));
    if (left <= 0)
    {
        EndWait();
    }
}

// The ad button goes off first, because Refresh reads WaitShown and would otherwise keep the start
// button hidden. The used battles go back to zero before UpdateStartText, so that the text shows
// the full allowance.
void BattleForm::EndWait()
{
    engine::SetActiveIfPresent(ReduceCdAdButton, false);
    SettingExtension::ResetLastBattleTime();
    SettingExtension::SetTmpBattleTimes(0, FreeTimes);
    UpdateStartText();
    Refresh();
}

// Only a video reported as played ends the wait; one that was not, or an ad of another type,
// leaves it running.
void BattleForm::AdEvent(bool played, AdType adType)
{
    if (played && adType == AdType::ReduceBattleCD)
    {
        EndWait();
    }
}

void BattleForm::OnStart()
{
    if (CurBattle == nullptr || CurBattleChap == nullptr)
    {
        return;
    }
    const BattleModeData data{CurBattle, CurBattleChap};
    GameController& controller = GameController::Instance();
    // With the battle mode already running, the form just opens a new battle screen, which
    // BattleMode::OnOpenUIFormSuccess adopts. The mode is not entered again, so the field it has
    // asked for stays in use.
    if (dynamic_cast<BattleMode*>(controller.GameMode()) != nullptr)
    {
        UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::BattleContainerForm, data);
    }
    else
    {
        controller.StartBattleMode(data);
    }
    Close();
}

engine::Vector3 BattleForm::GetBtnStartPosition() const
{
    if (StartButton == nullptr)
    {
        return {};
    }
    const engine::Transform* t = StartButton->GetTransform();
    // A transform that is not a RectTransform counts as zero wide, which drops the sideways shift
    // of the hand.
    const auto* rect = dynamic_cast<const engine::RectTransform*>(t);
    return BattleRules::LargeButtonHand(t->position(), rect != nullptr ? rect->sizeDelta().x : 0.0f,
                                        t->localScale().x);
}

void BattleForm::OnBack()
{
    Close();
    GameController& controller = GameController::Instance();
    // Closing is enough when the business mode is already running; from another mode it has to be
    // loaded.
    if (dynamic_cast<BusinessMode*>(controller.GameMode()) == nullptr)
    {
        controller.LoadingBusinessMode(false);
    }
}

} // namespace Pavondel2
