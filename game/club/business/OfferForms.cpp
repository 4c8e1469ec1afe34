/*
 * Runs popups that pay a reward for a rewarded video, some of them free once. Opening a form
 * clears its granted mark, works out what will be paid and plays the opening animation; a tap then
 * either grants at once or starts a video, whose result comes back through AdEvent. FreeOfferForm
 * owns that flow, and its subclasses supply the ad type, the saved free flag, the shown values and
 * the grant itself. RemedyForm follows the same course without a free path and keeps its own
 * granted mark. Parameters are read at init, so later openings reuse them.
 */
#include "game/club/business/OfferForms.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/club/business/OfferRules.h"
#include "game/club/business/OfflineForm.h"
#include "game/club/people/OfferDeliveries.h"
#include "game/data/SettingExtension.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/MobileSDKComponent.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/Utilities.h"
#include "game/frame/ui/UIExtension.h"

namespace Pavondel2
{

// ---- FreeOfferForm ----

void FreeOfferForm::ReadOfferFields(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    // Binds what every free offer shares, so a subclass's Deserialize calls this first and then
    // adds its own fields.
    ReadFields(fields, refs);
    refs.Bind(fields, "BtnAd", BtnAd);
    refs.Bind(fields, "TxtAdTitle", TxtAdTitle);
    refs.Bind(fields, "TxtFreeTitle", TxtFreeTitle);
}

void FreeOfferForm::OnInit(const std::any& userData)
{
    BaseAnimateForm::OnInit(userData);
    if (BtnAd != nullptr)
    {
        BtnAd->onClick().AddListener([this] { OnBtnAdClicked(); });
    }
    // Dispatches to the subclass once per form, before any opening, because ShowValues relies on
    // these numbers.
    ReadParameters();
}

void FreeOfferForm::OnOpen(const std::any& userData)
{
    BaseAnimateForm::OnOpen(userData);
    m_Granted = false;
    if (BtnAd != nullptr)
    {
        // The same form object can open again, and GrantOnce left the button disabled last time.
        BtnAd->SetInteractable(true);
    }
    // Runs before m_IsFree is refreshed, so an override of ShowValues must not rely on IsFree():
    // it still holds the state of the previous opening.
    ShowValues(userData);
    m_IsFree = SavedFree();
    engine::SetActiveIfPresent(TxtAdTitle, !m_IsFree);
    engine::SetActiveIfPresent(TxtFreeTitle, m_IsFree);
    AnimateOpen();
    // The reward button is reported as shown just when a tap would lead to a video, not for a free
    // offer.
    if (!m_IsFree)
    {
        GameEntry::MobileSDK->ReportRewardButtonShow(Type());
    }
}

void FreeOfferForm::OnBtnAdClicked()
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    // Stops taps that arrive after the grant, for example while the form is closing; without it
    // another video could start.
    if (m_Granted)
    {
        return;
    }
    if (!m_IsFree)
    {
        // Nothing is granted here. The form passes itself as the ad source, and the reward waits
        // for AdEvent.
        GameEntry::MobileSDK->ShowRewardVideo(*this, Type());
        return;
    }
    // The free use is spent before the reward is given, so code run from Grant already finds the
    // flag off.
    m_IsFree = false;
    SaveUsed();
    GrantOnce();
}

void FreeOfferForm::AdEvent(bool played, AdType adType)
{
    // A result for another ad type is ignored, as is a video that was not played; the button stays
    // enabled for another try.
    if (played && adType == Type())
    {
        GrantOnce();
    }
}

void FreeOfferForm::GrantOnce()
{
    if (m_Granted)
    {
        return;
    }
    // Set before Grant, so a repeated AdEvent or a call back into this form during the grant
    // returns early and cannot pay twice.
    m_Granted = true;
    if (BtnAd != nullptr)
    {
        BtnAd->SetInteractable(false);
    }
    Grant();
    AnimateClose();
}

// ---- The boosts ----

void BoostOfferForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    ReadOfferFields(fields, refs);
    refs.Bind(fields, "TxtDuration", TxtDuration);
}

void BoostOfferForm::ReadParameters()
{
    m_Duration = ArenaTables::ParamInt(DurationParam(), m_Duration);
}

void BoostOfferForm::ShowValues(const std::any&)
{
    if (TxtDuration != nullptr)
    {
        LocalizationExtension::SetParameterValueInt(*TxtDuration, m_Duration);
    }
}

bool DoubleIncomeForm::SavedFree() const
{
    return SettingExtension::IsDoubleIncomeFree();
}

