#include "game/adventure/AdventureForm.h"

#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/Log.h"
#include "framework/datatable/DataTableComponent.h"
#include "game/adventure/AdventureMode.h"
#include "game/adventure/AdventureRules.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/AdventureInfo.h"
#include "game/data/rows/DRAdventureEntity.h"
#include "game/data/rows/DRAdventureMapInfo.h"
#include "game/data/rows/DRChapter.h"
#include "game/data/rows/DRSculptureUpgrade.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/MobileSDKComponent.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/Utilities.h"
#include "game/frame/ui/UIExtension.h"

#include <algorithm>
#include <string>

namespace Pavondel2
{

namespace
{

constexpr int kFigureCount = 30;
constexpr int kDecorationCount = 13;

// What stands in an obstacle area, in area units from its left edge and middle height: the doors
// of the six lanes, the river with its stones, the rocks of the mountain routes.
struct Decoration
{
    const char* Sprite;
    float X;
    float Y;
    float Width;
    float Height;
};

std::vector<Decoration> DecorationsOf(AdventureType type)
{
    std::vector<Decoration> out;
    switch (type)
    {
    case AdventureType::Force:
        for (int lane = 0; lane < 6; ++lane)
        {
            const float y = -2.5f + static_cast<float>(lane);
            out.push_back({"StoneDoor", 5.0f, y, 0.45f, 0.9f});
            out.push_back({"StoneDoor", 10.0f, y, 0.45f, 0.9f});
        }
        break;
    case AdventureType::Agility:
        out.push_back({"River", 8.0f, 0.0f, 10.0f, 6.6f});
        for (int lane = 0; lane < 3; ++lane)
        {
            for (int stone = 0; stone < 4; ++stone)
            {
                out.push_back({"Stone", 4.4f + 2.4f * static_cast<float>(stone),
                               -2.5f + 2.5f * static_cast<float>(lane), 0.9f, 0.55f});
            }
        }
        break;
    case AdventureType::Skill:
        out.push_back({"Rock", 8.0f, 0.0f, 6.0f, 6.2f});
        for (int lane = 0; lane < 3; ++lane)
        {
            for (int rock = 0; rock < 3; ++rock)
            {
                out.push_back({"Rock", 5.0f + 3.0f * static_cast<float>(rock),
                               -2.5f + 2.5f * static_cast<float>(lane), 1.2f, 0.8f});
            }
        }
        break;
    default:
        break;
    }
    return out;
}
// Screen pixels per world unit of the run's row of areas.
constexpr float kPixelsPerUnit = 100.0f;

// The chance shown for a group: the chapter's rate at 1x, 2x or 3x the adventurers it needs.
float WinRateFor(const DRChapter& chapter, int count)
{
    const auto& rates = chapter.WinRates();
    if (rates.empty())
    {
        return 1.0f;
    }
    const int need = std::max(1, chapter.ConditionValue());
    const int multiple = std::clamp(count / need, 1, static_cast<int>(rates.size()));
    return rates[static_cast<size_t>(multiple - 1)];
}

// Skip offers by win-rate range: a likelier run that failed is offered the skip more often.
const std::vector<AdventureRules::SkipRange> kSkipRanges{
    {0.0f, 0.5f, 0.3f}, {0.5f, 0.8f, 0.5f}, {0.8f, 1.01f, 1.0f}};

const char* StageTerm(AdventureType type)
{
    switch (type)
    {
    case AdventureType::Force:
        return "Adventure_StoneDoor";
    case AdventureType::Agility:
        return "Adventure_StoneRiver";
    case AdventureType::Skill:
        return "Adventure_Mountain";
    case AdventureType::Destination:
        return "Adventure_Destination";
    default:
        return "Adventure_Start";
    }
}

const char* AreaSprite(AdventureType type)
{
    switch (type)
    {
    case AdventureType::Force:
        return "Tile_Force";
    case AdventureType::Agility:
        return "Tile_Agility";
    case AdventureType::Skill:
        return "Tile_Skill";
    case AdventureType::Destination:
        return "Tile_End";
    default:
        return "Tile_Start";
    }
}

// Seconds a ghost takes to rise and fade where its adventurer fell.
constexpr float kGhostSeconds = 1.5f;

void Show(engine::SceneObject* object, bool active)
{
    if (object != nullptr)
    {
        object->SetActive(active);
    }
}

void Show(engine::Button* button, bool active)
{
    if (button != nullptr)
    {
        button->GetSceneObject()->SetActive(active);
    }
}

} // namespace

void AdventureForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "TxtLevel", TxtLevel);
    refs.Bind(fields, "TxtLive", TxtLive);
    refs.Bind(fields, "TxtStage", TxtStage);
    refs.Bind(fields, "BtnFastForward", BtnFastForward);
    refs.Bind(fields, "TxtFastForward", TxtFastForward);
    refs.Bind(fields, "Field", Field);
    m_Figures.assign(kFigureCount, nullptr);
    for (int i = 0; i < kFigureCount; ++i)
    {
        refs.Bind(fields, "Figure" + std::to_string(i), m_Figures[static_cast<size_t>(i)]);
    }
    for (size_t i = 0; i < AreaImages.size(); ++i)
    {
        refs.Bind(fields, "Area" + std::to_string(i), AreaImages[i]);
    }
    m_Decorations.assign(kDecorationCount, nullptr);
    for (int i = 0; i < kDecorationCount; ++i)
    {
        refs.Bind(fields, "Deco" + std::to_string(i), m_Decorations[static_cast<size_t>(i)]);
    }
    refs.Bind(fields, "PanelResult", PanelResult);
    refs.Bind(fields, "TxtResult", TxtResult);
    refs.Bind(fields, "PanelReward", PanelReward);
    refs.Bind(fields, "TxtRewardCoin", TxtRewardCoin);
    refs.Bind(fields, "TxtRewardJadeCoin", TxtRewardJadeCoin);
    refs.Bind(fields, "BtnClaim", BtnClaim);
    refs.Bind(fields, "BtnAdClaim", BtnAdClaim);
    refs.Bind(fields, "BtnBack", BtnBack);
    refs.Bind(fields, "BtnSkip", BtnSkip);
}

