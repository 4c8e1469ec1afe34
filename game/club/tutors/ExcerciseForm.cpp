/*
 * Drives the exercise places from saved settings: a start time per place, and the tutor whose
 * saved position matches it. OnShow rebuilds a place from these, and AssignTutor fills it again
 * when a RoleExerciseArgs event arrives. Tick then compares the elapsed time with the full length
 * and swaps the countdown for the claim panel. OnClaimClicked settles the claim at once, and
 * ClaimCo only animates the result. The form passes open, update and close on to its places and
 * applies a video cut by moving their start times back.
 */
#include "game/club/tutors/ExcerciseForm.h"

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/Format.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/Log.h"
#include "framework/event/EventComponent.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/club/tutors/TemplatePathList.h"
#include "game/club/tutors/TutorEvents.h"
#include "game/club/tutors/TutorPickers.h"
#include "game/club/tutors/TutorRules.h"
#include "game/data/SettingExtension.h"
#include "game/data/rows/DRRole.h"
#include "game/data/rows/DRTask.h"
#include "game/data/rows/DRTutor.h"
#include "game/frame/Constant.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/MobileSDKComponent.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/Utilities.h"
#include "game/frame/ui/UIExtension.h"

#include <array>
#include <cmath>

namespace Pavondel2
{

// Positions count from zero, so 4 gives "五". Position 5 is past the table and falls back to the
// digits "6".
std::string PlaceNumeral(int position)
{
    static const std::array<const char*, 5> numerals = {"一", "二", "三", "四", "五"};
    return position >= 0 && position < static_cast<int>(numerals.size())
               ? numerals[static_cast<std::size_t>(position)]
               : std::to_string(position + 1);
}

namespace
{
// The tutor whose saved place this is: the first Lv 0 row, in table order.
const DRTutor* TutorAtPlace(int position)
{
    // The listed row only serves to find the id. The row returned is the one from
    // GetCurrentTutorRow, and its Exp becomes the target of the claim's bar.
    for (const DRTutor* tutor : TutorRules::GetTutors())
    {
        if (SettingExtension::GetTutorExcercisePosition(tutor->TutorID()) == position)
        {
            return TutorRules::GetCurrentTutorRow(tutor->TutorID());
        }
    }
    return nullptr;
}

// The countdown and the claim's bar have no fields of their own; they are reached as the parents
// of their slider images. A missing slider gives null.
engine::Transform* ParentOf(engine::Component* component)
{
    return component != nullptr ? component->GetTransform()->Parent() : nullptr;
}
} // namespace

// ---- ExcerciseRoleItem ----

void ExcerciseRoleItem::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    engine::ReadMember(fields, "ItemIndex", ItemIndex);
    refs.Bind(fields, "TitleText", TitleText);
    refs.Bind(fields, "LockPanel", LockPanel);
    refs.Bind(fields, "LockText", LockText);
    refs.Bind(fields, "Slider", Slider);
    refs.Bind(fields, "CdText", CdText);
    refs.Bind(fields, "Icon", Icon);
    refs.Bind(fields, "RolePanel", RolePanel);
    refs.Bind(fields, "AddButton", AddButton);
    refs.Bind(fields, "AddPanel", AddPanel);
    refs.Bind(fields, "ClaimPanel", ClaimPanel);
    refs.Bind(fields, "ClaimButton", ClaimButton);
    refs.Bind(fields, "ExpSlider", ExpSlider);
    refs.Bind(fields, "ExpText", ExpText);
    refs.Bind(fields, "Exp1", Exp1);
    refs.Bind(fields, "Exp2", Exp2);
    refs.Bind(fields, "ClaimSparks", ClaimSparks);
}

// The listeners are added here and not in OnShow, which runs on each open and would add another
// copy every time.
void ExcerciseRoleItem::OnInit()
{
    if (AddButton != nullptr)
    {
        AddButton->onClick().AddListener([this] { OnAddClicked(); });
    }
    if (ClaimButton != nullptr)
    {
        ClaimButton->onClick().AddListener([this] { OnClaimClicked(); });
    }
}

