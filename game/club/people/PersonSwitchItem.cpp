/*
 * Runs one row of the conversion form: a pool's head count, its capacity purchase and the orders
 * waiting to be converted. OnInit must run first, since it records the original sprite and text
 * term that later calls put back. OnShow subscribes and fills the row or shows it as locked,
 * OnUpdate draws the countdown from the saved start time, and OnHide unsubscribes and stops the
 * sequences. Orders and purchases go through InnerPool, after which the row reads the saved values
 * again.
 */
#include "game/club/people/PersonSwitchItem.h"

#include "engine/core/Clock.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/event/EventComponent.h"
#include "game/club/people/InnerPool.h"
#include "game/club/people/InnerPoolEvents.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRAttribute.h"
#include "game/frame/Constant.h"
#include "game/frame/CurrencyEventArgs.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/Utilities.h"
#include "game/frame/effects/ParticlesMove.h"
#include "game/frame/ui/LongPressButton.h"
#include "game/frame/ui/UIExtension.h"

#include <algorithm>
#include <cmath>

namespace Pavondel2
{

namespace
{

// Has to equal the form's constant of the same name; otherwise rows and form would start following
// coin changes at different guide steps.
constexpr int GuideStepOfConversion = 6;

// Accepts a null part and then gives null, so a template without the part just goes without the
// animation.
engine::TweenAnimation* FindTween(engine::Component* part, const char* id)
{
    return part != nullptr ? engine::TweenAnimation::Find(*part->GetSceneObject(), id) : nullptr;
}

void SetActive(engine::SceneObject* object, bool active)
{
    if (object != nullptr)
    {
        object->SetActive(active);
    }
}

// Same null tolerance as the overload above, but for a component, whose whole scene object is
// switched.
void SetActive(engine::Component* part, bool active)
{
    if (part != nullptr)
    {
        part->GetSceneObject()->SetActive(active);
    }
}

} // namespace

// Shared by the form's plain pool and the rows. The tap sound plays whatever the outcome. Too few
// coins opens a message, while a pool at its limit or without a price is refused silently. Only a
// completed purchase returns true, and the caller then reads the new capacity.
bool TapBuyInnerCapacity(AdventureType type, const void* sender)
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    switch (InnerPool::BuyCapacity(GameController::Instance().CurrentClubId(), type,
                                   GameController::Instance().Map(), sender))
    {
    case InnerPool::PurchaseResult::NoMoney:
        UIExtension::ShowNotEnoughCoins(*GameEntry::UI);
        return false;
    case InnerPool::PurchaseResult::AtMax:
    case InnerPool::PurchaseResult::NoPrice:
        return false;
    case InnerPool::PurchaseResult::Bought:
        break;
    }
    return true;
}

void PersonSwitchItem::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    // A missing "type" is read as 0. The value decides which pool this row reads, orders for and
    // buys capacity in.
    m_Type = static_cast<AdventureType>(fields.value("type", 0));
    LockTopBgSprite = fields.value("lockTopBgSprite", std::string());
    refs.Bind(fields, "ImgTopBg", ImgTopBg);
    refs.Bind(fields, "PanelUnlocked", PanelUnlocked);
    refs.Bind(fields, "PanelLocked", PanelLocked);
    refs.Bind(fields, "PanelLockLimit", PanelLockLimit);
    refs.Bind(fields, "PanelPerson", PanelPerson);
    refs.Bind(fields, "BtnSwitch", BtnSwitch);
    refs.Bind(fields, "TxtToBeConverted", TxtToBeConverted);
    refs.Bind(fields, "TxtCurrent", TxtCurrent);
    refs.Bind(fields, "TxtTotal", TxtTotal);
    refs.Bind(fields, "PanelProgress", PanelProgress);
    refs.Bind(fields, "ImgProgress", ImgProgress);
    refs.Bind(fields, "TxtCountDown", TxtCountDown);
    refs.Bind(fields, "BtnAddLimit", BtnAddLimit);
    refs.Bind(fields, "ImgMax", ImgMax);
    refs.Bind(fields, "TxtAddLimit", TxtAddLimit);
    refs.Bind(fields, "TxtCoin", TxtCoin);
    refs.Bind(fields, "ParticleLevelUp", ParticleLevelUp);
}

// A tween that is still running is completed before it starts over, so rapid taps replay it from
// the beginning. Null is ignored.
void PersonSwitchItem::Restart(engine::TweenAnimation* tween)
{
    if (tween == nullptr)
    {
        return;
    }
    if (tween->IsPlaying())
    {
        tween->DOComplete();
    }
    tween->DORestart();
}

