#include "game/club/robbers/RobberForms.h"

#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/Log.h"
#include "framework/datatable/DataTableComponent.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/club/people/OfferDeliveries.h"
#include "game/club/robbers/SmallGameRules.h"
#include "game/data/SettingExtension.h"
#include "game/data/rows/DRBook.h"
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

namespace Pavondel2
{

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

void RobberRewardForm::OnAdButton()
{
    GameEntry::MobileSDK->ShowRewardVideo(*this, VideoType());
}

void RobberRewardForm::OnOpen(const std::any& userData)
{
    BaseAnimateForm::OnOpen(userData);
    const auto* layout = std::any_cast<const DRRobberLayout*>(&userData);
    m_RobberLayout = layout != nullptr ? *layout : nullptr;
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
    m_RobberLayout = nullptr;
    m_BookId = 0;
    m_BookCount = 0;
}

void RobberRewardForm::OnBtnCloseClicked()
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    Claim(1.0f);
}

void RobberRewardForm::AdEvent(bool played, AdType adType)
{
    if (played && adType == VideoType())
    {
        Claim(VideoMultiple());
    }
}

int RobberRewardForm::BookCopies(int count, float multiple)
{
    return SmallGameRules::RoundHalfEven(static_cast<double>(static_cast<float>(count) * multiple));
}

void RobberRewardForm::Claim(float multiple)
{
    if (m_RobberLayout == nullptr)
    {
        return;
    }
    const double jade = static_cast<double>(m_RobberLayout->Reward()) * multiple;
    GameController::Instance().AddJadeCoin(jade, JadeSource(), false);
    int copies = 0;
    if (m_BookId > 0 && m_BookCount > 0)
    {
        copies = BookCopies(m_BookCount, multiple);
        SettingExtension::SetBookCount(m_BookId, SettingExtension::GetBookCount(m_BookId) + copies);
    }
    framework::Log::Info("The robber reward is claimed x{0}: {1} jade, {2} of book {3}.", multiple, jade,
                         copies, m_BookId);
    UIExtension::ShowMessageForm(*GameEntry::UI, 0.0, jade, m_BookId, copies);
    OnClaimed(multiple);
    m_RobberLayout = nullptr;
    AnimateClose();
}

void RobberKillForm::OnInit(const std::any& userData)
{
    RobberRewardForm::OnInit(userData);
    m_RobberKillAd = ArenaTables::ParamFloat("Robber_Kill_AD", m_RobberKillAd);
}

void RobberKillForm::OnAdButton()
{
    // In the tutorial the multiplied claim needs no video.
    if (SettingExtension::GetStepId() <= Constant::Configs::GuideStep::Robber)
    {
        Claim(m_RobberKillAd);
        return;
    }
    RobberRewardForm::OnAdButton();
}

void RobberHeartForm::OnInit(const std::any& userData)
{
    RobberRewardForm::OnInit(userData);
    m_RobberHeartReward = ArenaTables::ParamFloat("Robber_Heart_Reward", m_RobberHeartReward);
    m_RobberHeartAd = ArenaTables::ParamIntPair("Robber_Heart_AD", m_RobberHeartAd);
}

void RobberHeartForm::OnClaimed(float /*multiple*/)
{
    const int least = std::min(m_RobberHeartAd.first, m_RobberHeartAd.second);
    const int most = std::max(m_RobberHeartAd.first, m_RobberHeartAd.second);
    // The greatest is excluded.
    OfferDeliveries::SendCar(engine::Random::Shared().RangeInclusive(least, std::max(least, most - 1)));
}

} // namespace Pavondel2