// The length in seconds. Both parts are read in OnShow, so it is 0 before the first one, and a
// changed addition counts from the next.
int ExcerciseRoleItem::GetRealExerciseTime() const
{
    return m_CdTime + m_ExerciseTimeAddition;
}

// Clears the place, then shows it as locked, free (no saved start) or assigned. A finished
// exercise needs no branch here: AssignTutor ends with a Tick, which opens the claim panel if the
// time is over.
void ExcerciseRoleItem::OnShow()
{
    // A claim still animating would go on to switch the panels that are set below.
    m_Claim.Stop();
    m_CdTime = TutorRules::GetExerciseCdTime();
    m_ExerciseTimeAddition = TutorRules::GetExerciseTimeAddition();
    const int needed = TutorRules::GetPlaceUnlockCount(ItemIndex);
    engine::SetActiveIfPresent(ClaimPanel, false);
    m_TutorData = nullptr;
    m_RoleData = nullptr;
    // A locked place keeps this value, as the saved start is read only in the unlocked branch.
    m_StartTime = engine::DateTime::MinValue();
    if (!TutorRules::IsExercisePlaceUnlocked(ItemIndex))
    {
        engine::SetActiveIfPresent(LockPanel, true);
        if (LockText != nullptr)
        {
            LocalizationExtension::SetTerm(*LockText, "Exercise_Lock");
            LocalizationExtension::SetParameterValueInt(*LockText, needed);
        }
        engine::SetActiveIfPresent(AddPanel, false);
        engine::SetActiveIfPresent(RolePanel, false);
    }
    else
    {
        engine::SetActiveIfPresent(LockPanel, false);
        m_StartTime = SettingExtension::GetExcerciseStartTime(ItemIndex);
        if (!TutorRules::IsSet(m_StartTime))
        {
            engine::SetActiveIfPresent(RolePanel, false);
            engine::SetActiveIfPresent(AddPanel, true);
        }
        else
        {
            AssignTutor(TutorAtPlace(ItemIndex));
        }
    }
    if (TitleText != nullptr)
    {
        LocalizationExtension::SetTerm(*TitleText, "Exercise_Place");
        LocalizationExtension::SetParameterValueString(*TitleText, PlaceNumeral(ItemIndex));
    }
    // ClaimCo puts these back when it runs to its end. If it was stopped early, the bar is still
    // showing and the claim button still hidden, so they are restored here.
    engine::SetActiveIfPresent(ParentOf(ExpSlider), false);
    engine::SetActiveIfPresent(ClaimButton, true);
    engine::SetActiveIfPresent(Exp1, true);
    engine::SetActiveIfPresent(Exp2, true);
}

void ExcerciseRoleItem::OnHide()
{
    // The claim was settled before the sequence started, so stopping it loses only the rest of the
    // animation and, if not yet shown, the gain message.
    m_Claim.Stop();
    engine::SetActiveIfPresent(ClaimSparks, false);
    m_TutorData = nullptr;
    m_RoleData = nullptr;
}

// Used by OnShow and by the form's event handler. The start time is read back from the settings,
// so it has to be saved before this call. A null tutor is accepted.
void ExcerciseRoleItem::AssignTutor(const DRTutor* tutor)
{
    engine::SetActiveIfPresent(RolePanel, true);
    // Tick hides the countdown when an exercise ends, so it must be switched on again for the next
    // tutor in this place.
    engine::SetActiveIfPresent(ParentOf(Slider), true);
    engine::SetActiveIfPresent(AddPanel, false);
    engine::SetActiveIfPresent(ClaimPanel, false);
    m_TutorData = tutor;
    m_StartTime = SettingExtension::GetExcerciseStartTime(ItemIndex);
    m_RoleData = tutor != nullptr ? TutorRules::GetTutorRole(tutor->TutorID()) : nullptr;
    if (Icon != nullptr)
    {
        // A place whose tutor is lost still shows its time, without a picture.
        Icon->GetSceneObject()->SetActive(m_RoleData != nullptr);
        if (m_RoleData != nullptr)
        {
            Icon->SetSprite("Role", m_RoleData->ExcerciseIcon());
        }
    }
    // Fills in the countdown at once instead of a frame later, and moves a place that is already
    // over straight to its claim.
    Tick();
}

