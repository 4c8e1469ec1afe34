/*
 * Runs the two forms of the treasure chest: one sells the chest's next level for jade, the other
 * pays out the coins gathered so far. Both ask for the treasure table when they open and look
 * again in OnUpdate, because the rows may arrive later. In the upgrade form every display goes
 * through UpdateDetail, which sets the current and next rows that the button state and the
 * purchase then rely on. In the reward form the plain claim and the watched video both end in
 * Claim, which works out the amount at that moment.
 */
#include "game/club/business/TreasureForms.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/Format.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/Log.h"
#include "framework/datatable/DataTableComponent.h"
#include "game/club/business/GameForm.h"
#include "game/club/business/TreasureTask.h"
#include "game/data/SettingExtension.h"
#include "game/data/rows/DRTreasure.h"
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

namespace
{

constexpr const char* GreyButtonSprite = "U_ButtonGrey1";

// Rounds to the nearest whole percent instead of cutting off: 0.29f is stored slightly below 0.29,
// so truncation would print 28 where this prints 29.
std::string Percent(float fraction, const char* pattern)
{
    return engine::Format(pattern, static_cast<int>(std::lround(static_cast<double>(fraction) * 100.0)));
}

void SetActive(engine::SceneObject* object, bool active)
{
    if (object != nullptr)
    {
        object->SetActive(active);
    }
}

// Switches the whole scene object that carries the component, so everything else on that object
// goes with it. A part the template left unbound is skipped.
void SetActive(engine::Component* part, bool active)
{
    if (part != nullptr)
    {
        part->GetSceneObject()->SetActive(active);
    }
}

void ShowLevel(engine::Text* text, int level)
{
    if (text != nullptr)
    {
        // The term goes first, since the level is a parameter of that term's text.
        LocalizationExtension::SetTerm(*text, "Treasure_Level");
        LocalizationExtension::SetParameterValueInt(*text, level);
    }
}

} // namespace

// ---- TreasureUpgradeForm ----

void TreasureUpgradeForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    ReadFields(fields, refs);
    // The strings are the template's field names, so they must change together with the template
    // data, not with the members.
    refs.Bind(fields, "TxtSingleMinuteRevenue", TxtSingleMinuteRevenue);
    refs.Bind(fields, "TxtCurrent", TxtCurrent);
    refs.Bind(fields, "ImgArrow", ImgArrow);
    refs.Bind(fields, "TxtNext", TxtNext);
    refs.Bind(fields, "TxtMax", TxtMax);
    refs.Bind(fields, "BtnUpgrade", BtnUpgrade);
    refs.Bind(fields, "TxtUpgradePrice", TxtUpgradePrice);
    refs.Bind(fields, "ImgMax", ImgMax);
    refs.Bind(fields, "ImgLight", ImgLight);
    refs.Bind(fields, "TxtCurrentLevel", TxtCurrentLevel);
    refs.Bind(fields, "TxtNextLevel", TxtNextLevel);
    refs.Bind(fields, "TxtMaxLevel", TxtMaxLevel);
}

void TreasureUpgradeForm::OnInit(const std::any& userData)
{
    BaseAnimateForm::OnInit(userData);
    if (ImgLight != nullptr)
    {
        m_AnimationCoinIn = engine::TweenAnimation::Find(*ImgLight->GetSceneObject(), "P_Coin_In");
    }
    if (BtnUpgrade != nullptr)
    {
        m_ImgUpgrade = BtnUpgrade->GetSceneObject()->GetComponent<engine::Image>();
        BtnUpgrade->onClick().AddListener([this] { OnBtnUpgradeClicked(); });
    }
    if (m_ImgUpgrade != nullptr)
    {
        // The normal sprite name is taken here, before UpdateButtonState can put the grey one on
        // the image. Read at a later opening, it could be the grey sprite.
        m_OriginalSprite = m_ImgUpgrade->spriteName();
    }
}

void TreasureUpgradeForm::OnOpen(const std::any& userData)
{
    BaseAnimateForm::OnOpen(userData);
    TreasureTask::RequestTable();
    // Must come before ShowCurrent, because UpdateDetail divides the revenue by it.
    m_TreasureMultiple = TreasureTask::TreasureMultiple();
    ShowCurrent();
    AnimateOpen();
}

void TreasureUpgradeForm::OnUpdate(float elapseSeconds, float realElapseSeconds)
{
    BaseAnimateForm::OnUpdate(elapseSeconds, realElapseSeconds);
    // Retries until a current row is found, which covers a table that finishes loading while the
    // form is open. After that the test fails at once and the labels change only through
    // UpdateDetail.
    if (m_Current == nullptr && GameEntry::DataTable->HasDataTable<DRTreasure>())
    {
        ShowCurrent();
    }
}