void PersonSwitchItem::OnInit()
{
    m_AddLimit.Bind(BtnAddLimit, [this] { OnBtnAddLimitClicked(); });
    if (BtnSwitch != nullptr)
    {
        m_LpbSwitch = BtnSwitch->GetSceneObject()->GetComponent<LongPressButton>();
    }
    if (m_LpbSwitch != nullptr)
    {
        // Clearing the listeners first keeps a single handler on the button; with two, one press
        // would place two orders.
        m_LpbSwitch->onLongPress.RemoveAllListeners();
        m_LpbSwitch->onLongPress.AddListener([this] { OnBtnSwitchClicked(); });
    }
    m_SwitchTime = InnerPool::SwitchTime();
    if (ImgTopBg != nullptr)
    {
        m_OriginalTopBgSprite = ImgTopBg->spriteName();
    }
    m_AnimationCurrentNumLight = FindTween(TxtCurrent, "Light");
    m_AnimationLimitNumLight = FindTween(TxtTotal, "Light");
    m_RoleZoom = PanelPerson != nullptr ? engine::TweenAnimation::Find(*PanelPerson, "Zoom") : nullptr;
    if (TxtAddLimit != nullptr)
    {
        if (const auto* localize = TxtAddLimit->GetSceneObject()->GetComponent<Localize>())
        {
            // UpdateCapacity overwrites this term once the pool is maxed, so it is saved for when
            // a further step can be bought again.
            m_OriginalAddLimitTerm = localize->Term();
        }
    }
}

void PersonSwitchItem::OnShow()
{
    // Showing the row again without hiding it first must not register the handlers twice.
    if (!m_Subscribed)
    {
        m_Subscribed = true;
        GameEntry::Event->Subscribe(CoinChangedEventArgs::EventId(), this,
                                    [this](const void*, const framework::GameEventArgs&)
                                    { OnCoinChanged(); });
        GameEntry::Event->Subscribe(ConvertTraineeEventArgs::EventId(), this,
                                    [this](const void*, const framework::GameEventArgs& e)
                                    { OnConvertTrainee(e); });
    }
    const int club = GameController::Instance().CurrentClubId();
    const bool open = SettingExtension::IsInnerAreaUnlock(club, m_Type);
    SetActive(PanelUnlocked, open);
    // Set on every opening, so a row hidden while the application was out of focus counts down
    // again.
    m_IsFocus = true;
    if (open)
    {
        // Holds the extra time per order as a share of the base time. It is worked out only here,
        // so a change in the addition while the row is open takes effect at the next OnShow.
        m_DurationAddition = m_SwitchTime * InnerPool::SculptureAddition();
        SetActive(BtnSwitch, true);
        SetActive(PanelPerson, true);
        // Count, capacity and pending orders are each read from the settings, because OnHide
        // clears the row's cached numbers.
        ShowCurrent(SettingExtension::GetInnerTraineeCount(club, m_Type));
        UpdateCapacity(SettingExtension::GetInnerCapacity(club, m_Type));
        UpdateToBeConverted();
    }
    else
    {
        // These parts are switched off one by one because hiding PanelUnlocked alone may not cover
        // them.
        SetActive(BtnSwitch, false);
        SetActive(PanelPerson, false);
        SetActive(BtnAddLimit, false);
        SetActive(ImgMax, false);
        SetActive(PanelProgress, false);
        SetActive(TxtCountDown, false);
    }
    if (ImgTopBg != nullptr)
    {
        ImgTopBg->SetSprite("UI", open ? m_OriginalTopBgSprite : LockTopBgSprite);
    }
    SetActive(PanelLocked, !open);
    SetActive(PanelLockLimit, !open);
}

void PersonSwitchItem::OnHide()
{
    // If the event component is already gone there is nothing to unsubscribe from, yet the flag is
    // still cleared.
    if (m_Subscribed && GameEntry::Event != nullptr)
    {
        GameEntry::Event->Unsubscribe(CoinChangedEventArgs::EventId(), this);
        GameEntry::Event->Unsubscribe(ConvertTraineeEventArgs::EventId(), this);
    }
    m_Subscribed = false;
    m_CurrentInnerCount = 0;
    m_InnerCapacity = 0;
    m_UpgradeLimitCost = 0.0;
    // Ends a CountAnimation that is still waiting for its particles, so it does not light up a
    // hidden row later.
    StopAllSequences();
    SetActive(PanelProgress, false);
    SetActive(TxtCountDown, false);
}

void PersonSwitchItem::ShowCurrent(int count)
{
    m_CurrentInnerCount = count;
    LocalizationExtension::SetPlainText(TxtCurrent, std::to_string(count));
}

