/*
 * Runs the dialog that shows a robber wave and the two dialogs that pay for its end. RobberForm
 * borrows the wave and its layout row from GameController when it opens, and drops both pointers
 * as soon as the wave is sent away, searched for or the form closes; the null pointers are what
 * make late video answers and second taps harmless. The reward forms share one base: opening fixes
 * the book and its count, and the close button or a finished video leads to the same Claim. The
 * derived forms supply the video type, the multiple, the jade source and any extra step.
 */
#include "game/club/robbers/RobberForms.h"

#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/Log.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/event/EventComponent.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/club/people/OfferDeliveries.h"
#include "game/club/robbers/RobberEvents.h"
#include "game/club/robbers/SmallGameRules.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/RobberInfo.h"
#include "game/data/rows/DRBook.h"
#include "game/data/rows/DRRobber.h"
#include "game/data/rows/DRRobberLayout.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/MobileSDKComponent.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/Utilities.h"
#include "game/frame/ui/UIExtension.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Pavondel2
{

// ---- RobberItem ----

void RobberItem::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "ImgRobber", ImgRobber);
    refs.Bind(fields, "TxtName", TxtName);
    refs.Bind(fields, "TxtCount", TxtCount);
    refs.Bind(fields, "TxtDesc", TxtDesc);
}

// Fills the row from the table entry of one robber, while count covers the whole rank. The picture
// is checked here because it is called directly; the texts go through the localization helpers.
void RobberItem::OnShow(const DRRobber& robber, int count)
{
    if (ImgRobber != nullptr)
    {
        ImgRobber->SetSprite("UI", robber.Image());
    }
    LocalizationExtension::SetTerm(TxtName, robber.Name());
    LocalizationExtension::SetTerm(TxtDesc, robber.Des());
    LocalizationExtension::SetPlainText(TxtCount, "x" + std::to_string(count));
}

// ---- RobberForm ----

void RobberForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    ReadFields(fields, refs);
    refs.Bind(fields, "RobberItemBig", RobberItemBig);
    refs.Bind(fields, "RobberItemMid", RobberItemMid);
    refs.Bind(fields, "RobberItemSmall", RobberItemSmall);
    refs.Bind(fields, "PanelCountDown", PanelCountDown);
    refs.Bind(fields, "TxtCountDown", TxtCountDown);
    refs.Bind(fields, "BtnFind", BtnFind);
    refs.Bind(fields, "BtnAd", BtnAd);
    refs.Bind(fields, "ImgProgress", ImgProgress);
    refs.Bind(fields, "TxtProgress", TxtProgress);
    refs.Bind(fields, "TxtDebuff", TxtDebuff);
}

void RobberForm::OnInit(const std::any& userData)
{
    BaseAnimateForm::OnInit(userData);
    // The parameter is multiplied by 60 because the timer it is compared with runs in seconds: the
    // fallback of 5 gives 300.
    m_RobberTipInterval = ArenaTables::ParamInt("Robber_Tips", 5) * 60;
    if (BtnAd != nullptr)
    {
        // The tap only asks for the video. The heart is added later in AdEvent, and only when the
        // answer says the video was played.
        BtnAd->onClick().AddListener(
            [this]
            {
                SoundExtension::PlaySound(Constant::Sound::ButtonTap);
                GameEntry::MobileSDK->ShowRewardVideo(*this, AdType::HeartRobber);
            });
    }
    if (BtnFind != nullptr)
    {
        BtnFind->onClick().AddListener([this] { OnFind(); });
    }
}

// With 3 hearts of 5 the share is 0.6, and 7 of 5 is held at 1. The early return also keeps a
// needed count of zero out of the division.
float RobberForm::HeartFill(int hearts, int needed)
{
    if (needed <= 0)
    {
        return 1.0f;
    }
    return std::clamp(static_cast<float>(hearts) / static_cast<float>(needed), 0.0f, 1.0f);
}

