/*
 * Drives a form that shows a head count and its capacity, sells the next capacity step and
 * converts all waiting orders at once. OnInit drops missing rows and wires the buttons, OnOpen
 * subscribes to events and fills rows and texts, and OnClose ends the subscriptions. Counts are
 * read afresh from SettingExtension and InnerPool; only the last capacity and price shown are
 * kept, both set by UpdateCapacity. The convert-all button acts directly in one guide step and
 * through a reward video otherwise, and it shows only while conversions are pending.
 */
#include "game/club/people/PersonSwichForm.h"

#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/event/EventComponent.h"
#include "game/club/people/InnerPool.h"
#include "game/club/people/InnerPoolEvents.h"
#include "game/club/people/PersonSwitchItem.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRAttribute.h"
#include "game/data/rows/DRTask.h"
#include "game/frame/Constant.h"
#include "game/frame/CurrencyEventArgs.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/MobileSDKComponent.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/Utilities.h"
#include "game/frame/ui/LongPressButton.h"
#include "game/frame/ui/UIExtension.h"

namespace Pavondel2
{

namespace
{

// Compared with the saved step id. At this step converting all needs no video, and only beyond it
// do coin events refresh the purchase button.
constexpr int GuideStepOfConversion = 6;

} // namespace

void PersonSwichForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    ReadFields(fields, refs);
    if (const auto it = fields.find("Items"); it != fields.end() && it->is_array())
    {
        // The vector gets its full size before any binding, because each slot is passed by
        // reference and later growth could move the slots. Entries that are not strings stay null
        // until OnInit removes them.
        Items.assign(it->size(), nullptr);
        for (std::size_t i = 0; i < it->size(); ++i)
        {
            if ((*it)[i].is_string())
            {
                refs.BindPath((*it)[i].get<std::string>(), "Items", Items[i]);
            }
        }
    }
    refs.Bind(fields, "BtnSwitchImmediately", BtnSwitchImmediately);
    refs.Bind(fields, "TxtCurrent", TxtCurrent);
    refs.Bind(fields, "TxtTotal", TxtTotal);
    refs.Bind(fields, "BtnAddLimit", BtnAddLimit);
    refs.Bind(fields, "ImgMax", ImgMax);
    refs.Bind(fields, "TxtAddLimit", TxtAddLimit);
    refs.Bind(fields, "TxtCoin", TxtCoin);
}

void PersonSwichForm::OnInit(const std::any& userData)
{
    BaseAnimateForm::OnInit(userData);
    // After this the loops over Items can dereference each row without a null check, so it has to
    // come before the first of them.
    std::erase(Items, nullptr);
    for (PersonSwitchItem* row : Items)
    {
        row->OnInit();
    }
    if (BtnSwitchImmediately != nullptr)
    {
        BtnSwitchImmediately->onClick().AddListener([this] { OnBtnSwitchImmediatelyClicked(); });
    }
    m_AddLimit.Bind(BtnAddLimit, [this] { OnBtnAddLimitClicked(); });
    if (TxtTotal != nullptr)
    {
        // Stays null without the total text, which OnBtnAddLimitClicked allows for.
        m_AnimationLimitNumLight = engine::TweenAnimation::Find(*TxtTotal->GetSceneObject(), "Light");
    }
}

// The flag makes a second call harmless: without it, opening twice with no close between would
// register each handler again. All handlers use this as their owner, which is the key Unsubscribe
// removes them by.
void PersonSwichForm::Subscribe()
{
    if (m_Subscribed)
    {
        return;
    }
    m_Subscribed = true;
    GameEntry::Event->Subscribe(CoinChangedEventArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs&)
                                {
                                    // Up to and including the conversion step, coin changes leave
                                    // the button's look as it is; UpdateCapacity still sets it on
                                    // opening and after a purchase.
                                    if (SettingExtension::GetStepId() > GuideStepOfConversion)
                                    {
                                        UpdateBtnAddLimitState();
                                    }
                                });
    GameEntry::Event->Subscribe(
        ChangeAbleToConvertEventArgs::EventId(), this,
        [this](const void*, const framework::GameEventArgs&)
        {
            // A change in the convertible people alters the plain count and possibly the pending
            // total, so both are read again. The guide hand is taken away as well.
            LocalizationExtension::SetPlainText(
                TxtCurrent, std::to_string(SettingExtension::GetInnerTraineeCount(
                                GameController::Instance().CurrentClubId(), AdventureType::None)));
            RefreshSwitchImmediately();
            HideGuideHand();
        });
    GameEntry::Event->Subscribe(ConvertTraineeEventArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs&)
                                { RefreshSwitchImmediately(); });
}