// Zero or less shows the standing label and hides the progress bar and countdown; 3 shows "x3"
// with both visible.
void PersonSwitchItem::ShowPending(int pending)
{
    if (pending <= 0)
    {
        LocalizationExtension::SetTerm(TxtToBeConverted, "Switch_People");
    }
    else
    {
        LocalizationExtension::SetPlainText(TxtToBeConverted, "x" + std::to_string(pending));
    }
    SetActive(PanelProgress, pending > 0);
    SetActive(TxtCountDown, pending > 0);
}

void PersonSwitchItem::UpdateToBeConverted()
{
    ShowPending(SettingExtension::GetToBeConvertedCount(GameController::Instance().CurrentClubId(), m_Type));
}

// Does no counting of finished orders; it only draws the time left. Nothing is drawn without
// focus, without a start time or with a duration of zero or less, which would otherwise be a
// divisor.
void PersonSwitchItem::OnUpdate()
{
    if (!m_IsFocus)
    {
        return;
    }
    const int club = GameController::Instance().CurrentClubId();
    const engine::DateTime start = SettingExtension::GetToBeConvertedTime(club, m_Type);
    if (start == engine::DateTime::MinValue())
    {
        return;
    }
    const double duration = static_cast<double>(m_SwitchTime + m_DurationAddition);
    if (duration <= 0.0)
    {
        return;
    }
    const int pending = SettingExtension::GetToBeConvertedCount(club, m_Type);
    // Time left for the whole queue, never below 0. With 60 seconds per order, 3 pending and 70
    // elapsed, 180 - 70 leaves 110.
    const double left = std::max(0.0, duration * pending - (engine::Clock::Now() - start).TotalSeconds());
    if (ImgProgress != nullptr)
    {
        // The remainder within one order drives the bar: 110 leaves 50 of 60 seconds, so it is
        // filled to about 0.17, while the text counts down the full 110.
        ImgProgress->SetFillAmount(static_cast<float>(1.0 - std::fmod(left, duration) / duration));
    }
    LocalizationExtension::SetPlainText(TxtCountDown,
                                        Utilities::FormatSeconds(static_cast<int32_t>(std::floor(left))));
}

// On regaining focus the row works out how many orders finished in the meantime and shows the
// result without saving it. With 20 people, 3 pending and 1 finished, it displays 21 and "x2".
// Losing focus only clears the flag, which pauses OnUpdate.
void PersonSwitchItem::OnFocusChanged(bool hasFocus)
{
    if (hasFocus)
    {
        const int club = GameController::Instance().CurrentClubId();
        int pending = SettingExtension::GetToBeConvertedCount(club, m_Type);
        engine::DateTime start = SettingExtension::GetToBeConvertedTime(club, m_Type);
        const engine::DateTime now = engine::Clock::Now();
        if (start == engine::DateTime::MinValue())
        {
            // No start time means no order is running, so the elapsed time becomes 0 instead of
            // the span since the minimum date.
            start = now;
        }
        const int done = InnerPool::FinishedConversions(
            pending, (now - start).TotalSeconds(), static_cast<double>(m_SwitchTime + m_DurationAddition));
        pending -= done;
        ShowCurrent(SettingExtension::GetInnerTraineeCount(club, m_Type) + done);
        ShowPending(pending);
    }
    m_IsFocus = hasFocus;
}

// Each refusal has its own message and returns early. Only an accepted order plays the zoom and
// refreshes the pending count.
void PersonSwitchItem::OnBtnSwitchClicked()
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    switch (InnerPool::OrderConversion(GameController::Instance().CurrentClubId(), m_Type,
                                       GameController::Instance().Map(), this))
    {
    case InnerPool::OrderResult::NoPeople:
        UIExtension::ShowMessageForm(*GameEntry::UI, "Tips_NoPeople");
        return;
    case InnerPool::OrderResult::Max:
        UIExtension::ShowMessageForm(*GameEntry::UI, "Tips_Max");
        return;
    case InnerPool::OrderResult::Full:
        UIExtension::ShowMessageForm(*GameEntry::UI, "Tips_Full");
        return;
    case InnerPool::OrderResult::Ordered:
        break;
    }
    Restart(m_RoleZoom);
    UpdateToBeConverted();
}

