/*
 * Runs the countdown of a timed boost on a button and keeps the remaining seconds in the settings.
 * OnShow resumes from the saved value through StartCountDown, Update takes off the frame time, and
 * StopCountDown ends the boost at zero. The base class does the timing and the display, while the
 * derived items supply the setting, the controller flag and the event that belong to their boost.
 * A tap only opens the offer form; it doesn't start the countdown itself.
 */
#include "game/club/business/CountDownItem.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/Log.h"
#include "framework/event/EventComponent.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/data/SettingExtension.h"
#include "game/frame/BoostEventArgs.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/Utilities.h"
#include "game/frame/ui/UIExtension.h"

namespace Pavondel2
{

void CountDownItem::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "ImgLight", ImgLight);
    refs.Bind(fields, "ImgIcon", ImgIcon);
    refs.Bind(fields, "TxtName", TxtName);
    refs.Bind(fields, "TxtCountDown", TxtCountDown);
}

bool CountDownItem::Interactable() const
{
    return m_MainButton != nullptr && m_MainButton->interactable();
}

void CountDownItem::SetInteractable(bool value)
{
    if (m_MainButton != nullptr)
    {
        m_MainButton->SetInteractable(value);
    }
}

void CountDownItem::OnInit()
{
    // The null check also keeps a repeated OnInit from adding a second click listener once the
    // button is found.
    if (m_MainButton == nullptr)
    {
        m_MainButton = GetSceneObject()->GetComponent<engine::Button>();
        if (m_MainButton != nullptr)
        {
            m_MainButton->onClick().AddListener([this] { OnClicked(); });
        }
    }
    if (ImgIcon != nullptr)
    {
        m_AnimationIconScale = engine::TweenAnimation::Find(*ImgIcon->GetSceneObject(), "Pulse");
    }
    // The parameter is in minutes: a value of 10 gives 600 seconds.
    m_TotalSeconds = static_cast<float>(ArenaTables::ParamInt(DurationParam(), 10) * 60);
}

// Sets the idle look first; StartCountDown then turns it round if saved time is left. With 90
// seconds saved, the item goes straight on counting from 90.
void CountDownItem::OnShow()
{
    engine::SetActiveIfPresent(TxtName, true);
    engine::SetActiveIfPresent(TxtCountDown, false);
    engine::SetActiveIfPresent(ImgLight, false);
    if (m_AnimationIconScale != nullptr)
    {
        m_AnimationIconScale->DORestart();
    }
    const float remaining = SavedSeconds();
    if (remaining > 0.0f)
    {
        StartCountDown(remaining);
    }
}

void CountDownItem::OnHide()
{
    // Only the ticking stops. The saved seconds stay as the last UpdateCountDown left them, so
    // OnShow can pick them up, and no end event is fired.
    m_Counting = false;
}

// The given seconds replace what is left rather than adding to it. Since OnShow also comes through
// here, a resumed boost fires its active event again, and handlers must cope with hearing it more
// than once.
void CountDownItem::StartCountDown(float current)
{
    m_Current = current;
    m_Counting = true;
    engine::SetActiveIfPresent(TxtCountDown, true);
    engine::SetActiveIfPresent(ImgLight, true);
    engine::SetActiveIfPresent(TxtName, false);
    if (m_AnimationIconScale != nullptr)
    {
        m_AnimationIconScale->DORewind();
    }
    UpdateCountDown();
    // The flag is set before the event goes out, so a handler that reads it sees the new state.
    SetFlag(true);
    FireEvent(true);
    framework::Log::Info("The boost '{0}' counts down from {1:0.##} s.", GetSceneObject()->name(), current);
}

void CountDownItem::Update()
{
    if (!m_Counting)
    {
        return;
    }
    m_Current -= engine::Time::deltaTime();
    // With 0.01 s left and a frame of 0.02 s the rest falls to -0.01, which ends the boost;
    // StopCountDown then resets it to zero.
    if (m_Current > 0.0f)
    {
        UpdateCountDown();
    }
    else
    {
        StopCountDown();
    }
}