void ExcerciseRoleItem::Tick()
{
    // The role panel stays visible while ClaimCo fills the bar, so the claim has to be excluded
    // separately.
    if (RolePanel == nullptr || !RolePanel->ActiveSelf() || !TutorRules::IsSet(m_StartTime) || IsClaiming())
    {
        return;
    }
    const double total = GetRealExerciseTime();
    const double elapsed = TutorRules::ClampedElapsed(m_StartTime, total);
    if (elapsed < total)
    {
        // With a total of 3600 and 900.5 seconds elapsed, 2699.5 remain: the text gets 2699 and
        // the bar fills to about 0.25. Rounding down means the text stands at zero during the last
        // second.
        LocalizationExtension::SetPlainText(
            CdText, Utilities::FormatSeconds(static_cast<int>(std::floor(total - elapsed))));
        if (Slider != nullptr)
        {
            Slider->SetFillAmount(total > 0.0 ? static_cast<float>(elapsed / total) : 1.0f);
        }
        return;
    }
    // The switch happens once, as later ticks find the claim panel active. Without a claim panel
    // the countdown stays on view.
    if (ClaimPanel != nullptr && !ClaimPanel->ActiveSelf())
    {
        engine::SetActiveIfPresent(ParentOf(Slider), false);
        ClaimPanel->SetActive(true);
    }
}

// Judges by what is on view, not by the clock. ActiveInHierarchy is also false when an object
// above the countdown is switched off, even if the countdown's own flag is still on.
bool ExcerciseRoleItem::NeedAdReduceCD() const
{
    engine::Transform* countdown = ParentOf(Slider);
    return countdown != nullptr && countdown->GetSceneObject()->ActiveInHierarchy() &&
           (ClaimPanel == nullptr || !ClaimPanel->ActiveSelf());
}

void ExcerciseRoleItem::ReduceCd(int seconds)
{
    if (RolePanel == nullptr || !RolePanel->ActiveSelf() || !TutorRules::IsSet(m_StartTime))
    {
        return;
    }
    // An earlier start means more time elapsed: a cut of 600 on a 3600 second exercise with 900
    // elapsed leaves 2100 instead of 2700. It is saved as well because OnClaimClicked checks the
    // saved start, not the member.
    m_StartTime = m_StartTime.AddSeconds(-static_cast<double>(seconds));
    SettingExtension::SetExcerciseStartTime(ItemIndex, m_StartTime);
}

void ExcerciseRoleItem::OnAddClicked()
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    if (!TutorRules::HasFreeTutor())
    {
        UIExtension::ShowMessageForm(*GameEntry::UI, "Tips_NoExcercise");
        return;
    }
    // The length is passed in whole minutes: 5430 seconds become 90.
    UIExtension::OpenUIForm(
        *GameEntry::UI, UIFormId::RoleChooseForm,
        RoleChooseFormData{PlaceNumeral(ItemIndex), GetRealExerciseTime() / 60, ItemIndex});
}