void PersonSwitchItem::UpdateCapacity(int capacity)
{
    m_InnerCapacity = capacity;
    LocalizationExtension::SetPlainText(TxtTotal, std::to_string(capacity));
    const DRAttribute* step = InnerPool::NextCapacityStep(m_Type, capacity);
    // The row counts as maxed if there is no next step or the capacity has reached the map's
    // limit, so either one alone hides the purchase button.
    if (step != nullptr && capacity < InnerPool::GetMaxCapacity(GameController::Instance().Map(), m_Type))
    {
        // Must be set before UpdateBtnAddLimitState below, which weighs the coins against it.
        m_UpgradeLimitCost = step->Cost();
        LocalizationExtension::SetPlainText(TxtCoin, Utilities::FormatFloatValue(m_UpgradeLimitCost));
        SetActive(ImgMax, false);
        if (!m_OriginalAddLimitTerm.empty())
        {
            LocalizationExtension::SetTerm(TxtAddLimit, m_OriginalAddLimitTerm);
        }
        SetActive(BtnAddLimit, true);
        UpdateBtnAddLimitState();
    }
    else
    {
        SetActive(ImgMax, true);
        LocalizationExtension::SetTerm(TxtAddLimit, "String_TransMax");
        SetActive(BtnAddLimit, false);
    }
}

void PersonSwitchItem::UpdateBtnAddLimitState()
{
    m_AddLimit.ShowAffordable(SettingExtension::GetCoinCount(GameController::Instance().CurrentClubId()) >=
                              m_UpgradeLimitCost);
}

void PersonSwitchItem::OnBtnAddLimitClicked()
{
    if (!TapBuyInnerCapacity(m_Type, this))
    {
        return;
    }
    Restart(m_AnimationLimitNumLight);
    // Reading the capacity again also moves the row on to the next step's price, or to the maxed
    // look.
    UpdateCapacity(SettingExtension::GetInnerCapacity(GameController::Instance().CurrentClubId(), m_Type));
}

int PersonSwitchItem::SwitchAllImmediately()
{
    const int converted = InnerPool::ConvertAllNow(GameController::Instance().CurrentClubId(), m_Type, this);
    if (converted > 0)
    {
        SetActive(PanelProgress, false);
        // Any earlier run is stopped first, so two conversions in quick succession do not leave
        // two animations waiting at once.
        StopSequence(m_CountAnimation);
        m_CountAnimation = StartSequence(CountAnimation());
    }
    return converted;
}

// Runs as a coroutine: particles and sound start together, then it waits until the particles
// report completion before lighting the number. Without a particle part the wait ends at once.
engine::Sequence PersonSwitchItem::CountAnimation()
{
    if (ParticleLevelUp != nullptr && TxtCurrent != nullptr)
    {
        const engine::Transform* count = TxtCurrent->GetTransform();
        const auto* rect = dynamic_cast<const engine::RectTransform*>(count);
        const float halfWidth = rect != nullptr ? rect->rect().width / 2.0f : 0.0f;
        const float halfHeight = rect != nullptr ? rect->rect().height / 2.0f : 0.0f;
        // The target is shifted by half the text's size, left and down; a text 80 by 40 moves it
        // by -40 and -20.
        ParticleLevelUp->Play(0.3f, count->position() - engine::Vector3(halfWidth, halfHeight, 0.0f), false);
    }
    SoundExtension::PlaySound(Constant::Sound::PersonSwitchAdd);
    co_await engine::WaitUntil([this]
                               { return ParticleLevelUp == nullptr || ParticleLevelUp->IsCompletion(); });
    Restart(m_AnimationCurrentNumLight);
}

void PersonSwitchItem::EnableAddCapacityButton(bool enable)
{
    m_AddLimit.SetInteractable(enable);
}

void PersonSwitchItem::OnCoinChanged()
{
    if (SettingExtension::GetStepId() > GuideStepOfConversion)
    {
        UpdateBtnAddLimitState();
    }
}

void PersonSwitchItem::OnConvertTrainee(const framework::GameEventArgs& e)
{
    // The event reaches every row, so those of other types drop out here. The cast relies on this
    // handler being subscribed only under ConvertTraineeEventArgs.
    if (static_cast<const ConvertTraineeEventArgs&>(e).Type != m_Type)
    {
        return;
    }
    ShowCurrent(SettingExtension::GetInnerTraineeCount(GameController::Instance().CurrentClubId(), m_Type));
    UpdateToBeConverted();
}

// Moves half the width right and half the height down from the button's position: 200 by 80 gives
// 100 and -40. A missing rect means no offset, and a missing button a default vector.
engine::Vector3 PersonSwitchItem::GetTouchPosition() const
{
    if (BtnSwitch == nullptr)
    {
        return {};
    }
    // UI space is the reference screen, 1080 wide, so no screen scale applies.
    const engine::Transform* transform = BtnSwitch->GetTransform();
    const auto* rect = dynamic_cast<const engine::RectTransform*>(transform);
    const float width = rect != nullptr ? rect->rect().width : 0.0f;
    const float height = rect != nullptr ? rect->rect().height : 0.0f;
    return transform->position() + engine::Vector3(width * 0.5f, -height * 0.5f, 0.0f);
}

} // namespace Pavondel2