void TreasureUpgradeForm::ShowCurrent()
{
    m_MaxTreasure = nullptr;
    if (const auto* table = GameEntry::DataTable->GetDataTable<DRTreasure>())
    {
        // Compares ids over all rows, so the top level is found whatever order the table returns
        // them in.
        for (const DRTreasure* row : table->GetAllDataRows())
        {
            if (m_MaxTreasure == nullptr || row->Id() > m_MaxTreasure->Id())
            {
                m_MaxTreasure = row;
            }
        }
    }
    UpdateDetail(DRTreasure::Current());
}

void TreasureUpgradeForm::OnClose(bool isShutdown, const std::any& userData)
{
    BaseAnimateForm::OnClose(isShutdown, userData);
    // Without a next row, OnBtnUpgradeClicked buys nothing, so a click handled after closing has
    // no effect.
    m_Current = nullptr;
    m_Next = nullptr;
}

void TreasureUpgradeForm::UpdateDetail(const DRTreasure* current)
{
    // Both rows are set before the early return, so a missing level also leaves no old next row
    // that could still be bought.
    m_Current = current;
    m_Next = nullptr;
    if (current == nullptr)
    {
        // The table is still loading (or has no rows: the data check names it).
        SetActive(BtnUpgrade, false);
        return;
    }
    if (TxtSingleMinuteRevenue != nullptr)
    {
        // The same formula as TreasureTask::Reward for one minute. With a revenue of 100, a
        // multiple of 2 and a bonus of 0.5 it shows 100 / 2 * 1.5 = 75.
        LocalizationExtension::SetParameterValue(
            *TxtSingleMinuteRevenue, "Int",
            Utilities::FormatFloatValue(GameController::Instance().CalSingleMinuteRevenue() /
                                        m_TreasureMultiple * (static_cast<double>(current->Para()) + 1.0)));
    }
    // Without a known top row the level counts as the highest, which hides the upgrade side
    // instead of offering a level that may not exist.
    const bool atMax = m_MaxTreasure == nullptr || current->Id() >= m_MaxTreasure->Id();
    SetActive(ImgArrow, !atMax);
    SetActive(TxtMaxLevel, atMax);
    SetActive(ImgMax, atMax);
    SetActive(TxtMax, atMax);
    SetActive(TxtCurrentLevel, !atMax);
    SetActive(TxtNextLevel, !atMax);
    SetActive(TxtCurrent, !atMax);
    SetActive(TxtNext, !atMax);
    SetActive(BtnUpgrade, !atMax);
    if (atMax)
    {
        LocalizationExtension::SetPlainText(TxtMax, Percent(current->Para(), "{0}%"));
        ShowLevel(TxtMaxLevel, current->Lv());
    }
    else
    {
        const auto* table = GameEntry::DataTable->GetDataTable<DRTreasure>();
        // Levels are expected to have consecutive ids. If id + 1 has no row, m_Next stays null,
        // the next level's texts are left alone and the button turns grey. The table needs no
        // check here, because m_MaxTreasure can only have come from its rows.
        m_Next = table->GetDataRow(current->Id() + 1);
        LocalizationExtension::SetPlainText(TxtCurrent, Percent(current->Para(), "+{0}%"));
        ShowLevel(TxtCurrentLevel, current->Lv());
        if (m_Next != nullptr)
        {
            LocalizationExtension::SetPlainText(TxtNext, Percent(m_Next->Para(), "+{0}%"));
            // The price stands in the row being bought, not in the current one.
            LocalizationExtension::SetPlainText(TxtUpgradePrice, Utilities::FormatFloatValue(m_Next->Cost()));
            ShowLevel(TxtNextLevel, m_Next->Lv());
        }
    }
    // Runs last because it judges the price of the m_Next chosen above.
    UpdateButtonState();
}

void TreasureUpgradeForm::UpdateButtonState()
{
    if (BtnUpgrade == nullptr)
    {
        return;
    }
    // At the top level m_Next is null, so the button is also disabled, not just hidden.
    const bool enough = m_Next != nullptr && SettingExtension::GetJadeCoin() >= m_Next->Cost();
    BtnUpgrade->SetInteractable(enough);
    if (m_ImgUpgrade != nullptr)
    {
        m_ImgUpgrade->SetSprite("UI", enough ? m_OriginalSprite : GreyButtonSprite);
    }
}

void TreasureUpgradeForm::OnBtnUpgradeClicked()
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    // The button state is refreshed only by UpdateDetail, so the jade balance may have changed
    // since then and is compared again before paying.
    if (m_Next == nullptr || SettingExtension::GetJadeCoin() < m_Next->Cost())
    {
        framework::Log::Debug("Not enough jade coin");
        return;
    }
    if (m_AnimationCoinIn != nullptr)
    {
        if (m_AnimationCoinIn->IsPlaying())
        {
            // A quick second purchase finishes the running animation first, then plays it from the
            // start.
            m_AnimationCoinIn->DOComplete();
        }
        m_AnimationCoinIn->DORestart();
    }
    // One row supplies the price, the saved id and the new display, even though UpdateDetail
    // replaces m_Next.
    const DRTreasure* next = m_Next;
    // Spending is adding a negative amount: a cost of 50 is booked as -50.
    GameController::Instance().AddJadeCoin(-static_cast<double>(next->Cost()), -1, false);
    SettingExtension::SetTreasureId(next->Id());
    if (GameForm* form = GameController::Instance().GetGameForm())
    {
        form->UpdateBtnTaskStatus(true);
    }
    // The bought row becomes the current one. Buying id 3 shows level row 3 and offers row 4, or
    // switches to the top-level look when 3 is the highest.
    UpdateDetail(next);
}