void AdventureForm::OnInit(const std::any& userData)
{
    UGuiForm::OnInit(userData);
    auto bind = [](engine::Button* button, auto handler)
    {
        if (button != nullptr)
        {
            button->onClick().AddListener(
                [handler]
                {
                    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
                    handler();
                });
        }
    };
    bind(BtnFastForward, [this] { SetFastForward(!m_FastForward); });
    bind(BtnClaim, [this] { Claim(1); });
    bind(BtnAdClaim,
         [this]
         {
             if (!m_Claimed)
             {
                 GameEntry::MobileSDK->ShowRewardVideo(*this, AdType::ClaimAdventureReward);
             }
         });
    bind(BtnBack, [] { GameController::Instance().LoadingBusinessMode(false); });
    bind(BtnSkip, [this] { GameEntry::MobileSDK->ShowRewardVideo(*this, AdType::SkipAdventure); });
    std::erase(m_Figures, nullptr);
    std::erase(m_Decorations, nullptr);
    m_FigureGhost.assign(m_Figures.size(), -1);
    m_GhostSeconds.assign(m_Figures.size(), 0.0f);
}

void AdventureForm::OnOpen(const std::any& userData)
{
    UGuiForm::OnOpen(userData);
    const auto* mode = std::any_cast<AdventureMode*>(&userData);
    m_Mode = mode != nullptr ? *mode : nullptr;
    m_StartCurrentChapter = m_Mode == nullptr;
    m_Started = false;
    m_Claimed = false;
    m_FastForward = false;
    m_RewardCoin = 0.0;
    m_RewardJadeCoin = 0.0;
    m_LoadingLeft = LoadingSeconds;
    std::fill(m_FigureGhost.begin(), m_FigureGhost.end(), -1);
    std::fill(m_GhostSeconds.begin(), m_GhostSeconds.end(), 0.0f);
    Show(PanelResult, false);
    SetFastForward(false);
    if (m_Mode == nullptr || m_Mode->Chapter() == nullptr)
    {
        return;
    }
    m_Live = m_Mode->AdventurerCount();
    if (TxtLevel != nullptr)
    {
        LocalizationExtension::SetTerm(*TxtLevel, "Chapter");
        LocalizationExtension::SetParameterValue(*TxtLevel, "0", m_Mode->Chapter()->Chapter());
    }
    m_Mode->ShowNonAdventureArea();
    ShowLive();
    LocalizationExtension::SetTerm(TxtStage, StageTerm(AdventureType::None));
    DrawField(0.0f);
}

