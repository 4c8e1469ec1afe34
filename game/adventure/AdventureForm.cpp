/*
 * Drives the screen laid over an adventure run: a loading cover, the three stage markers, the
 * survivor count, the speed switch and the result with its rewards. OnOpen takes the AdventureMode
 * from the user data; without one, the first OnUpdate closes the form and starts the current
 * chapter instead. With one, OnUpdate starts the run once the cover time is over and the mode is
 * ready. Pass, Dead and AdventureCompleted then report progress, and the last works out the
 * rewards. These roll up in OnUpdate after a delay or a statue popup, and Claim pays them,
 * directly or through AdEvent after a video.
 */
#include "game/adventure/AdventureForm.h"

#include "engine/assets/AssetFields.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/Log.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/ui/UIComponent.h"
#include "game/adventure/AdventureMode.h"
#include "game/adventure/AdventureRules.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/AdventureInfo.h"
#include "game/data/records/StatueInfo.h"
#include "game/data/rows/DRAdventureEntity.h"
#include "game/data/rows/DRAdventureMapInfo.h"
#include "game/data/rows/DRChapter.h"
#include "game/data/rows/DRSculpture.h"
#include "game/data/rows/DRSculptureUpgrade.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/MobileSDKComponent.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/UIFormId.h"
#include "game/frame/Utilities.h"
#include "game/frame/ui/UIExtension.h"

#include <algorithm>
#include <string>