// Gives the point half a button width to the right of the button's position: x 300 with width 200
// gives 400. A transform that is not a RectTransform counts as width 0, and a missing button gives
// a default vector.
engine::Vector3 TreasureUpgradeForm::GetBtnUpgradePosition() const
{
    if (BtnUpgrade == nullptr)
    {
        return {};
    }
    const auto* rect = dynamic_cast<const engine::RectTransform*>(BtnUpgrade->GetTransform());
    const float width = rect != nullptr ? rect->sizeDelta().x : 0.0f;
    // UI space is the reference screen, so the screen-width factor is 1.
    return BtnUpgrade->GetTransform()->position() + engine::Vector3(width / 2.0f, 0.0f, 0.0f);
}

void TreasureUpgradeForm::PlayUpgradeSound()
{
    SoundExtension::PlaySound(Constant::Sound::TreasureUpgrade);
}

// ---- TreasureRewardForm ----

void TreasureRewardForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    ReadFields(fields, refs);
    refs.Bind(fields, "TxtReward", TxtReward);
    refs.Bind(fields, "BtnClaim", BtnClaim);
    refs.Bind(fields, "BtnAdClaim", BtnAdClaim);
}

void TreasureRewardForm::OnInit(const std::any& userData)
{
    BaseAnimateForm::OnInit(userData);
    if (BtnClaim != nullptr)
    {
        BtnClaim->onClick().AddListener(
            [this]
            {
                SoundExtension::PlaySound(Constant::Sound::ButtonTap);
                Claim(1.0);
            });
    }
    if (BtnAdClaim != nullptr)
    {
        BtnAdClaim->onClick().AddListener(
            [this]
            {
                SoundExtension::PlaySound(Constant::Sound::ButtonTap);
                // Nothing is paid here. The form passes itself as the ad source, and the payment
                // waits for AdEvent.
                GameEntry::MobileSDK->ShowRewardVideo(*this, AdType::ClaimTreasureReward);
            });
    }
}

void TreasureRewardForm::OnOpen(const std::any& userData)
{
    BaseAnimateForm::OnOpen(userData);
    TreasureTask::RequestTable();
    m_TreasureMultiple = TreasureTask::TreasureMultiple();
    // The pointer form of any_cast gives null on another type instead of throwing. The type must
    // match exactly, so a caller has to store a `const DRTreasure*`; a non-const pointer would
    // fall back to the saved level.
    const DRTreasure* const* given = std::any_cast<const DRTreasure*>(&userData);
    m_Treasure = given != nullptr && *given != nullptr ? *given : DRTreasure::Current();
    // The chest fills while the game runs.
    TreasureTask::StartIfIdle();
    // Needs m_Treasure set above, since Reward answers 0 without a row.
    LocalizationExtension::SetPlainText(TxtReward, Utilities::FormatFloatValue(Reward()));
    GameEntry::MobileSDK->ReportRewardButtonShow(AdType::ClaimTreasureReward);
    AnimateOpen();
}

void TreasureRewardForm::OnClose(bool isShutdown, const std::any& userData)
{
    BaseAnimateForm::OnClose(isShutdown, userData);
    m_Treasure = nullptr;
}

void TreasureRewardForm::OnUpdate(float elapseSeconds, float realElapseSeconds)
{
    BaseAnimateForm::OnUpdate(elapseSeconds, realElapseSeconds);
    // When the table was still loading at opening there was no row, so the saved level is looked
    // up again until it exists.
    if (m_Treasure == nullptr)
    {
        m_Treasure = DRTreasure::Current();
    }
    // Refreshed on each update, because the filling task keeps raising the saved duration while
    // the form is open.
    LocalizationExtension::SetPlainText(TxtReward, Utilities::FormatFloatValue(Reward()));
}

double TreasureRewardForm::Reward() const
{
    return m_Treasure != nullptr ? TreasureTask::Reward(*m_Treasure) : 0.0;
}

void TreasureRewardForm::AdEvent(bool played, AdType adType)
{
    // A video that was not played, or an event for another ad type, pays nothing and leaves the
    // form open.
    if (played && adType == AdType::ClaimTreasureReward)
    {
        Claim(2.0);
    }
}

void TreasureRewardForm::Claim(double multiple)
{
    // The reward is computed anew at the claim instead of being read from the label. A reward of
    // 75 pays 75 for the plain claim and 150 after the video.
    GameController::Instance().ClaimTreasureReward(Reward() * multiple);
    AnimateClose();
}

} // namespace Pavondel2