void AdventureForm::OnUpdate(float elapseSeconds, float realElapseSeconds)
{
    UGuiForm::OnUpdate(elapseSeconds, realElapseSeconds);
    if (m_StartCurrentChapter)
    {
        // Started from outside a run: the club's current chapter with every trainee of its kind.
        m_StartCurrentChapter = false;
        GameController& controller = GameController::Instance();
        AdventureInfo* info = controller.GetAdventureInfo();
        ChapterInfo* node = info != nullptr ? info->GetCurrentChapterInfo() : nullptr;
        auto* chapters = GameEntry::DataTable->GetDataTable<DRChapter>();
        const DRChapter* chapter = nullptr;
        if (node != nullptr && chapters != nullptr)
        {
            chapter = chapters->GetDataRow(
                [info, node](const DRChapter& row)
                {
                    return row.AdventureMapId() == info->AdventureMapId && row.Chapter() == node->Id &&
                           row.SubChapter() <= 0;
                });
        }
        Close(true);
        if (chapter == nullptr || chapter->Type() != ChapterType::Normal)
        {
            framework::Log::Warning("No adventure chapter to run in the current map.");
            return;
        }
        auto* entities = GameEntry::DataTable->GetDataTable<DRAdventureEntity>();
        const DRAdventureEntity* entity =
            entities != nullptr ? entities->GetDataRow(chapter->AdventureEntityId()) : nullptr;
        const int count =
            entity != nullptr
                ? SettingExtension::GetInnerTraineeCount(SettingExtension::GetCurrentClubId(), entity->Type())
                : 0;
        controller.StartAdventureMode(
            AdventureModeData::Create(WinRateFor(*chapter, count), count, chapter, nullptr));
        return;
    }
    if (m_Mode == nullptr)
    {
        return;
    }
    if (!m_Started)
    {
        m_LoadingLeft -= realElapseSeconds;
        if (m_LoadingLeft <= 0.0f && m_Mode->IsReady())
        {
            m_Started = true;
            m_Mode->StartAdventure();
        }
    }
    DrawField(elapseSeconds);
}

void AdventureForm::OnClose(bool isShutdown, const std::any& userData)
{
    m_Mode = nullptr;
    m_RewardCoin = 0.0;
    m_RewardJadeCoin = 0.0;
    UGuiForm::OnClose(isShutdown, userData);
}

void AdventureForm::Pass(int passIndex)
{
    if (m_Mode == nullptr)
    {
        return;
    }
    const auto areas = m_Mode->Areas();
    const size_t next = static_cast<size_t>(passIndex) + 1;
    if (next < areas.size())
    {
        LocalizationExtension::SetTerm(TxtStage, StageTerm(areas[next]->Type()));
    }
}

void AdventureForm::Dead()
{
    m_Live = std::max(0, m_Live - 1);
    ShowLive();
}

void AdventureForm::ShowLive()
{
    if (TxtLive == nullptr || m_Mode == nullptr || m_Mode->Chapter() == nullptr)
    {
        return;
    }
    LocalizationExtension::SetTerm(*TxtLive, "Adventure_Live");
    LocalizationExtension::SetParameterValue(*TxtLive, "0", m_Live);
    LocalizationExtension::SetParameterValue(*TxtLive, "1", m_Mode->Chapter()->ConditionValue());
}