// Claims count only while the current task is an exercise task that is not yet reached. With a
// target of 3 and 2 saved, this claim stores 3, marks the task reached and opens the tip.
void ExcerciseRoleItem::CheckTaskExerciseTimes()
{
    const int taskId = SettingExtension::GetCurrentTaskId(SettingExtension::GetCurrentClubId());
    if (taskId <= 0 || SettingExtension::IsTaskTargetReached(taskId))
    {
        return;
    }
    const auto* tasks = ArenaTables::Get<DRTask>();
    const DRTask* task = tasks != nullptr ? tasks->GetDataRow(taskId) : nullptr;
    if (task == nullptr || task->Type() != DRTask::TaskType::TutorExercise)
    {
        return;
    }
    const int times = SettingExtension::GetExcerciseTimes() + 1;
    SettingExtension::SetExcerciseTimes(times);
    if (times >= task->Target())
    {
        SettingExtension::SetIsTaskTargetReached(taskId, true);
        UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::TargetTipForm, std::string("Target_Complete"));
    }
}

void ExcerciseRoleItem::OnClaimClicked()
{
    // The claim is paid once: a second tap while the bar fills finds the place already free.
    if (IsClaiming() || !TutorRules::IsSet(SettingExtension::GetExcerciseStartTime(ItemIndex)))
    {
        return;
    }
    // Checks the time itself instead of relying on the claim panel being hidden, so a call that
    // comes too early pays nothing.
    const double total = GetRealExerciseTime();
    if (TutorRules::ClampedElapsed(SettingExtension::GetExcerciseStartTime(ItemIndex), total) < total)
    {
        return;
    }
    SoundExtension::PlaySound(Constant::Sound::ExpCollect);
    engine::SetActiveIfPresent(ClaimButton, false);
    engine::SetActiveIfPresent(Exp1, false);
    engine::SetActiveIfPresent(Exp2, false);
    engine::SetActiveIfPresent(ParentOf(ExpSlider), true);
    if (ClaimSparks != nullptr)
    {
        ClaimSparks->SetActive(true);
        for (engine::TweenAnimation* fly : engine::TweenAnimation::FindAll(*ClaimSparks, "Fly"))
        {
            fly->DORestart();
        }
    }

    // These are read before ClaimExercise pays and frees the place. ClaimCo adds the gain to
    // oldExp, so a value read after the payment would count the gain twice.
    const int tutorId = m_TutorData != nullptr ? m_TutorData->TutorID() : 0;
    const int target = m_TutorData != nullptr ? m_TutorData->Exp() : 0;
    const int oldExp = tutorId > 0 ? SettingExtension::GetTutorExp(tutorId) : 0;
    const int bookId = SettingExtension::GetExpBookIdByPosition(ItemIndex);
    if (bookId > 0 && SettingExtension::GetCurrentClubId() == 2)
    {
        SettingExtension::SetWithBookExcerciseTimes(SettingExtension::GetWithBookExcerciseTimes() + 1);
    }
    // A place whose tutor is lost frees the place and pays no one.
    const int gain = TutorRules::ClaimExercise(ItemIndex, tutorId);
    if (ExpSlider != nullptr)
    {
        ExpSlider->SetFillAmount(TutorRules::ExpFill(oldExp, target));
    }
    LocalizationExtension::SetPlainText(ExpText, engine::Format("{0}/{1}", oldExp, target));
    // While this sequence runs IsClaiming is true, which blocks another claim and keeps Tick from
    // touching the panels. A gain of 0 for a lost tutor also suppresses the gain message.
    m_Claim = StartSequence(ClaimCo(oldExp, tutorId > 0 ? gain : 0, target));
    CheckTaskExerciseTimes();
    if (tutorId > 0)
    {
        GameEntry::Event->Fire(this, TutorEndExerciseArgs::Fill(tutorId, ItemIndex));
        GameEntry::MobileSDK->SendEvent_HeroPractice(SettingExtension::GetTutorLevel(tutorId), tutorId,
                                                     bookId);
    }
    // ClaimCo works on the numbers passed to it, so the members can be cleared while it is still
    // running. With the start reset, the settled exercise is not taken for a running one.
    m_TutorData = nullptr;
    m_RoleData = nullptr;
    m_StartTime = engine::DateTime::MinValue();
}

