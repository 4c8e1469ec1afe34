/*
 * Offers coins for time away and pays them at most once per opening. OnInit loads the settings and
 * wires the buttons, and OnOpen turns the seconds into m_Income. Both buttons lead to Claim: the
 * plain one directly with 1, the other through a rewarded video whose result reaches AdEvent,
 * which passes AdMultiple. m_Claimed is cleared in OnOpen and set in Claim, and it is what stops a
 * second payment.
 */
#include "game/club/business/OfflineForm.h"

#include "engine/core/Mathf.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/core/Log.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/club/business/OfferRules.h"
#include "game/club/tutors/TutorRules.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/MobileSDKComponent.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/Utilities.h"

#include <cmath>

namespace Pavondel2
{

void OfflineForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    ReadFields(fields, refs);
    refs.Bind(fields, "TxtIncome", TxtIncome);
    refs.Bind(fields, "BtnClaim", BtnClaim);
    refs.Bind(fields, "BtnAdClaim", BtnAdClaim);
    refs.Bind(fields, "TxtTime", TxtTime);
    refs.Bind(fields, "TxtMaxTime", TxtMaxTime);
}

void OfflineForm::OnInit(const std::any& userData)
{
    BaseAnimateForm::OnInit(userData);
    m_OfflineMultiple = ArenaTables::ParamFloat("Offline_Multiple", m_OfflineMultiple);
    m_OfflineTime = ArenaTables::ParamIntPair("Offline_Time", m_OfflineTime);
    if (BtnAdClaim != nullptr)
    {
        BtnAdClaim->onClick().AddListener(
            [this]
            {
                SoundExtension::PlaySound(Constant::Sound::ButtonTap);
                // After a claim the form is on its way out, so a tap still sounds but asks for no
                // video.
                if (!m_Claimed)
                {
                    GameEntry::MobileSDK->ShowRewardVideo(*this, AdType::ClaimOfflineReward);
                }
            });
    }
    if (BtnClaim != nullptr)
    {
        BtnClaim->onClick().AddListener(
            [this]
            {
                SoundExtension::PlaySound(Constant::Sound::ButtonTap);
                Claim(1);
            });
    }
}

void OfflineForm::OnOpen(const std::any& userData)
{
    BaseAnimateForm::OnOpen(userData);
    // The flag and the disabled buttons remain from an earlier opening; without this reset Claim
    // would return at once.
    m_Claimed = false;
    EnableClaims(true);
    // The pointer form of any_cast gives null for another type instead of throwing. Missing,
    // infinite, not-a-number and negative times all become 0 seconds.
    const auto* boxed = std::any_cast<double>(&userData);
    const double seconds = boxed != nullptr && std::isfinite(*boxed) ? std::max(*boxed, 0.0) : 0.0;
    m_MaxMinutes = OfferRules::OfflineMaxMinutes(
        m_OfflineTime.second,
        TutorRules::GetSculptureAddition(DRSculptureUpgrade::UpgradeType::OfflineReward));
    if (TxtTime != nullptr)
    {
        // The time away is shown uncapped: 3 hours with a limit of 120 shows 180 here and 120 in
        // TxtMaxTime.
        LocalizationExtension::SetParameterValue(*TxtTime, "Int", engine::Format("{0:#0}", seconds / 60.0));
    }
    if (TxtMaxTime != nullptr)
    {
        LocalizationExtension::SetParameterValueInt(*TxtMaxTime, m_MaxMinutes);
    }
    // m_MaxMinutes must be set by now. m_OfflineMultiple is the divisor, so a larger value pays
    // less: 60 minutes at 100 coins a minute with 8 give 750.
    m_Income = OfferRules::OfflineIncome(
        seconds, m_MaxMinutes, GameController::Instance().CalSingleMinuteRevenue(), m_OfflineMultiple);
    LocalizationExtension::SetPlainText(TxtIncome, Utilities::FormatFloatValue(m_Income));
    framework::Log::Info("{0:0.##} s away offer {1:0.##} coins (at most {2} minutes count).", seconds,
                         m_Income, m_MaxMinutes);
    AnimateOpen();
    GameEntry::MobileSDK->ReportRewardButtonShow(AdType::ClaimOfflineReward);
}

void OfflineForm::OnClose(bool isShutdown, const std::any& userData)
{
    BaseAnimateForm::OnClose(isShutdown, userData);
    // A form closed without a claim still has m_Claimed false; with the income at 0, a late video
    // result adds no coins.
    m_Income = 0.0;
}

void OfflineForm::AdEvent(bool played, AdType adType)
{
    if (played && adType == AdType::ClaimOfflineReward)
    {
        Claim(AdMultiple);
    }
}

void OfflineForm::Claim(int multiple)
{
    if (m_Claimed)
    {
        return;
    }
    // Set before the coins are added, so a call that comes back in here finds the claim already
    // taken.
    m_Claimed = true;
    EnableClaims(false);
    if (m_Income > 0.0)
    {
        GameController::Instance().AddCoin(m_Income * multiple, true);
    }
    framework::Log::Info("The offline income is claimed {0} times: {1:0.##} coins.", multiple,
                         m_Income * multiple);
    AnimateClose();
}

void OfflineForm::EnableClaims(bool enable)
{
    for (engine::Button* button : {BtnClaim, BtnAdClaim})
    {
        if (button != nullptr)
        {
            button->SetInteractable(enable);
        }
    }
}

// The result is relative to oldDepth: with an original depth of 0 and an oldDepth of 100 it is
// 2800, and 100 + 2800 gives FixedDepth.
int OfflineForm::CalcDepth(int /*uiGroupDepth*/, int /*depthInUIGroup*/, int oldDepth)
{
    // Over every form but the story and the loading screen.
    return OriginalDepth() - oldDepth + FixedDepth;
}

} // namespace Pavondel2