void AdventureForm::SetFastForward(bool active)
{
    m_FastForward = active;
    LocalizationExtension::SetTerm(TxtFastForward, active ? "Adventure_Speed2" : "Adventure_Speed1");
    if (m_Mode != nullptr)
    {
        m_Mode->SetFastForward(active);
    }
}

void AdventureForm::AdventureCompleted(bool success, float winRate)
{
    Show(PanelResult, true);
    Show(BtnFastForward, false);
    LocalizationExtension::SetTerm(TxtResult, success ? "Adventure_Success" : "Adventure_Fail");
    Show(PanelReward, success);
    Show(BtnClaim, success);
    Show(BtnAdClaim, success);
    Show(BtnBack, !success);
    Show(BtnSkip, !success && AdventureRules::ShouldShowSkip(winRate, kSkipRanges, engine::Random::Shared()));
    if (!success || m_Mode == nullptr || m_Mode->Chapter() == nullptr)
    {
        return;
    }
    const DRChapter& chapter = *m_Mode->Chapter();
    float bonus = 0.0f;
    if (auto* upgrades = GameEntry::DataTable->GetDataTable<DRSculptureUpgrade>())
    {
        if (const DRSculptureUpgrade* row = upgrades->GetDataRow(
                [](const DRSculptureUpgrade& r)
                { return r.Type() == DRSculptureUpgrade::UpgradeType::AdventureReward; }))
        {
            bonus = row->GetSculptureAddtion();
        }
    }
    std::optional<float> doubleReward;
    if (AdventureInfo* info = GameController::Instance().GetAdventureInfo())
    {
        if (AdventureItemInfo* item = info->GetAdventureItemInfo(DRAdventureMapInfo::ItemType::DoubleReward))
        {
            auto* infos = GameEntry::DataTable->GetDataTable<DRAdventureMapInfo>();
            if (const DRAdventureMapInfo* row = infos != nullptr ? infos->GetDataRow(item->Id) : nullptr)
            {
                doubleReward = row->FloatValue();
            }
        }
    }
    m_RewardCoin = AdventureRules::RewardCoin(chapter.Coin(), bonus, doubleReward);
    m_RewardJadeCoin = AdventureRules::RewardJadeCoin(chapter.JadeCoin(), bonus);
    LocalizationExtension::SetPlainText(TxtRewardCoin, Utilities::FormatFloatValue(m_RewardCoin));
    LocalizationExtension::SetPlainText(TxtRewardJadeCoin, Utilities::FormatFloatValue(m_RewardJadeCoin));
}

void AdventureForm::Claim(int multiple)
{
    // One run pays once, or twice after the video; both buttons go at the first claim.
    if (m_Claimed || m_Mode == nullptr || m_Mode->Chapter() == nullptr)
    {
        return;
    }
    m_Claimed = true;
    if (BtnClaim != nullptr)
    {
        BtnClaim->SetInteractable(false);
    }
    if (BtnAdClaim != nullptr)
    {
        BtnAdClaim->SetInteractable(false);
    }
    const DRChapter& chapter = *m_Mode->Chapter();
    GameController& controller = GameController::Instance();
    const double coin = m_RewardCoin * multiple;
    const double jade = m_RewardJadeCoin * multiple;
    controller.AddCoin(coin, false);
    controller.AddJadeCoin(jade, 1, false);
    const int books = chapter.BookCount() * multiple;
    if (books > 0)
    {
        SettingExtension::SetBookCount(chapter.BookId(),
                                       SettingExtension::GetBookCount(chapter.BookId()) + books);
    }
    controller.LoadingBusinessMode(false);
    if (books > 0)
    {
        UIExtension::ShowMessageForm(*GameEntry::UI, coin, jade, chapter.BookId(), books);
    }
    else
    {
        UIExtension::ShowMessageForm(*GameEntry::UI, coin, jade);
    }
}