engine::Sequence ExcerciseRoleItem::ClaimCo(int oldExp, int gain, int target)
{
    co_await engine::WaitForSeconds(0.4f);
    float t = 0.0f;
    const int newExp = oldExp + gain;
    while (t < 0.4f)
    {
        // Counts up from the old value: with 100 old and a gain of 50, t = 0.2 gives 100 + 50 *
        // 0.4 = 120.
        const float v = static_cast<float>(oldExp) + static_cast<float>(gain) * std::min(1.0f, 2.0f * t);
        LocalizationExtension::SetPlainText(
            ExpText, engine::Format("{0}/{1}", static_cast<int>(std::lround(v)), target));
        if (ExpSlider != nullptr)
        {
            ExpSlider->SetFillAmount(TutorRules::ExpFill(static_cast<int>(v), target));
        }
        co_await engine::NextFrame();
        t += engine::Time::deltaTime();
    }
    // The loop leaves off before the full gain, since t stays under 0.4 and the factor under 0.8.
    // The exact total is set here.
    LocalizationExtension::SetPlainText(ExpText, engine::Format("{0}/{1}", newExp, target));
    if (ExpSlider != nullptr)
    {
        ExpSlider->SetFillAmount(TutorRules::ExpFill(newExp, target));
    }
    if (gain > 0)
    {
        UIExtension::ShowMessageForm(*GameEntry::UI, gain);
    }
    // Leaves the filled bar on view before the place turns into a free one. The lines after it
    // undo what OnClaimClicked changed and bring up the add panel.
    co_await engine::WaitForSeconds(2.0f);
    engine::SetActiveIfPresent(ClaimSparks, false);
    engine::SetActiveIfPresent(ClaimButton, true);
    engine::SetActiveIfPresent(Exp1, true);
    engine::SetActiveIfPresent(Exp2, true);
    engine::SetActiveIfPresent(ParentOf(ExpSlider), false);
    engine::SetActiveIfPresent(RolePanel, false);
    engine::SetActiveIfPresent(AddPanel, true);
    engine::SetActiveIfPresent(ClaimPanel, false);
}

// ---- ExcerciseForm ----

void ExcerciseForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    ReadFields(fields, refs);
    BindPathList(fields, "Items", Items, refs);
    refs.Bind(fields, "ReduceText", ReduceText);
    refs.Bind(fields, "ReduceButton", ReduceButton);
}

void ExcerciseForm::OnInit(const std::any& userData)
{
    BaseAnimateForm::OnInit(userData);
    // The other methods call through each item without a null check, so empty entries have to go
    // first.
    std::erase(Items, nullptr);
    for (ExcerciseRoleItem* item : Items)
    {
        item->OnInit();
    }
    if (ReduceButton != nullptr)
    {
        ReduceButton->onClick().AddListener([this] { OnReduceClicked(); });
    }
}

void ExcerciseForm::OnOpen(const std::any& userData)
{
    BaseAnimateForm::OnOpen(userData);
    m_CheckInterval = 0.0f;
    // The flag keeps the handler from being registered twice if the form is opened again without a
    // close in between.
    if (!m_Subscribed)
    {
        m_Subscribed = true;
        GameEntry::Event->Subscribe(
            RoleExerciseArgs::EventId(), this,
            [this](const void*, const framework::GameEventArgs& e)
            {
                const auto& args = static_cast<const RoleExerciseArgs&>(e);
                // A position outside the list is ignored.
                if (args.Position >= 0 && args.Position < static_cast<int>(Items.size()))
                {
                    Items[static_cast<std::size_t>(args.Position)]->AssignTutor(args.TutorData);
                }
            });
    }
    for (ExcerciseRoleItem* item : Items)
    {
        item->OnShow();
    }
    if (ReduceText != nullptr)
    {
        // OnReduceClicked tests the same step and then finishes the exercises without a video, so
        // the label and the click must change together.
        if (SettingExtension::GetStepId() == 14)
        {
            LocalizationExtension::SetTerm(*ReduceText, "Exercise_Finish");
        }
        else
        {
            LocalizationExtension::SetTerm(*ReduceText, "Exp_Reduce");
            LocalizationExtension::SetParameterValueInt(*ReduceText, ArenaTables::ParamInt("Exp_AD", 0));
        }
    }
    // Has to follow the OnShow calls, because it reads the panels they have just set.
    UpdateReduceButton();
    AnimateOpen();
}