void DoubleIncomeForm::SaveUsed() const
{
    SettingExtension::SetIsDoubleIncomeFree(false);
}

void DoubleIncomeForm::Grant()
{
    GameController::Instance().StartDoubleIncome();
    UIExtension::ShowMessageForm(*GameEntry::UI, "Tips_DoubleIncome");
}

bool DoubleStudyForm::SavedFree() const
{
    return SettingExtension::IsDoubleStudyFree();
}

void DoubleStudyForm::SaveUsed() const
{
    SettingExtension::SetIsDoubleStudyFree(false);
}

void DoubleStudyForm::Grant()
{
    GameController::Instance().StartDoubleStudy();
    UIExtension::ShowMessageForm(*GameEntry::UI, "Tips_DoubleStudy");
}

void DoubleStudyForm::OnBtnCloseClicked()
{
    // The base handles the closing first; the boost's item is then hidden. Taking the offer goes
    // through Grant instead and skips this.
    BaseAnimateForm::OnBtnCloseClicked();
    GameController::Instance().HideDoubleStudyItem();
}

bool FastRegisterForm::SavedFree() const
{
    return SettingExtension::IsFastReceptionFree();
}

void FastRegisterForm::SaveUsed() const
{
    SettingExtension::SetIsFastReceptionFree(false);
}

void FastRegisterForm::Grant()
{
    GameController::Instance().StartFastRegister();
    UIExtension::ShowMessageForm(*GameEntry::UI, "Tips_RecuitSpeed");
}

void FastRegisterForm::OnBtnCloseClicked()
{
    BaseAnimateForm::OnBtnCloseClicked();
    GameController::Instance().HideFastRegisteredItem();
}

// ---- More recruits ----

void MoreRecruitForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    ReadOfferFields(fields, refs);
    refs.Bind(fields, "TxtDesc", TxtDesc);
}

bool MoreRecruitForm::SavedFree() const
{
    return SettingExtension::IsMoreRecruitFree();
}

void MoreRecruitForm::SaveUsed() const
{
    SettingExtension::SetIsMoreRecruitFree(false);
}

void MoreRecruitForm::ReadParameters()
{
    m_RecruitRange = ArenaTables::ParamIntPair("InstantStudent_Recuit", m_RecruitRange);
}

void MoreRecruitForm::ShowValues(const std::any&)
{
    // With the initial range {3, 6} the text shows 3 and 5. An empty range such as {4, 4} would
    // give 4 and 3, so the max keeps it at 4 and 4.
    if (TxtDesc != nullptr)
    {
        LocalizationExtension::SetParameterValue(*TxtDesc, "Int1", m_RecruitRange.first);
        // The greatest count the car can bring: the range's end is never drawn.
        LocalizationExtension::SetParameterValue(*TxtDesc, "Int2",
                                                 std::max(m_RecruitRange.first, m_RecruitRange.second - 1));
    }
}

void MoreRecruitForm::Grant()
{
    // Drawn at the grant, not at opening, so the player sees the range but not the number
    // beforehand.
    const int capacity =
        OfferRules::DrawRecruitCount(m_RecruitRange.first, m_RecruitRange.second, engine::Random::Shared());
    OfferDeliveries::SendCar(capacity);
    UIExtension::ShowMessageForm(*GameEntry::UI, "Tips_InstantStudent");
}

// ---- Windfall ----

void WindfallForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    ReadOfferFields(fields, refs);
    refs.Bind(fields, "ImgIcon", ImgIcon);
    refs.Bind(fields, "ImgCoin", ImgCoin);
    refs.Bind(fields, "TxtCoin", TxtCoin);
    CoinSprite = fields.value("CoinSprite", CoinSprite);
    JadeCoinSprite = fields.value("JadeCoinSprite", JadeCoinSprite);
    SpriteCoinIcon = fields.value("SpriteCoinIcon", SpriteCoinIcon);
    SpriteJadeCoinIcon = fields.value("SpriteJadeCoinIcon", SpriteJadeCoinIcon);
}

bool WindfallForm::SavedFree() const
{
    return SettingExtension::IsWindfallFree();
}

void WindfallForm::SaveUsed() const
{
    SettingExtension::SetIsWindfallFree(false);
}

void WindfallForm::ReadParameters()
{
    m_AdCoinMultiple = ArenaTables::ParamFloat("AD_Coin", m_AdCoinMultiple);
    m_JadeCoin = static_cast<double>(ArenaTables::ParamInt("Jade_Reward", 0));
}