void AdventureForm::AdEvent(bool played, AdType adType)
{
    if (!played)
    {
        return;
    }
    if (adType == AdType::SkipAdventure && m_Mode != nullptr)
    {
        m_Mode->PassChapter();
        GameController::Instance().LoadingBusinessMode(true);
    }
    else if (adType == AdType::ClaimAdventureReward)
    {
        Claim(2);
    }
}

void AdventureForm::DrawField(float elapseSeconds)
{
    if (m_Mode == nullptr || Field == nullptr)
    {
        return;
    }
    const auto& all = m_Mode->AllAdventurers();
    // The view follows the front of the living group, kept inside the row of areas.
    float front = 0.0f;
    for (const auto& a : all)
    {
        if (!a->Dead)
        {
            front = std::max(front, a->X);
        }
    }
    const auto areas = m_Mode->Areas();
    const float total = areas.empty() ? 0.0f : areas.back()->Left() + areas.back()->Width();
    const float view = Field->rect().width / kPixelsPerUnit;
    const float viewLeft = std::clamp(front - view * 0.6f, 0.0f, std::max(0.0f, total - view));
    for (size_t i = 0; i < AreaImages.size(); ++i)
    {
        engine::Image* image = AreaImages[i];
        if (image == nullptr)
        {
            continue;
        }
        image->GetSceneObject()->SetActive(i < areas.size());
        if (i >= areas.size())
        {
            continue;
        }
        image->SetSprite("Adventure", AreaSprite(areas[i]->Type()));
        auto* rect = image->GetSceneObject()->GetComponent<engine::RectTransform>();
        rect->SetAnchoredPosition({(areas[i]->Left() - viewLeft) * kPixelsPerUnit, 0.0f});
        rect->SetSizeDelta({areas[i]->Width() * kPixelsPerUnit, rect->sizeDelta().y});
    }
    const AdventureArea* obstacle = areas.size() > 1 ? areas[1] : nullptr;
    const auto decorations =
        obstacle != nullptr ? DecorationsOf(obstacle->Type()) : std::vector<Decoration>{};
    for (size_t i = 0; i < m_Decorations.size(); ++i)
    {
        engine::Image* image = m_Decorations[i];
        image->GetSceneObject()->SetActive(i < decorations.size());
        if (i >= decorations.size())
        {
            continue;
        }
        const Decoration& d = decorations[i];
        image->SetSprite("Adventure", d.Sprite);
        auto* rect = image->GetSceneObject()->GetComponent<engine::RectTransform>();
        rect->SetAnchoredPosition(
            {(obstacle->Left() + d.X - viewLeft) * kPixelsPerUnit, d.Y * kPixelsPerUnit});
        rect->SetSizeDelta({d.Width * kPixelsPerUnit, d.Height * kPixelsPerUnit});
    }
    for (size_t i = 0; i < m_Figures.size(); ++i)
    {
        engine::Image* figure = m_Figures[i];
        const Adventurer* a = i < all.size() ? all[i].get() : nullptr;
        float& ghost = m_GhostSeconds[i];
        if (a != nullptr && a->Dead)
        {
            ghost += elapseSeconds;
        }
        const bool shown = a != nullptr && (!a->Dead || ghost < kGhostSeconds);
        figure->GetSceneObject()->SetActive(shown);
        if (!shown)
        {
            continue;
        }
        const bool dead = a->Dead;
        if (m_FigureGhost[i] != static_cast<int>(dead))
        {
            m_FigureGhost[i] = static_cast<int>(dead);
            figure->SetSprite("Adventure", dead ? "Ghost" : "Adventurer");
        }
        // A dead adventurer's ghost rises from where it fell and fades out.
        const float rise = dead ? ghost / kGhostSeconds : 0.0f;
        figure->SetColor(dead ? engine::Color{1.0f, 1.0f, 1.0f, 1.0f - rise} : engine::Color::White());
        auto* rect = figure->GetSceneObject()->GetComponent<engine::RectTransform>();
        rect->SetAnchoredPosition(
            {(a->X - viewLeft) * kPixelsPerUnit, (a->Y + rise * 1.5f) * kPixelsPerUnit});
    }
}

} // namespace Pavondel2