void PersonSwichForm::Unsubscribe()
{
    // The event component may already be gone during shutdown; the flag is cleared even then, so a
    // later opening can subscribe again.
    if (m_Subscribed && GameEntry::Event != nullptr)
    {
        GameEntry::Event->Unsubscribe(CoinChangedEventArgs::EventId(), this);
        GameEntry::Event->Unsubscribe(ChangeAbleToConvertEventArgs::EventId(), this);
        GameEntry::Event->Unsubscribe(ConvertTraineeEventArgs::EventId(), this);
    }
    m_Subscribed = false;
}

void PersonSwichForm::OnOpen(const std::any& userData)
{
    HasTaskAnimateForm::OnOpen(userData);
    Subscribe();
    for (PersonSwitchItem* row : Items)
    {
        row->OnShow();
        TryShowGuideHand(*row);
    }
    const int club = GameController::Instance().CurrentClubId();
    LocalizationExtension::SetPlainText(
        TxtCurrent, std::to_string(SettingExtension::GetInnerTraineeCount(club, AdventureType::None)));
    UpdateCapacity(SettingExtension::GetInnerCapacity(club, AdventureType::None));
    RefreshSwitchImmediately();
    // Subtype 0 is the plain pool's task, which points at the form's own purchase button. Tasks
    // for the other pools are matched row by row in TryShowGuideHand.
    if (IsTaskValid() && Task()->Type() == DRTask::TaskType::UpgradeInnerCapacity && Task()->SubType() == 0 &&
        BtnAddLimit != nullptr)
    {
        ShowGuideHand(*BtnAddLimit->GetTransform());
    }
    AnimateOpen();
    // The button counts as a shown video offer only when it is visible and a tap would start a
    // video, which is not so at the conversion step.
    if (SettingExtension::GetStepId() != GuideStepOfConversion && BtnSwitchImmediately != nullptr &&
        BtnSwitchImmediately->GetSceneObject()->ActiveSelf())
    {
        GameEntry::MobileSDK->ReportRewardButtonShow(AdType::SwitchAllTrainee);
    }
}

void PersonSwichForm::OnUpdate(float elapseSeconds, float realElapseSeconds)
{
    HasTaskAnimateForm::OnUpdate(elapseSeconds, realElapseSeconds);
    for (PersonSwitchItem* row : Items)
    {
        row->OnUpdate();
    }
}

void PersonSwichForm::OnClose(bool isShutdown, const std::any& userData)
{
    HasTaskAnimateForm::OnClose(isShutdown, userData);
    Unsubscribe();
    for (PersonSwitchItem* row : Items)
    {
        row->OnHide();
    }
    // Buttons disabled while the form was open are enabled again, so the next opening does not
    // begin with them locked.
    EnalbeSwitchButton(true);
    EnableAllAddCapacityButtons(true);
}

void PersonSwichForm::OnApplicationFocus(bool hasFocus)
{
    for (PersonSwitchItem* row : Items)
    {
        // Rows that are inactive, themselves or through a parent, get no focus change and so keep
        // their previous focus flag.
        if (row->GetSceneObject()->ActiveInHierarchy())
        {
            row->OnFocusChanged(hasFocus);
        }
    }
}

// Does nothing unless the task's subtype equals the row's type. The task type then picks the
// target: the convert button for a transform task, the purchase button for a capacity task.
void PersonSwichForm::TryShowGuideHand(PersonSwitchItem& row)
{
    if (!IsTaskValid() || Task()->SubType() != static_cast<int>(row.Type()))
    {
        return;
    }
    if (Task()->Type() == DRTask::TaskType::TransformInnnerTrainee && row.ConvertButton() != nullptr)
    {
        ShowGuideHand(*row.ConvertButton()->GetTransform());
    }
    else if (Task()->Type() == DRTask::TaskType::UpgradeInnerCapacity && row.AddLimitButton() != nullptr)
    {
        ShowGuideHand(*row.AddLimitButton()->GetTransform());
    }
}

// Without club data the answer is 0, which makes RefreshSwitchImmediately hide the button.
int PersonSwichForm::CalTobeConvertCount()
{
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    return club != nullptr ? InnerPool::PendingConversions(club->Id) : 0;
}

void PersonSwichForm::RefreshSwitchImmediately()
{
    if (BtnSwitchImmediately != nullptr)
    {
        BtnSwitchImmediately->GetSceneObject()->SetActive(CalTobeConvertCount() > 0);
    }
}