void RobberForm::OnOpen(const std::any& userData)
{
    BaseAnimateForm::OnOpen(userData);
    m_RobberInfo = GameController::Instance().GetRobberInfo();
    m_RobberLayout = GameController::Instance().RobberLayout();
    // Both pointers are needed, so if one is missing the other is dropped too. The remaining
    // methods then see a form without a wave, and the return skips the opening animation and the
    // ad button report.
    if (m_RobberInfo == nullptr || m_RobberLayout == nullptr)
    {
        framework::Log::Warning("The robber form opened with no wave in the club.");
        m_RobberInfo = nullptr;
        m_RobberLayout = nullptr;
        AnimateClose();
        return;
    }
    UpdateHeart();
    // The share is shown as a whole percentage, with halves going to the even number: 0.125
    // becomes 12.5 and reads 12%.
    LocalizationExtension::SetPlainText(TxtDebuff,
                                        std::to_string(SmallGameRules::RoundHalfEven(
                                            static_cast<double>(m_RobberLayout->Debuff() * 100.0f))) +
                                            "%");

    // The living robbers by rank, highest first; each row shows its rank's first robber.
    std::map<int, std::pair<const DRRobber*, int>, std::greater<>> ranks;
    const auto* robbers = GameEntry::DataTable->GetDataTable<DRRobber>();
    for (const RobberDetail& detail : m_RobberInfo->Robbers)
    {
        const DRRobber* row = robbers != nullptr ? robbers->GetDataRow(detail.RobberId) : nullptr;
        // Beaten robbers can still be in the wave's list with no health left, so they are skipped
        // here, as are ids without a table row.
        if (row == nullptr || detail.Health <= 0)
        {
            continue;
        }
        auto& rank = ranks[static_cast<int>(row->Type())];
        // A new map entry starts with a null row and a count of 0. The first robber of the rank
        // sets the row, and later ones only raise the count.
        if (rank.first == nullptr)
        {
            rank.first = row;
        }
        rank.second += 1;
    }
    // The rows are ordered from big to small and the map from high to low, so the big row gets the
    // highest living rank. With ranks 3 and 1 present, big shows 3, mid shows 1 and small is
    // hidden. A fourth rank would have no row.
    RobberItem* rows[] = {RobberItemBig, RobberItemMid, RobberItemSmall};
    auto rank = ranks.begin();
    for (std::size_t i = 0; i < std::size(rows); ++i)
    {
        // A row the template lacks is passed over without using up a rank, so the next existing
        // row shows it instead.
        if (rows[i] == nullptr)
        {
            continue;
        }
        const bool filled = rank != ranks.end();
        // The big row stays active even when no living rank is left; the other two are hidden when
        // they have nothing to show.
        rows[i]->GetSceneObject()->SetActive(filled || i == 0);
        if (filled)
        {
            rows[i]->OnShow(*rank->second.first, rank->second.second);
            ++rank;
        }
    }
    UpdateCountDown(
        std::floor(SettingExtension::GetRobberTipTimer(GameController::Instance().CurrentClubId())));
    AnimateOpen();
    // Reported only after the form has really opened, since the early return above leaves before
    // this point.
    GameEntry::MobileSDK->ReportRewardButtonShow(AdType::HeartRobber);
}

void RobberForm::UpdateHeart()
{
    if (m_RobberInfo == nullptr || m_RobberLayout == nullptr)
    {
        return;
    }
    if (ImgProgress != nullptr)
    {
        ImgProgress->SetFillAmount(HeartFill(m_RobberInfo->HeartValue, m_RobberLayout->Heart()));
    }
    LocalizationExtension::SetPlainText(TxtProgress, std::to_string(m_RobberInfo->HeartValue) + "/" +
                                                         std::to_string(m_RobberLayout->Heart()));
}

// Shows either the countdown or the find button, not both. With an interval of 300 and a timer of
// 120.4 the remaining 179.6 is cut to 179 seconds; from 300 on, the button replaces the countdown.
void RobberForm::UpdateCountDown(float timer)
{
    const bool offered = timer >= static_cast<float>(m_RobberTipInterval);
    engine::SetActiveIfPresent(PanelCountDown, !offered);
    engine::SetActiveIfPresent(BtnFind, offered);
    if (!offered)
    {
        const auto left = static_cast<int32_t>(std::floor(static_cast<float>(m_RobberTipInterval) - timer));
        LocalizationExtension::SetPlainText(TxtCountDown, Utilities::FormatSeconds(std::max(0, left)));
    }
}

// The form does not advance the timer itself. It reads the current club's stored value each frame,
// and stops doing so once the wave has been dropped.
void RobberForm::OnUpdate(float elapseSeconds, float realElapseSeconds)
{
    BaseAnimateForm::OnUpdate(elapseSeconds, realElapseSeconds);
    if (m_RobberInfo != nullptr)
    {
        UpdateCountDown(SettingExtension::GetRobberTipTimer(GameController::Instance().CurrentClubId()));
    }
}

void RobberForm::AdEvent(bool played, AdType adType)
{
    // The wave may have ended while the video played: the form closed and forgot it.
    if (!played || adType != AdType::HeartRobber || m_RobberInfo == nullptr || m_RobberLayout == nullptr)
    {
        return;
    }
    // The heart is stored on the wave record and not in the form, so UpdateHeart has to read it
    // again to refresh the bar and the text.
    m_RobberInfo->AddHeartValue(1, true);
    UpdateHeart();
    if (m_RobberInfo->HeartValue >= m_RobberLayout->Heart())
    {
        // The pointers are cleared before the event is fired, so handlers that end the wave leave
        // no stale pointer here, and another video answer during the closing animation adds
        // nothing. Heart() must therefore be read before this point.
        m_RobberInfo = nullptr;
        m_RobberLayout = nullptr;
        GameEntry::Event->Fire(this, HeartRobberEventArgs::Fill());
        AnimateClose();
    }
}