namespace Pavondel2
{

namespace
{

// The chance shown for a group: the chapter's rate at 1x, 2x or 3x the adventurers it needs.
float WinRateFor(const DRChapter& chapter, int count)
{
    // An empty rate list counts as a certain win; returning here also keeps the upper bound of the
    // clamp below at 1 or more.
    const auto& rates = chapter.WinRates();
    if (rates.empty())
    {
        return 1.0f;
    }
    // A need of 0 or less is raised to 1 so that the division below is always defined.
    const int need = std::max(1, chapter.ConditionValue());
    // Whole multiples only: with a need of 2 and three rates, 5 adventurers give 5 / 2 = 2 and so
    // the second rate, while 1 gives 0, is clamped to 1 and still gets the first. More than three
    // times the need stays at the last rate.
    const int multiple = std::clamp(count / need, 1, static_cast<int>(rates.size()));
    return rates[static_cast<size_t>(multiple - 1)];
}

// Localization key of a stage's label. None falls to the default, so a run whose entity row is
// missing labels its middle stage like the start.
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

// Each stage's label in the colour of its kind.
const char* StageColour(AdventureType type)
{
    switch (type)
    {
    case AdventureType::Force:
        return "#AD4646";
    case AdventureType::Agility:
        return "#5C78B8";
    case AdventureType::Skill:
        return "#D29348";
    // The start and the destination share this neutral tone; just the three obstacle kinds have
    // their own.
    default:
        return "#323232";
    }
}

// Null is accepted, so callers can show or hide a panel without checking that the template bound
// it.
void Show(engine::SceneObject* object, bool active)
{
    if (object != nullptr)
    {
        object->SetActive(active);
    }
}

// Switches the whole object that carries the button, not just the button component.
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
    for (size_t i = 0; i < Stages.size(); ++i)
    {
        // The template names the stages Stage0, Stage1 and so on, in the order in which the group
        // passes them.
        refs.Bind(fields, "Stage" + std::to_string(i), Stages[i]);
    }
    refs.Bind(fields, "ImgStageArrow", ImgStageArrow);
    refs.Bind(fields, "BtnFastForward", BtnFastForward);
    refs.Bind(fields, "TxtFastForward", TxtFastForward);
    refs.Bind(fields, "PanelLoading", PanelLoading);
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
    UIExtension::OnTap(BtnFastForward, [this] { SetFastForward(!m_FastForward); });
    UIExtension::OnTap(BtnClaim, [this] { Claim(1); });
    UIExtension::OnTap(BtnAdClaim,
                       [this]
                       {
                           // Once a claim has been made no video is offered, since Claim would
                           // refuse to pay for it.
                           if (!m_Claimed)
                           {
                               GameEntry::MobileSDK->ShowRewardVideo(*this, AdType::ClaimAdventureReward);
                           }
                       });
    UIExtension::OnTap(BtnBack, [] { GameController::Instance().LoadingBusinessMode(false); });
    UIExtension::OnTap(BtnSkip,
                       [this] { GameEntry::MobileSDK->ShowRewardVideo(*this, AdType::SkipAdventure); });
}

void AdventureForm::OnOpen(const std::any& userData)
{
    UGuiForm::OnOpen(userData);
    // The pointer form of any_cast gives null instead of throwing when the user data is empty or
    // holds another type; both cases then count as opening without a run.
    const auto* mode = std::any_cast<AdventureMode*>(&userData);
    m_Mode = mode != nullptr ? *mode : nullptr;
    m_StartCurrentChapter = m_Mode == nullptr;
    m_Started = false;
    m_Claimed = false;
    m_FastForward = false;
    m_RewardCoin = 0.0;
    m_RewardJadeCoin = 0.0;
    m_LoadingLeft = LoadingSeconds;
    // -1 marks the roll as idle, so RollRewards does nothing until StartRollingRewards sets the
    // shown amounts to 0.
    m_ShownCoin = -1.0;
    m_ShownJadeCoin = -1.0;
    m_StatuePopup.reset();
    m_ResultDelay = 0.0f;
    Show(PanelResult, false);
    Show(BtnFastForward, true);
    // The cover hides the switch from the club to the run's scene.
    Show(PanelLoading, m_Mode != nullptr);
    if (PanelLoading != nullptr)
    {
        if (auto* group = PanelLoading->GetComponent<engine::CanvasGroup>())
        {
            // A fade left from an earlier opening has to stop before the alpha is restored, or it
            // would go on dimming the cover and hide it when it completes.
            engine::DOKill(group);
            group->SetAlpha(1.0f);
        }
    }
    // Called ahead of the early return so that the label is reset without a mode too;
    // SetFastForward copes with a null mode.
    SetFastForward(false);
    if (m_Mode == nullptr || m_Mode->Chapter() == nullptr)
    {
        return;
    }
    // The form keeps its own survivor count from here on; Dead lowers it one by one.
    m_Live = m_Mode->AdventurerCount();
    if (TxtLevel != nullptr)
    {
        LocalizationExtension::SetTerm(*TxtLevel, "Chapter");
        LocalizationExtension::SetParameterValue(*TxtLevel, "0", m_Mode->Chapter()->Chapter());
    }
    m_Mode->ShowNonAdventureArea();
    ShowLive();
    // One kind per stage: start, the obstacle of this run, destination. The loop below indexes
    // this array with the stage number, so Stages must not grow beyond it.
    const AdventureType kinds[] = {AdventureType::None,
                                   m_Mode->AdventureEntity() != nullptr ? m_Mode->AdventureEntity()->Type()
                                                                        : AdventureType::None,
                                   AdventureType::Destination};
    for (size_t i = 0; i < Stages.size(); ++i)
    {
        if (Stages[i] == nullptr)
        {
            continue;
        }
        if (engine::Transform* label = Stages[i]->GetTransform()->Find("TxtStage"))
        {
            auto* text = label->GetSceneObject()->GetComponent<engine::Text>();
            LocalizationExtension::SetTerm(text, StageTerm(kinds[i]));
            if (text != nullptr)
            {
                // A colour string that doesn't parse falls back to black.
                text->SetColor(engine::ParseHexColor(StageColour(kinds[i])).value_or(engine::Color::Black()));
            }
        }
        // The first stage begins as under way and the others as locked.
        SetStageState(i, i == 0 ? 1 : 0);
    }
}

// States are 0 locked, 1 under way and 2 passed; any other value shows the lock. An index out of
// range or an unbound stage is ignored.
void AdventureForm::SetStageState(size_t index, int state)
{
    engine::SceneObject* stage = index < Stages.size() ? Stages[index] : nullptr;
    if (stage == nullptr)
    {
        return;
    }
    if (engine::Transform* icon = stage->GetTransform()->Find("ImgState"))
    {
        if (auto* image = icon->GetSceneObject()->GetComponent<engine::Image>())
        {
            image->SetSprite("UI", state == 1 ? "U_OngoingIcon" : state == 2 ? "U_PassIcon" : "U_LockIcon");
        }
    }
    if (state == 1 && ImgStageArrow != nullptr)
    {
        // The marker moves under the stage under way.
        if (auto* rect = stage->GetComponent<engine::RectTransform>())
        {
            // Just x is taken from the stage; the arrow keeps its own height.
            const engine::Vector2 at = ImgStageArrow->anchoredPosition();
            ImgStageArrow->SetAnchoredPosition({rect->anchoredPosition().x, at.y});
        }
    }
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
            // Rows with a positive SubChapter are skipped, so the main-line row of the node is the
            // one found.
            chapter = chapters->GetDataRow(
                [info, node](const DRChapter& row)
                {
                    return row.AdventureMapId() == info->AdventureMapId && row.Chapter() == node->Id &&
                           row.SubChapter() <= 0;
                });
        }
        // The form closes whether or not a chapter is found. The code after this works on locals
        // and globals and no longer touches the form's fields.
        Close(true);
        if (chapter == nullptr || chapter->Type() != ChapterType::Normal)
        {
            framework::Log::Warning("No adventure chapter to run in the current map.");
            return;
        }
        auto* entities = GameEntry::DataTable->GetDataTable<DRAdventureEntity>();
        const DRAdventureEntity* entity =
            entities != nullptr ? entities->GetDataRow(chapter->AdventureEntityId()) : nullptr;
        // Without an entity row there is no trainee kind to count, so the group is 0 and
        // WinRateFor gives the first rate.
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
        // Both conditions must hold: the cover stays up for at least its set time, and longer if
        // the mode isn't ready yet. The time left may go below 0 while waiting.
        if (m_LoadingLeft <= 0.0f && m_Mode->IsReady())
        {
            m_Started = true;
            m_Mode->StartAdventure();
            SoundExtension::PlaySound(Constant::Sound::AdventureStart);
            auto* group =
                PanelLoading != nullptr ? PanelLoading->GetComponent<engine::CanvasGroup>() : nullptr;
            if (group != nullptr)
            {
                // SetUpdate(true) makes the fade independent of the time scale. The cover is
                // switched off only on completion, so it stays active while it fades.
                engine::DOFade(group, 0.0f, LoadingFadeSeconds)
                    .SetUpdate(true)
                    .OnComplete([this] { Show(PanelLoading, false); });
            }
            else
            {
                Show(PanelLoading, false);
            }
        }
    }
    // 0 means no delay is pending. The count runs down past 0 once, so the roll is started once
    // per completed run.
    if (m_ResultDelay > 0.0f)
    {
        m_ResultDelay -= elapseSeconds;
        if (m_ResultDelay <= 0.0f)
        {
            StartRollingRewards();
        }
    }
    // Both checks are needed: a popup that is still loading isn't open yet, and HasUIForm alone
    // would take it for closed and bring the result up too early.
    if (m_StatuePopup && !GameEntry::UI->HasUIForm(*m_StatuePopup) &&
        !GameEntry::UI->IsLoadingUIForm(*m_StatuePopup))
    {
        // The statue's popup is gone: now the result.
        m_StatuePopup.reset();
        StartRollingRewards();
    }
    RollRewards(elapseSeconds);
}