void PersonSwichForm::UpdateCapacity(int capacity)
{
    m_NormalInnerCapacity = capacity;
    LocalizationExtension::SetPlainText(TxtTotal, std::to_string(capacity));
    const DRAttribute* step = InnerPool::NextCapacityStep(AdventureType::None, capacity);
    // Both conditions are needed: a next step must exist, and the capacity must be below the limit
    // for the current map. A capacity of 10 with a limit of 10 shows as maxed even if the table
    // has a further step.
    const bool buyable =
        step != nullptr &&
        capacity < InnerPool::GetMaxCapacity(GameController::Instance().Map(), AdventureType::None);
    if (buyable)
    {
        // The price is stored before UpdateBtnAddLimitState runs, as that method compares the
        // coins with it. Coins exactly equal to the price count as enough.
        m_UpgradeLimitCost = step->Cost();
        LocalizationExtension::SetPlainText(TxtCoin, Utilities::FormatFloatValue(m_UpgradeLimitCost));
        LocalizationExtension::SetTerm(TxtAddLimit, "String_TransAdd_White");
        UpdateBtnAddLimitState();
    }
    else
    {
        LocalizationExtension::SetTerm(TxtAddLimit, "String_TransMax");
    }
    if (ImgMax != nullptr)
    {
        ImgMax->SetActive(!buyable);
    }
    if (BtnAddLimit != nullptr)
    {
        BtnAddLimit->GetSceneObject()->SetActive(buyable);
    }
}

void PersonSwichForm::UpdateBtnAddLimitState()
{
    m_AddLimit.ShowAffordable(SettingExtension::GetCoinCount(GameController::Instance().CurrentClubId()) >=
                              m_UpgradeLimitCost);
}

void PersonSwichForm::OnBtnAddLimitClicked()
{
    // False covers every refused purchase, and the helper has by then played the sound and shown
    // any message, so nothing is left to do here.
    if (!TapBuyInnerCapacity(AdventureType::None, this))
    {
        return;
    }
    if (m_AnimationLimitNumLight != nullptr)
    {
        m_AnimationLimitNumLight->DORestart();
    }
    UpdateCapacity(
        SettingExtension::GetInnerCapacity(GameController::Instance().CurrentClubId(), AdventureType::None));
}

void PersonSwichForm::OnBtnSwitchImmediatelyClicked()
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    if (SettingExtension::GetStepId() == GuideStepOfConversion)
    {
        SwitchImmediately();
        return;
    }
    GameEntry::MobileSDK->ShowRewardVideo(*this, AdType::SwitchAllTrainee);
}

// Converts only if the video was played and the ad was this form's own kind; any other outcome
// leaves the orders waiting.
void PersonSwichForm::AdEvent(bool played, AdType adType)
{
    if (played && adType == AdType::SwitchAllTrainee)
    {
        SwitchImmediately();
    }
}

// Rows with nothing to convert add 0, so results of 2, 0 and 3 return 5. The button is hidden
// afterwards whatever the sum, since no order should be left for it.
int PersonSwichForm::SwitchImmediately()
{
    int converted = 0;
    for (PersonSwitchItem* row : Items)
    {
        converted += row->SwitchAllImmediately();
    }
    if (BtnSwitchImmediately != nullptr)
    {
        BtnSwitchImmediately->GetSceneObject()->SetActive(false);
    }
    return converted;
}

// Returns the first row of that type, or null when there is none, so callers have to check.
PersonSwitchItem* PersonSwichForm::GetSwitchItem(AdventureType type) const
{
    for (PersonSwitchItem* row : Items)
    {
        if (row->Type() == type)
        {
            return row;
        }
    }
    return nullptr;
}

void PersonSwichForm::EnalbeSwitchButton(bool enable)
{
    if (BtnSwitchImmediately != nullptr)
    {
        BtnSwitchImmediately->SetInteractable(enable);
    }
}

// The offset is two fifths of the size, right and down: a button 200 wide and 100 high gives 80
// and -40. Without a rect the plain position is returned, and without a button a default vector.
engine::Vector3 PersonSwichForm::GetBtnSwitchImmediatelyPosition() const
{
    if (BtnSwitchImmediately == nullptr)
    {
        return {};
    }
    const engine::Transform* transform = BtnSwitchImmediately->GetTransform();
    const auto* rect = dynamic_cast<const engine::RectTransform*>(transform);
    const float width = rect != nullptr ? rect->rect().width : 0.0f;
    const float height = rect != nullptr ? rect->rect().height : 0.0f;
    return transform->position() + engine::Vector3(width * 2.0f / 5.0f, -height * 2.0f / 5.0f, 0.0f);
}

void PersonSwichForm::EnableAddCapacityButton(bool enable)
{
    m_AddLimit.SetInteractable(enable);
}

// Covers the plain pool's button and those of the rows, so OnClose can release them all with one
// call.
void PersonSwichForm::EnableAllAddCapacityButtons(bool enable)
{
    EnableAddCapacityButton(enable);
    for (PersonSwitchItem* row : Items)
    {
        row->EnableAddCapacityButton(enable);
    }
}

} // namespace Pavondel2