// Raises the current club's tip flag by one, closes the form and asks for the camera move.
// Dropping the wave first makes a second tap during the closing animation return at the top, so
// the flag rises once per opening.
void RobberForm::OnFind()
{
    if (m_RobberInfo == nullptr)
    {
        return;
    }
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    const int club = GameController::Instance().CurrentClubId();
    SettingExtension::SetRobberTipFlag(club, SettingExtension::GetRobberTipFlag(club) + 1);
    m_RobberInfo = nullptr;
    m_RobberLayout = nullptr;
    AnimateClose();
    GameEntry::Event->Fire(this, FindRobberEventArgs::Fill());
}

void RobberForm::OnClose(bool isShutdown, const std::any& userData)
{
    // Covers closes that did not go through OnFind or a full heart bar, so that no pointer to the
    // wave outlives the open form.
    m_RobberInfo = nullptr;
    m_RobberLayout = nullptr;
    BaseAnimateForm::OnClose(isShutdown, userData);
}

// The panel has no template field of its own; it is found as the parent of the debuff text. The
// text must stay a direct child of the panel, and the result is null when either is missing.
engine::SceneObject* RobberForm::PanelDebuff() const
{
    if (TxtDebuff == nullptr || TxtDebuff->GetSceneObject()->GetTransform()->Parent() == nullptr)
    {
        return nullptr;
    }
    return TxtDebuff->GetSceneObject()->GetTransform()->Parent()->GetSceneObject();
}

engine::Vector3 RobberForm::GetBtnFindPosition() const
{
    return UIExtension::GuideHandPosition(BtnFind, {0.4f, 0.4f}, {0.0f, 0.0f});
}

// ---- Reward forms ----

void RobberRewardForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    ReadFields(fields, refs);
    refs.Bind(fields, "BtnAdClaim", BtnAdClaim);
    refs.Bind(fields, "TxtJadeCoin", TxtJadeCoin);
    refs.Bind(fields, "TxtBook", TxtBook);
    refs.Bind(fields, "ImgBook", ImgBook);
}

void RobberRewardForm::OnInit(const std::any& userData)
{
    BaseAnimateForm::OnInit(userData);
    if (BtnAdClaim != nullptr)
    {
        BtnAdClaim->onClick().AddListener(
            [this]
            {
                SoundExtension::PlaySound(Constant::Sound::ButtonTap);
                OnAdButton();
            });
    }
}

// Derived forms can replace this step, as RobberKillForm does, while the button listener set in
// OnInit stays the same.
void RobberRewardForm::OnAdButton()
{
    GameEntry::MobileSDK->ShowRewardVideo(*this, VideoType());
}

void RobberRewardForm::OnOpen(const std::any& userData)
{
    BaseAnimateForm::OnOpen(userData);
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. The caller
    // must pass exactly a const DRRobberLayout*; a pointer to a non-const row would not match and
    // the form would close.
    const auto* layout = std::any_cast<const DRRobberLayout*>(&userData);
    m_RobberLayout = layout != nullptr ? *layout : nullptr;
    // Reset before the early return, so a reopened form cannot keep the book of an earlier reward.
    m_BookId = 0;
    m_BookCount = 0;
    if (m_RobberLayout == nullptr)
    {
        framework::Log::Warning("A robber reward form opened without the club's RobberLayout row.");
        AnimateClose();
        return;
    }
    LocalizationExtension::SetPlainText(TxtJadeCoin, Utilities::FormatFloatValue(m_RobberLayout->Reward()));
    if (const auto book = m_RobberLayout->GetBookReward())
    {
        m_BookId = book->Id;
        // The count is drawn once per opening and kept, so the number shown is the one Claim
        // starts from. Ordering the bounds lets a row with Min 3 and Max 1 still draw from 1 to 3.
        m_BookCount = engine::Random::Shared().RangeInclusive(std::min(book->Min, book->Max),
                                                              std::max(book->Min, book->Max));
    }
    if (TxtBook != nullptr)
    {
        TxtBook->GetSceneObject()->SetActive(m_BookId > 0 && m_BookCount > 0);
        LocalizationExtension::SetPlainText(TxtBook, "x" + std::to_string(m_BookCount));
    }
    const auto* books = GameEntry::DataTable->GetDataTable<DRBook>();
    const DRBook* book = books != nullptr && m_BookId > 0 ? books->GetDataRow(m_BookId) : nullptr;
    if (ImgBook != nullptr)
    {
        // The icon also needs the book's table row. Without it the picture is hidden, but the
        // count stays visible and Claim still adds the copies, because both depend only on the id
        // and the count.
        ImgBook->GetSceneObject()->SetActive(book != nullptr && m_BookCount > 0);
        if (book != nullptr)
        {
            ImgBook->SetSprite("UI", book->Icon());
        }
    }
    AnimateOpen();
    GameEntry::MobileSDK->ReportRewardButtonShow(VideoType());
}