void AdventureForm::StartRollingRewards()
{
    Show(PanelResult, true);
    m_ShownCoin = 0.0;
    m_ShownJadeCoin = 0.0;
    // A step of zero seconds writes the starting zeros at once, and ends the roll straight away if
    // both rewards are 0.
    RollRewards(0.0f);
}

void AdventureForm::RollRewards(float elapseSeconds)
{
    if (m_ShownCoin < 0.0)
    {
        return;
    }
    // Both count from 0 to their end in the same half second.
    auto roll = [elapseSeconds](double& shown, double end, engine::Text* text)
    {
        if (shown < end)
        {
            // The step is proportional to the end value, so large and small amounts finish
            // together. With the half second, 0.1 s adds 40 towards 200 coins and 2 towards 10
            // jade coins; min stops the last step from overshooting.
            shown = std::min(end, shown + end / RollNumberDuration * elapseSeconds);
        }
        LocalizationExtension::SetPlainText(text, Utilities::FormatFloatValue(shown));
    };
    roll(m_ShownCoin, m_RewardCoin, TxtRewardCoin);
    roll(m_ShownJadeCoin, m_RewardJadeCoin, TxtRewardJadeCoin);
    if (m_ShownCoin >= m_RewardCoin && m_ShownJadeCoin >= m_RewardJadeCoin)
    {
        // Back to idle. The coin value alone carries the mark, which is why the jade amount needs
        // no reset here.
        m_ShownCoin = -1.0;
    }
}

void AdventureForm::OnClose(bool isShutdown, const std::any& userData)
{
    // The form lets go of its pointer without deleting the mode; with it null, OnUpdate, Pass and
    // Claim return early.
    m_Mode = nullptr;
    m_RewardCoin = 0.0;
    m_RewardJadeCoin = 0.0;
    UGuiForm::OnClose(isShutdown, userData);
}

// Marks the given stage as passed and the next one as under way: Pass(0) ticks the start and moves
// the arrow to the obstacle. Negative indexes count as 0, and the last stage has no successor to
// unlock.
void AdventureForm::Pass(int passIndex)
{
    if (m_Mode == nullptr)
    {
        return;
    }
    const size_t index = static_cast<size_t>(std::max(0, passIndex));
    if (index >= Stages.size())
    {
        return;
    }
    SetStageState(index, 2);
    if (index + 1 < Stages.size())
    {
        SetStageState(index + 1, 1);
    }
}

void AdventureForm::Dead()
{
    // Held at 0 so that the display can't turn negative.
    m_Live = std::max(0, m_Live - 1);
    ShowLive();
}