void WindfallForm::ShowValues(const std::any& userData)
{
    // The pointer form of any_cast yields null for empty user data or any type other than exactly
    // Currency, without throwing; the form then pays coins.
    const auto* currency = std::any_cast<Currency>(&userData);
    m_Currency = currency != nullptr ? *currency : Currency::Coin;
    const bool jade = m_Currency == Currency::JadeCoin;
    if (ImgIcon != nullptr)
    {
        ImgIcon->SetSprite("UI", jade ? SpriteJadeCoinIcon : SpriteCoinIcon);
    }
    if (ImgCoin != nullptr)
    {
        ImgCoin->SetSprite("UI", jade ? JadeCoinSprite : CoinSprite);
    }
    // Revenue of 200 a minute with a multiple of 3 gives 600 coins. Jade ignores revenue and uses
    // the fixed parameter.
    m_Coin =
        jade ? m_JadeCoin
             : GameController::Instance().CalSingleMinuteRevenue() * static_cast<double>(m_AdCoinMultiple);
    LocalizationExtension::SetPlainText(TxtCoin, Utilities::FormatFloatValue(jade ? m_JadeCoin : m_Coin));
}

void WindfallForm::Grant()
{
    // Pays the amount stored by ShowValues, so revenue that changes while the video plays does not
    // alter what was promised.
    OfferDeliveries::SendGiftBoy(m_Currency, m_Currency == Currency::JadeCoin ? m_JadeCoin : m_Coin);
}

// ---- Remedy ----

void RemedyForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    ReadFields(fields, refs);
    refs.Bind(fields, "TxtCoin", TxtCoin);
    refs.Bind(fields, "BtnAd", BtnAd);
}

void RemedyForm::OnInit(const std::any& userData)
{
    BaseAnimateForm::OnInit(userData);
    if (BtnAd != nullptr)
    {
        BtnAd->onClick().AddListener(
            [this]
            {
                SoundExtension::PlaySound(Constant::Sound::ButtonTap);
                // The button is not disabled after a grant here, so this check alone keeps a tap
                // during closing from starting another video.
                if (!m_Granted)
                {
                    GameEntry::MobileSDK->ShowRewardVideo(*this, AdType::Remedy);
                }
            });
    }
    m_AdRemedy = ArenaTables::ParamFloat("AD_Remedy", m_AdRemedy);
}

void RemedyForm::OnOpen(const std::any& userData)
{
    BaseAnimateForm::OnOpen(userData);
    m_Granted = false;
    // Revenue of 200 a minute at the initial factor 0.5 offers 100 coins. AdEvent pays this stored
    // figure, the one on screen.
    m_Coin = GameController::Instance().CalSingleMinuteRevenue() * static_cast<double>(m_AdRemedy);
    LocalizationExtension::SetPlainText(TxtCoin, Utilities::FormatFloatValue(m_Coin));
    m_CurrentAdRemedyTimes = SettingExtension::GetAdRemedyTimes();
    AnimateOpen();
    GameEntry::MobileSDK->ReportRewardButtonShow(AdType::Remedy);
}

void RemedyForm::AdEvent(bool played, AdType adType)
{
    // m_Granted makes a second result in the same opening harmless: neither the counter nor the
    // coins move again.
    if (!played || adType != AdType::Remedy || m_Granted)
    {
        return;
    }
    m_Granted = true;
    // Continues from the count loaded in OnOpen and is saved at once, so a remedy counts when its
    // video was played, not when the form is opened.
    ++m_CurrentAdRemedyTimes;
    SettingExtension::SetAdRemedyTimes(m_CurrentAdRemedyTimes);
    GameController::Instance().AddCoin(m_Coin, true);
    AnimateClose();
}

void RemedyForm::OnClose(bool isShutdown, const std::any& userData)
{
    BaseAnimateForm::OnClose(isShutdown, userData);
    m_Coin = 0.0;
    m_CurrentAdRemedyTimes = 0;
}

// Each string is the key its type is registered under, so renaming a class must not silently
// change it. OfflineForm comes from its own header but is registered along with these forms.
void RegisterOfferForms()
{
    engine::ComponentRegistry::Register<DoubleIncomeForm>("DoubleIncomeForm");
    engine::ComponentRegistry::Register<DoubleStudyForm>("DoubleStudyForm");
    engine::ComponentRegistry::Register<FastRegisterForm>("FastRegisterForm");
    engine::ComponentRegistry::Register<MoreRecruitForm>("MoreRecruitForm");
    engine::ComponentRegistry::Register<WindfallForm>("WindfallForm");
    engine::ComponentRegistry::Register<RemedyForm>("RemedyForm");
    engine::ComponentRegistry::Register<OfflineForm>("OfflineForm");
}

} // namespace Pavondel2