void CountDownItem::UpdateCountDown()
{
    if (TxtCountDown != nullptr)
    {
        // Rounded down, so 59.9 s shows as 59 and the last second shows as 0 while the boost still
        // runs.
        TxtCountDown->SetText(Utilities::FormatSeconds(engine::Mathf::FloorToInt(m_Current)));
    }
    // Saving on each counting frame means that little time is lost or regained when the item is
    // hidden.
    SaveSeconds(m_Current);
}

void CountDownItem::StopCountDown()
{
    m_Counting = false;
    m_Current = 0.0f;
    engine::SetActiveIfPresent(TxtCountDown, false);
    engine::SetActiveIfPresent(ImgLight, false);
    engine::SetActiveIfPresent(TxtName, true);
    if (m_AnimationIconScale != nullptr)
    {
        m_AnimationIconScale->DORestart();
    }
    GameController::Instance().StopCountDownItem(this);
    SetFlag(false);
    // The last tick left a small positive value in the settings; without this zero the next OnShow
    // would start the ended boost again.
    SaveSeconds(0.0f);
    FireEvent(false);
    framework::Log::Info("The boost '{0}' has ended.", GetSceneObject()->name());
}

void CountDownItem::OnClicked()
{
    // A running boost ignores taps, so no offer opens on top of it.
    if (m_Counting)
    {
        return;
    }
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    UIExtension::OpenUIForm(*GameEntry::UI, OfferForm());
}

// ---- The three boosts ----

float DoubleIncomeItem::SavedSeconds() const
{
    return SettingExtension::GetDoubleIncomeDuration();
}

// Reached on every counting frame through UpdateCountDown, so the setter has to stay cheap.
void DoubleIncomeItem::SaveSeconds(float seconds) const
{
    SettingExtension::SetDoubleIncomeDuration(seconds);
}

void DoubleIncomeItem::SetFlag(bool active) const
{
    GameController::Instance().InDoubleIncome = active;
}

void DoubleIncomeItem::FireEvent(bool active)
{
    GameEntry::Event->Fire(this, DoubleIncomeEventArgs::Fill(active));
}

float DoubleStudyItem::SavedSeconds() const
{
    // Each boost has its own setting, so their countdowns don't disturb one another.
    return SettingExtension::GetDoubleStudyDuration();
}

void DoubleStudyItem::SaveSeconds(float seconds) const
{
    SettingExtension::SetDoubleStudyDuration(seconds);
}

void DoubleStudyItem::SetFlag(bool active) const
{
    GameController::Instance().InDoubleStudy = active;
}

void DoubleStudyItem::FireEvent(bool active)
{
    GameEntry::Event->Fire(this, DoubleStudyEventArgs::Fill(active));
}

float FastRegisterItem::SavedSeconds() const
{
    return SettingExtension::GetFastRegisterDuration();
}

void FastRegisterItem::SaveSeconds(float seconds) const
{
    SettingExtension::SetFastRegisterDuration(seconds);
}

void FastRegisterItem::SetFlag(bool active) const
{
    GameController::Instance().InFastRegister = active;
}

void FastRegisterItem::FireEvent(bool active)
{
    // The event type says reception where the flag and the setting say register; all of them
    // belong to this one boost.
    GameEntry::Event->Fire(this, FastReceptionEventArgs::Fill(active));
}

// The strings are separate from the class names, so renaming a class leaves its registered key
// unchanged.
void RegisterCountDownItems()
{
    engine::ComponentRegistry::Register<DoubleIncomeItem>("DoubleIncomeItem");
    engine::ComponentRegistry::Register<DoubleStudyItem>("DoubleStudyItem");
    engine::ComponentRegistry::Register<FastRegisterItem>("FastRegisterItem");
    engine::ComponentRegistry::Register<MoreRecruitItem>("MoreRecruitItem");
}

} // namespace Pavondel2