void ExcerciseForm::OnClose(bool isShutdown, const std::any& userData)
{
    // The handler captures this form and reaches into Items. It is removed before the places are
    // hidden, so a later event cannot fill a closed form.
    if (m_Subscribed)
    {
        m_Subscribed = false;
        GameEntry::Event->Unsubscribe(RoleExerciseArgs::EventId(), this);
    }
    for (ExcerciseRoleItem* item : Items)
    {
        item->OnHide();
    }
    BaseAnimateForm::OnClose(isShutdown, userData);
}

void ExcerciseForm::OnUpdate(float elapseSeconds, float realElapseSeconds)
{
    BaseAnimateForm::OnUpdate(elapseSeconds, realElapseSeconds);
    for (ExcerciseRoleItem* item : Items)
    {
        item->Tick();
    }
    m_CheckInterval += elapseSeconds;
    // The countdowns move every frame, but the button is refreshed only about once a second. It
    // can therefore outlast the last running exercise briefly, which the AnyRunning test in
    // OnReduceClicked covers.
    if (m_CheckInterval > 1.0f)
    {
        m_CheckInterval = 0.0f;
        UpdateReduceButton();
    }
}

bool ExcerciseForm::AnyRunning() const
{
    // An empty list gives false, which hides the button.
    return std::any_of(Items.begin(), Items.end(),
                       [](const ExcerciseRoleItem* item) { return item->NeedAdReduceCD(); });
}

void ExcerciseForm::UpdateReduceButton()
{
    engine::SetActiveIfPresent(ReduceButton, AnyRunning());
}

void ExcerciseForm::OnReduceClicked()
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    if (SettingExtension::GetStepId() == 14)
    {
        // Each start moves back by the full exercise length, so a running place is over however
        // little time had passed. Free and locked places ignore the call.
        for (ExcerciseRoleItem* item : Items)
        {
            item->ResetCd();
        }
        return;
    }
    // Nothing is cut yet; that waits until AdEvent reports the video as played.
    if (AnyRunning())
    {
        GameEntry::MobileSDK->ShowRewardVideo(*this, AdType::ReduceExerciseCd);
    }
}

void ExcerciseForm::AdEvent(bool played, AdType type)
{
    if (!played || type != AdType::ReduceExerciseCd)
    {
        return;
    }
    // The parameter is in minutes and ReduceCd takes seconds: 30 would become 1800. The whole cut
    // goes to every running place and is not shared out between them. A finished place only gets
    // an even earlier start and stays claimable.
    const int seconds = ArenaTables::ParamInt("Exp_AD", 0) * 60;
    for (ExcerciseRoleItem* item : Items)
    {
        item->ReduceCd(seconds);
    }
}

engine::Vector3 ExcerciseRoleItem::GetBtnClaimPosition() const
{
    return UIExtension::GuideHandPosition(ClaimButton, {0.25f, 0.0f}, {0.0f, -50.0f});
}

engine::Vector3 ExcerciseRoleItem::GetBtnAddPosition() const
{
    return UIExtension::GuideHandPosition(this, {0.0f, 0.0f}, {50.0f, -50.0f});
}

engine::Vector3 ExcerciseForm::GetBtnReducePosition() const
{
    return UIExtension::GuideHandPosition(ReduceButton, {0.4f, 0.0f}, {50.0f, -50.0f});
}

} // namespace Pavondel2