void AdventureForm::ShowLive()
{
    if (TxtLive == nullptr || m_Mode == nullptr || m_Mode->Chapter() == nullptr)
    {
        return;
    }
    // Parameter 0 is the number still alive and parameter 1 the number the chapter needs.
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

// Sets up the result panel for a win or a loss. A loss shows it at once with the way back and
// perhaps a skip offer. A win works out the rewards, then hides the panel again until the statue
// popup closes or the banner delay ends.
void AdventureForm::AdventureCompleted(bool success, float winRate)
{
    if (success)
    {
        // The group reached the destination: every stage is behind it.
        SetStageState(Stages.size() - 1, 2);
    }
    Show(PanelResult, true);
    Show(BtnFastForward, false);
    LocalizationExtension::SetTerm(TxtResult, success ? "Adventure_Success" : "Adventure_Fail");
    Show(PanelReward, success);
    Show(BtnClaim, success);
    Show(BtnAdClaim, success);
    Show(BtnBack, !success);
    if (!success)
    {
        std::string error;
        const auto ranges = AdventureRules::ParseSkipRanges(AdventureMode::ParamText("Pass_Section"),
                                                            AdventureMode::ParamText("Pass_Rate"), &error);
        if (!error.empty())
        {
            framework::Log::Warning("No skip offer: Pass_Section and Pass_Rate: {0}", error);
        }
        Show(BtnSkip, AdventureRules::ShouldShowSkip(winRate, ranges, engine::Random::Shared()));
    }
    else
    {
        Show(BtnSkip, false);
    }
    if (!success || m_Mode == nullptr || m_Mode->Chapter() == nullptr)
    {
        return;
    }
    const DRChapter& chapter = *m_Mode->Chapter();
    // Stays 0 when no upgrade row of the adventure reward type exists, so the rewards get no
    // bonus.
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
    // Left empty unless the map has the double reward item and its table row is found. It is
    // handed to the coin reward alone; jade coins get just the statue bonus.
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
    LocalizationExtension::SetPlainText(TxtRewardCoin, "0");
    LocalizationExtension::SetPlainText(TxtRewardJadeCoin, "0");

    // A chapter that wins a statue not yet owned: it is saved at once, and its popup comes before
    // the result.
    const DRSculpture* statue = nullptr;
    if (auto* sculptures = GameEntry::DataTable->GetDataTable<DRSculpture>())
    {
        statue = sculptures->GetDataRow([&chapter](const DRSculpture& row)
                                        { return row.Condition() == chapter.Id(); });
    }
    // A saved entry means the statue is already owned, so winning the same chapter again brings no
    // second popup.
    if (statue != nullptr && SettingExtension::GetSculptureInfo(statue->Id()) == nullptr)
    {
        std::vector<AttributeInfo> attributes;
        if (auto* upgrades = GameEntry::DataTable->GetDataTable<DRSculptureUpgrade>())
        {
            for (const DRSculptureUpgrade* row : upgrades->GetDataRows(
                     [statue](const DRSculptureUpgrade& r) { return r.SculptureId() == statue->Id(); }))
            {
                // Each upgrade row of this statue gives one attribute, starting at 0.
                attributes.push_back(AttributeInfo::Create(static_cast<int>(row->Type()), 0));
            }
        }
        const StatueInfo info = StatueInfo::Create(statue->Id(), attributes);
        SettingExtension::SetSculptureInfo(statue->Id(), &info);
        m_StatuePopup = UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::NewTreasureForm, statue);
        // The popup's id is kept for OnUpdate to watch. If the popup couldn't be opened, the code
        // falls through to the plain delay, so the result still appears.
        if (m_StatuePopup)
        {
            Show(PanelResult, false);
            return;
        }
    }
    // The winners cheer a moment before the banner covers them.
    Show(PanelResult, false);
    m_ResultDelay = PassBannerDelay;
}

// Pays the rewards times the multiple and returns to the club. The flag is set before paying, so a
// second tap or a video that ends after a plain claim adds nothing.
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
    // Books come straight from the chapter, without bonus or double reward item: 2 books claimed
    // after a video make 4.
    const int books = chapter.BookCount() * multiple;
    if (books > 0)
    {
        // The setter stores a total, so the new books are added to the count read back first.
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

// Outcome of a reward video; one that wasn't played to its reward changes nothing.
void AdventureForm::AdEvent(bool played, AdType adType)
{
    if (!played)
    {
        return;
    }
    if (adType == AdType::SkipAdventure && m_Mode != nullptr)
    {
        // The chapter is passed while the run's mode is still at hand, before the switch back to
        // the club is requested.
        m_Mode->PassChapter();
        GameController::Instance().LoadingBusinessMode(true);
    }
    else if (adType == AdType::ClaimAdventureReward)
    {
        Claim(2);
    }
}

} // namespace Pavondel2