void RobberRewardForm::OnClose(bool isShutdown, const std::any& userData)
{
    BaseAnimateForm::OnClose(isShutdown, userData);
    // A null layout marks the form as closed: IsOpen turns false and Claim returns without paying.
    m_RobberLayout = nullptr;
    m_BookId = 0;
    m_BookCount = 0;
}

// Closing is itself a claim at the single multiple, so the player does not lose the reward by
// declining the video.
void RobberRewardForm::OnBtnCloseClicked()
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    Claim(1.0f);
}

// An unfinished video or one of another type leaves the form open, and the reward can still be
// claimed either way.
void RobberRewardForm::AdEvent(bool played, AdType adType)
{
    if (played && adType == VideoType())
    {
        Claim(VideoMultiple());
    }
}

// A count of 3 at 1.5 gives 4.5 and pays 4 copies, while 5 at 1.5 gives 7.5 and pays 8.
int RobberRewardForm::BookCopies(int count, float multiple)
{
    return SmallGameRules::RoundHalfEven(static_cast<double>(static_cast<float>(count) * multiple));
}

void RobberRewardForm::Claim(float multiple)
{
    // This check makes the reward payable once per opening: the first claim clears the layout at
    // its end, so a second tap or a late video answer stops here.
    if (m_RobberLayout == nullptr)
    {
        return;
    }
    const double jade = static_cast<double>(m_RobberLayout->Reward()) * multiple;
    GameController::Instance().AddJadeCoin(jade, JadeSource(), false);
    int copies = 0;
    if (m_BookId > 0 && m_BookCount > 0)
    {
        // The copies are added to the stored total for this book. Without a book, copies stays 0
        // and the log and the message still receive it.
        copies = BookCopies(m_BookCount, multiple);
        SettingExtension::SetBookCount(m_BookId, SettingExtension::GetBookCount(m_BookId) + copies);
    }
    framework::Log::Info("The robber reward is claimed x{0}: {1} jade, {2} of book {3}.", multiple, jade,
                         copies, m_BookId);
    UIExtension::ShowMessageForm(*GameEntry::UI, 0.0, jade, m_BookId, copies);
    // The hook runs after payment and while the layout is still set; the layout is dropped only
    // afterwards.
    OnClaimed(multiple);
    m_RobberLayout = nullptr;
    AnimateClose();
}

void RobberKillForm::OnInit(const std::any& userData)
{
    RobberRewardForm::OnInit(userData);
    // The member's current value serves as the fallback, so the 2.0 from the class applies when
    // the parameter is absent.
    m_RobberKillAd = ArenaTables::ParamFloat("Robber_Kill_AD", m_RobberKillAd);
}

void RobberKillForm::OnAdButton()
{
    // In the tutorial the multiplied claim needs no video.
    if (SettingExtension::GetStepId() <= Constant::Configs::GuideStep::Robber)
    {
        // Uses the same multiple as a finished video and goes straight to Claim, so AdEvent takes
        // no part.
        Claim(m_RobberKillAd);
        return;
    }
    RobberRewardForm::OnAdButton();
}

void RobberHeartForm::OnInit(const std::any& userData)
{
    RobberRewardForm::OnInit(userData);
    // Two separate settings: this one multiplies the reward after a video, and the pair below is
    // the range for the size of the car.
    m_RobberHeartReward = ArenaTables::ParamFloat("Robber_Heart_Reward", m_RobberHeartReward);
    m_RobberHeartAd = ArenaTables::ParamIntPair("Robber_Heart_AD", m_RobberHeartAd);
}

// Runs for the plain and the multiplied claim alike, since the multiple is ignored. The pair 3 and
// 6 draws from 3 to 5; an equal pair such as 4 and 4 would leave 3 as the top, so the inner max
// lifts it back to 4.
void RobberHeartForm::OnClaimed(float /*multiple*/)
{
    const int least = std::min(m_RobberHeartAd.first, m_RobberHeartAd.second);
    const int most = std::max(m_RobberHeartAd.first, m_RobberHeartAd.second);
    // The greatest is excluded.
    OfferDeliveries::SendCar(engine::Random::Shared().RangeInclusive(least, std::max(least, most - 1)));
}

} // namespace Pavondel2
