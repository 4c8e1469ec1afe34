/*
 * Runs the battle screen from the first line-up to the paid reward, while the field plays the
 * fights and the two exchange BattleArgs events. A tap on start leads through OnStart and
 * StartBoard to the StartBattle event; the field answers with Win, Draw or Lose, which RoundCheck
 * turns into a result board or the end of the match. FinalResult then saves the outcome and shows
 * the win or lose board, and Claim pays a win out. The counters, flags and reward shared by these
 * steps are set up in OnOpen, and OnClose stops the running sequences.
 */
#include "game/battle/BattleContainerForm.h"

#include "engine/core/Clock.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/event/EventComponent.h"
#include "framework/ui/UIComponent.h"
#include "game/battle/BattleEvents.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/club/tutors/TutorRules.h"
#include "game/data/SettingExtension.h"
#include "game/data/rows/DRBattle.h"
#include "game/data/rows/DRBattleChap.h"
#include "game/data/rows/DRBook.h"
#include "game/data/rows/DRTask.h"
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

namespace Pavondel2
{

namespace
{

// Passed to AddJadeCoin with the reward, so the coins are booked as coming from battle.
constexpr int kJadeSourceBattle = 5;
constexpr int kLoseSound = 27;
constexpr int kWinSound = 28;
// Seconds the round board stays up, and the result board.
constexpr float kStartBoardSeconds = 1.0f;
// These totals include the closing time: the result board stands for 1.2 - 0.15 = 1.05 seconds and
// then shrinks for 0.15.
constexpr float kResultBoardSeconds = 1.2f;
// The round board and the tip shrink away in this long at the end of their showing.
constexpr float kCloseSeconds = 0.15f;

void SetColor(engine::Image* image, const char* color)
{
    if (image != nullptr)
    {
        image->SetColor(Utilities::ParseColor(color));
    }
}

// The term goes in before its parameter "0", because the parameter fills a placeholder inside the
// term's text.
void SetTermWithParameter(engine::Text* text, const std::string& term, const std::string& value)
{
    if (text != nullptr)
    {
        LocalizationExtension::SetTerm(*text, term);
        LocalizationExtension::SetParameterValue(*text, "0", value);
    }
}

// A missing button gives a default vector, and a transform that is not a RectTransform counts as
// width 0. Only the large form uses the width and the x scale; the small one works from the
// position alone.
engine::Vector3 HandAt(const engine::Button* button, bool large)
{
    if (button == nullptr)
    {
        return {};
    }
    const engine::Transform* t = button->GetTransform();
    const auto* rect = dynamic_cast<const engine::RectTransform*>(t);
    const float width = rect != nullptr ? rect->sizeDelta().x : 0.0f;
    if (!large)
    {
        return BattleRules::SmallButtonHand(t->position());
    }
    return BattleRules::LargeButtonHand(t->position(), width, t->localScale().x);
}

} // namespace

// The count is the number of pieces a side fields in this round, written as a Chinese numeral: 2
// becomes "二". A count outside 1 to 3 leaves the text as it was, which also keeps the array index
// in range. The result icon is hidden either way, so a slot starts without the result of an
// earlier match.
void PanelRound::SetRoundParameter(int count)
{
    static const char* const kNumbers[] = {"一", "二", "三"};
    if (RoundText != nullptr && count >= 1 && count <= 3)
    {
        LocalizationExtension::SetParameterValue(*RoundText, "0", kNumbers[count - 1]);
    }
    engine::SetActiveIfPresent(ResultIcon, false);
}

// Takes the RoundFlag codes: 2 is a draw, 3 a loss, and any other value shows the win icon, so
// callers must pass a code that has really been set.
void PanelRound::ShowResult(int flag)
{
    if (ResultIcon == nullptr)
    {
        return;
    }
    ResultIcon->SetSprite("UI", flag == 2 ? "U_Draw" : flag == 3 ? "U_Lose" : "U_Win");
    ResultIcon->GetSceneObject()->SetActive(true);
}

void BattleContainerForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "BackButton", BackButton);
    refs.Bind(fields, "BtnFailedBack", BtnFailedBack);
    refs.Bind(fields, "TitleText", TitleText);
    refs.Bind(fields, "InfoButton", InfoButton);
    // Slots are numbered from 1 in the template and from 0 in the array: i = 0 binds
    // "PanelRound1", "PanelRound1Text" and "PanelRound1Icon".
    for (int i = 0; i < 3; ++i)
    {
        const std::string n = std::to_string(i + 1);
        refs.Bind(fields, "PanelRound" + n, PanelRounds[static_cast<std::size_t>(i)].Root);
        refs.Bind(fields, "PanelRound" + n + "Text", PanelRounds[static_cast<std::size_t>(i)].RoundText);
        refs.Bind(fields, "PanelRound" + n + "Icon", PanelRounds[static_cast<std::size_t>(i)].ResultIcon);
    }
    refs.Bind(fields, "AdButton", AdButton);
    refs.Bind(fields, "ConfigButton", ConfigButton);
    refs.Bind(fields, "StartButton", StartButton);
    refs.Bind(fields, "RoundBoard", RoundBoard);
    refs.Bind(fields, "RoundBoardImage", RoundBoardImage);
    refs.Bind(fields, "WinBoard", WinBoard);
    refs.Bind(fields, "LoseBoard", LoseBoard);
    refs.Bind(fields, "BottomBG", BottomBG);
    refs.Bind(fields, "RB_RoundText", RB_RoundText);
    refs.Bind(fields, "RB_StartText", RB_StartText);
    refs.Bind(fields, "RB_ResultText", RB_ResultText);
    refs.Bind(fields, "RB_TipText", RB_TipText);
    refs.Bind(fields, "JadeText", JadeText);
    refs.Bind(fields, "BookText", BookText);
    refs.Bind(fields, "MulRewardAdButton", MulRewardAdButton);
    refs.Bind(fields, "RewardButton", RewardButton);
    refs.Bind(fields, "BookIcon", BookIcon);
    refs.Bind(fields, "TipText", TipText);
    refs.Bind(fields, "ShadeObject", ShadeObject);
}

// Wires the buttons and looks up the closing tween of the tip. State that belongs to one match is
// left to OnOpen, so opening the form again does not add the handlers a second time.
void BattleContainerForm::OnInit(const std::any& userData)
{
    UGuiForm::OnInit(userData);
    m_TipOut = ShadeObject != nullptr ? engine::TweenAnimation::Find(*ShadeObject, "Tip_Out") : nullptr;
    if (m_TipOut != nullptr)
    {
        // The tip's object must stay active while it shrinks, so it is switched off by the tween's
        // completion and not by the event that asks for closing.
        m_TipOut->SetOnComplete([this] { engine::SetActiveIfPresent(ShadeObject, false); });
    }
    UIExtension::OnClick(BackButton, [this] { OnBack(); });
    UIExtension::OnClick(BtnFailedBack, [this] { OnBack(); });
    UIExtension::OnTap(InfoButton, [] { UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::BattleInfoForm); });
    UIExtension::OnTap(AdButton,
                       [this] { GameEntry::MobileSDK->ShowRewardVideo(*this, AdType::RemoveEnemyMask); });
    UIExtension::OnTap(ConfigButton,
                       [this]
                       {
                           // The field does the placing when it receives this event; the flag is
                           // kept for the battle report sent in RoundCheck.
                           Fire(BattleArgsType::AutoConfig);
                           autoflag = true;
                       });
    UIExtension::OnClick(StartButton, [this] { OnStart(); });
    UIExtension::OnTap(RewardButton, [this] { Claim(1); });
    UIExtension::OnTap(MulRewardAdButton,
                       [this]
                       {
                           // Before the tutorial's battle steps are over the double claim is free.
                           if (SettingExtension::GetStepId() < 15)
                           {
                               // Goes through the same handler as a watched ad, so the free claim
                               // and the paid one share a single path into Claim.
                               AdEvent(true, AdType::DoubleBattleReward);
                               return;
                           }
                           GameEntry::MobileSDK->ShowRewardVideo(*this, AdType::DoubleBattleReward);
                       });
}

void BattleContainerForm::OnOpen(const std::any& userData)
{
    UGuiForm::OnOpen(userData);
    // The pointer form of any_cast gives null for a wrong or empty argument instead of throwing.
    // Data then becomes an empty BattleModeData, which the check further down reports.
    const auto* data = std::any_cast<BattleModeData>(&userData);
    Data = data != nullptr ? *data : BattleModeData{};
    autoflag = removemaskflag = false;
    result.clear();
    m_Claimed = false;
    // Subscribed before the data check, so that the Unsubscribe in OnClose has its counterpart
    // even when the form opens without a battle.
    GameEntry::Event->Subscribe(BattleArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs& e) { OnBattleEvent(e); });

    engine::SetActiveIfPresent(BackButton, true);
    engine::SetActiveIfPresent(StartButton, false);
    engine::SetActiveIfPresent(ConfigButton, true);
    engine::SetActiveIfPresent(AdButton, false);
    CurRoundNum = 1;
    LastRoundFlag = ResultFlag = false;
    m_ResultAnimationCompleted = false;
    engine::SetActiveIfPresent(BottomBG, true);
    engine::SetActiveIfPresent(ShadeObject, false);
    engine::SetActiveIfPresent(RoundBoard, false);
    engine::SetActiveIfPresent(WinBoard, false);
    engine::SetActiveIfPresent(LoseBoard, false);
    WinNum = DrawNum = LoseNum = 0;
    LocalizationExtension::SetPlainText(JadeText, "0");
    // By now the boards, counters and flags are reset, so leaving early shows an idle screen.
    // RoundCheck and Claim test BattleData again for this case.
    if (Data.BattleData == nullptr || Data.BattleChap == nullptr)
    {
        framework::Log::Error("The battle screen was opened without a battle.");
        return;
    }
    // The sculpture addition is a fraction on top of the base: a reward of 100 with an addition of
    // 0.2 gives 120. It is fixed here, so the count-up, the claim and the message show the same
    // amount.
    m_RewardJadeCoin =
        Data.BattleData->Reward() *
        (1.0 + TutorRules::GetSculptureAddition(DRSculptureUpgrade::UpgradeType::BattleReward));
    SetTermWithParameter(TitleText, Data.BattleChap->LevelText(), std::to_string(Data.BattleData->Level()));
    for (int i = 0; i < 3; ++i)
    {
        PanelRound& panel = PanelRounds[static_cast<std::size_t>(i)];
        // A battle of one round shows the first slot alone, one of three rounds shows them all.
        // TutorNumber counts rounds from 1, hence i + 1.
        const bool shown = i < Data.BattleData->Round();
        engine::SetActiveIfPresent(panel.Root, shown);
        if (shown)
        {
            panel.SetRoundParameter(Data.BattleData->TutorNumber(i + 1));
        }
    }
    const auto* books = ArenaTables::Get<DRBook>();
    const DRBook* book = books != nullptr ? books->GetDataRow(Data.BattleData->BookId()) : nullptr;
    if (BookIcon != nullptr && book != nullptr)
    {
        BookIcon->SetSprite("UI", book->Icon());
    }
}

void BattleContainerForm::OnClose(bool isShutdown, const std::any& userData)
{
    // Sequences stop first, so that a board or count-up still waiting cannot touch the form or
    // fire StartBattle after it has closed.
    StopAllSequences();
    // The event component can already be gone when the whole game shuts down.
    if (GameEntry::Event != nullptr)
    {
        GameEntry::Event->Unsubscribe(BattleArgs::EventId(), this);
    }
    m_ResultAnimationCompleted = false;
    if (MulRewardAdButton != nullptr)
    {
        // Both tweens go back to their start, so the double-claim button does not appear already
        // popped in or half pulsed at the next opening.
        for (const char* id : {"Pulse", "In"})
        {
            if (engine::TweenAnimation* tween =
                    engine::TweenAnimation::Find(*MulRewardAdButton->GetSceneObject(), id))
            {
                tween->DORewind();
            }
        }
    }
    UGuiForm::OnClose(isShutdown, userData);
}

void BattleContainerForm::RestartTween(engine::Component* part, const char* id)
{
    RestartTween(part != nullptr ? part->GetSceneObject() : nullptr, id);
}

// A missing part or an unknown tween id is passed over, so a template may leave out an animation
// without stopping the flow of the battle.
void BattleContainerForm::RestartTween(engine::SceneObject* part, const char* id)
{
    engine::TweenAnimation* tween = part != nullptr ? engine::TweenAnimation::Find(*part, id) : nullptr;
    if (tween != nullptr)
    {
        tween->DORestart();
    }
}

// The form also listens to this event id, so its own events come back to OnBattleEvent. The types
// it fires have no case there and end in the default branch; a new type handled on both sides
// would need care.
void BattleContainerForm::Fire(BattleArgsType type)
{
    GameEntry::Event->Fire(nullptr, BattleArgs::Fill(type));
}

// Starts the round numbered CurRoundNum. The field hears of it twice: PreStartBattle at once,
// which locks the line-up and lifts the masks while the board is up, and StartBattle from
// StartBoard, which sends the pieces to fight.
void BattleContainerForm::OnStart()
{
    m_ResultAnimationCompleted = false;
    engine::SetActiveIfPresent(BackButton, false);
    engine::SetActiveIfPresent(BottomBG, false);
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    // A single-round battle has its own heading, "Round0", since a round number would tell the
    // player nothing. Longer battles use "Round1" to "Round3".
    if (Data.BattleData != nullptr && Data.BattleData->Round() == 1)
    {
        LocalizationExtension::SetTerm(RB_RoundText, "Round0");
    }
    else
    {
        LocalizationExtension::SetTerm(RB_RoundText, "Round" + std::to_string(CurRoundNum));
    }
    // ResultBoard repaints the same board and heading in the colours of the outcome, so both are
    // set back for each start.
    SetColor(RoundBoardImage, "#E7BE6D");
    engine::SetActiveIfPresent(RB_ResultText, false);
    engine::SetActiveIfPresent(RB_TipText, false);
    engine::SetActiveIfPresent(RB_StartText, true);
    engine::SetActiveIfPresent(RoundBoard, true);
    RestartTween(RoundBoard, "BoardShow");
    if (RB_RoundText != nullptr)
    {
        RB_RoundText->SetColor(Utilities::ParseColor("#100F0F"));
    }
    Fire(BattleArgsType::PreStartBattle);
    RoundStartFlag = true;
    StartSequence(StartBoard());
}

// Holds the board for 0.85 seconds, shrinks it for 0.15 and only then fires StartBattle, so the
// pieces do not set off behind the board.
engine::Sequence BattleContainerForm::StartBoard()
{
    co_await engine::WaitForSeconds(kStartBoardSeconds - kCloseSeconds);
    RestartTween(RoundBoard, "BoardClose");
    co_await engine::WaitForSeconds(kCloseSeconds);
    engine::SetActiveIfPresent(RoundBoard, false);
    Fire(BattleArgsType::StartBattle);
}

void BattleContainerForm::OnBattleEvent(const framework::GameEventArgs& e)
{
    // The cast is sound because this handler is subscribed under the id of BattleArgs alone.
    const auto& args = static_cast<const BattleArgs&>(e);
    switch (args.EventType)
    {
    // The field sends PrepareReady when the own line-up is full and PrepareRevert when it is not,
    // so start and automatic placing take turns on the screen.
    case BattleArgsType::PrepareReady:
        engine::SetActiveIfPresent(StartButton, true);
        engine::SetActiveIfPresent(ConfigButton, false);
        break;
    case BattleArgsType::PrepareRevert:
        engine::SetActiveIfPresent(StartButton, false);
        engine::SetActiveIfPresent(ConfigButton, true);
        break;
    case BattleArgsType::ShowMaskButton:
        engine::SetActiveIfPresent(AdButton, true);
        GameEntry::MobileSDK->ReportRewardButtonShow(AdType::RemoveEnemyMask);
        break;
    case BattleArgsType::HideMaskButton:
        engine::SetActiveIfPresent(AdButton, false);
        break;
    // An outcome is kept in three ways: a counter for deciding the match, RoundFlag (1 win, 2
    // draw, 3 loss) for the board and the slot, and a code (2, 1, 0) for the report. RoundCheck
    // must come last because it reads all of them.
    case BattleArgsType::Win:
        ++WinNum;
        RoundFlag = 1;
        result.emplace_back("2");
        RoundCheck();
        break;
    case BattleArgsType::Draw:
        ++DrawNum;
        RoundFlag = 2;
        result.emplace_back("1");
        RoundCheck();
        break;
    case BattleArgsType::Lose:
        ++LoseNum;
        RoundFlag = 3;
        result.emplace_back("0");
        RoundCheck();
        break;
    case BattleArgsType::BattleTip1Show:
    case BattleArgsType::BattleTip2Show:
    case BattleArgsType::BattleTip3Show:
    case BattleArgsType::BattleTip4Show:
    {
        const int tip = args.EventType == BattleArgsType::BattleTip1Show   ? 1
                        : args.EventType == BattleArgsType::BattleTip2Show ? 2
                        : args.EventType == BattleArgsType::BattleTip3Show ? 3
                                                                           : 4;
        LocalizationExtension::SetTerm(TipText, "Battle_BonusTip" + std::to_string(tip));
        if (m_TipOut != nullptr)
        {
            // A tip still shrinking away must not hide this one.
            m_TipOut->DORewind();
        }
        engine::SetActiveIfPresent(ShadeObject, true);
        RestartTween(ShadeObject, "Tip_In");
        break;
    }
    case BattleArgsType::BattleTipClose:
        // Under an inactive parent the closing tween could not be relied on to finish, so the tip
        // is then switched off directly. Without a closing tween the same branch applies.
        if (m_TipOut != nullptr && ShadeObject != nullptr && ShadeObject->ActiveInHierarchy())
        {
            m_TipOut->DORestart();
        }
        else
        {
            engine::SetActiveIfPresent(ShadeObject, false);
        }
        break;
    default:
        break;
    }
}

// Called once per finished round, while CurRoundNum still names the round just played. The match
// runs through all its rounds: two wins out of three do not end it early, since only the round
// number is tested here.
void BattleContainerForm::RoundCheck()
{
    if (Data.BattleData == nullptr)
    {
        return;
    }
    const int rounds = Data.BattleData->Round();
    if (CurRoundNum >= rounds)
    {
        ResultFlag = BattleRules::MatchWon(rounds, WinNum, DrawNum);
        LastRoundFlag = true;
        std::string codes;
        // Joins the round codes with slashes, with none in front: a win, a loss and a win give
        // "2/0/2".
        for (const std::string& code : result)
        {
            codes += (codes.empty() ? "" : "/") + code;
        }
        GameEntry::MobileSDK->SendEvent_Battle(Data.BattleData->Id(), ResultFlag ? 1 : 0, autoflag ? 1 : 0,
                                               removemaskflag ? 1 : 0, codes);
        // With a single round the result board would only repeat the outcome, so the win or lose
        // board follows directly. CurRoundNum is not raised on this path.
        if (rounds == 1)
        {
            FinalResult();
            return;
        }
    }
    else
    {
        LastRoundFlag = false;
        // The next round starts with an unfinished line-up, so start stays hidden until the field
        // reports PrepareReady again.
        engine::SetActiveIfPresent(StartButton, false);
        engine::SetActiveIfPresent(ConfigButton, true);
    }
    StartSequence(ResultBoard());
}

// Shows the outcome on the same board that announced the round, then either ends the match or
// gives the player the bottom bar back for the next line-up. LastRoundFlag must be set before this
// starts.
engine::Sequence BattleContainerForm::ResultBoard()
{
    const char* term = RoundFlag == 1 ? "Win" : RoundFlag == 2 ? "Draw" : "Lose";
    const char* color = RoundFlag == 1 ? "#6D984D" : RoundFlag == 2 ? "#636463" : "#AD4142";
    engine::SetActiveIfPresent(RB_StartText, false);
    LocalizationExtension::SetTerm(RB_ResultText, term);
    engine::SetActiveIfPresent(RB_ResultText, true);
    SetColor(RoundBoardImage, color);
    if (RB_RoundText != nullptr)
    {
        RB_RoundText->SetColor(engine::Color::White());
    }
    engine::SetActiveIfPresent(RoundBoard, true);
    RestartTween(RoundBoard, "BoardShow");
    RoundStartFlag = false;
    // From here the number means the coming round. After round 1 it is 2, so the slot index below
    // is 2 - 2 = 0 and the tip is "Tips_Round2"; the clamp keeps the index inside the three slots.
    ++CurRoundNum;
    // The round just played shows its result in its slot.
    PanelRounds[static_cast<std::size_t>(std::clamp(CurRoundNum - 2, 0, 2))].ShowResult(RoundFlag);
    if (!LastRoundFlag && CurRoundNum >= 2 && CurRoundNum <= 3)
    {
        LocalizationExtension::SetTerm(RB_TipText, "Tips_Round" + std::to_string(CurRoundNum));
        engine::SetActiveIfPresent(RB_TipText, true);
    }
    co_await engine::WaitForSeconds(kResultBoardSeconds - kCloseSeconds);
    RestartTween(RoundBoard, "BoardClose");
    co_await engine::WaitForSeconds(kCloseSeconds);
    engine::SetActiveIfPresent(RoundBoard, false);
    if (LastRoundFlag)
    {
        FinalResult();
    }
    else
    {
        engine::SetActiveIfPresent(BottomBG, true);
    }
}

// Reached once at the end of a match, straight from RoundCheck or after the last result board.
// RoundCheck has already returned on a missing battle, so BattleData is used here without a test.
// The battle counters and the quest count go up for a win and a loss alike; the title bonus and
// the next battle are for a win.
void BattleContainerForm::FinalResult()
{
    const int freeTimes = ArenaTables::ParamInt("Battle_Times", 3);
    SettingExtension::SetTmpBattleTimes(SettingExtension::GetTmpBattleTimes() + 1, freeTimes);
    SettingExtension::SetLastBattleTime(engine::Clock::Now());
    SettingExtension::SetBattleTimes(SettingExtension::GetBattleTimes() + 1);
    CountBattleQuest();
    engine::SetActiveIfPresent(BottomBG, false);
    if (ResultFlag)
    {
        engine::SetActiveIfPresent(WinBoard, true);
        engine::SetActiveIfPresent(LoseBoard, false);
        AddTitleBonus();
        const auto* battles = ArenaTables::Get<DRBattle>();
        const bool next = battles != nullptr && Data.BattleData->HasNextBattle(*battles);
        // The next battle is found by adding 1 to the id, so ids within the battle table must run
        // on without gaps. When nothing follows, -1 is saved.
        SettingExtension::SetCurBattle(next ? Data.BattleData->Id() + 1 : -1);
        // After the next battle is saved, so a quest to pass this battle counts the win at once.
        CheckQuestProgress();
        SoundExtension::PlaySound(kWinSound);
        StartSequence(JadeCountUp());
    }
    else
    {
        engine::SetActiveIfPresent(WinBoard, false);
        engine::SetActiveIfPresent(LoseBoard, true);
        SoundExtension::PlaySound(kLoseSound);
        // A loss has no count-up to wait for, so the result counts as fully shown at once; a win
        // sets this at the end of JadeCountUp.
        m_ResultAnimationCompleted = true;
    }
}

// Runs the coins up from 0 to the reward within half a second, and only afterwards offers the
// double claim and reports the result as fully shown.
engine::Sequence BattleContainerForm::JadeCountUp()
{
    float t = 0.0f;
    LocalizationExtension::SetPlainText(BookText, "1");
    while (t < 0.5f)
    {
        t += engine::Time::deltaTime();
        LocalizationExtension::SetPlainText(
            JadeText, Utilities::FormatFloatValue(m_RewardJadeCoin * std::min(2.0f * t, 1.0f)));
        co_await engine::NextFrame();
    }
    LocalizationExtension::SetPlainText(JadeText, Utilities::FormatFloatValue(m_RewardJadeCoin));
    // The double claim pops in, then pulses for as long as it is offered.
    RestartTween(MulRewardAdButton, "In");
    GameEntry::MobileSDK->ReportRewardButtonShow(AdType::DoubleBattleReward);
    m_ResultAnimationCompleted = true;
}

// A chapter pays its title bonus with its last battle, which is the one that has no row of the
// same chapter with a higher id. For any other battle, or without the table, nothing is added.
void BattleContainerForm::AddTitleBonus()
{
    const auto* battles = ArenaTables::Get<DRBattle>();
    if (battles == nullptr || Data.BattleChap == nullptr)
    {
        return;
    }
    const DRBattle& battle = *Data.BattleData;
    const bool last =
        battles->GetDataRow([&battle](const DRBattle& r)
                            { return r.Chap() == battle.Chap() && r.Id() > battle.Id(); }) == nullptr;
    if (!last)
    {
        return;
    }
    switch (Data.BattleChap->TitleType())
    {
    case TitleType::RecruitSpeed:
        SettingExtension::SetRecruitSpeedAddition(SettingExtension::GetRecruitSpeedAddition() +
                                                  Data.BattleChap->RewardValue());
        break;
    case TitleType::ApprenticeEarning:
        SettingExtension::SetReceptionIncomeAddition(SettingExtension::GetReceptionSpeedAddition() +
                                                     Data.BattleChap->RewardValue());
        break;
    }
}

// Counts this match towards a quest of the type BattleTimes, whatever the outcome. A quest already
// marked as reached is left alone, so its counter stops and its popup does not open again.
void BattleContainerForm::CountBattleQuest()
{
    const int taskId = SettingExtension::GetCurrentTaskId(SettingExtension::GetCurrentClubId());
    const auto* tasks = ArenaTables::Get<DRTask>();
    // Task ids start above 0; a lower one stands for no current quest and skips the lookup.
    const DRTask* task = tasks != nullptr && taskId > 0 ? tasks->GetDataRow(taskId) : nullptr;
    if (task == nullptr || SettingExtension::IsTaskTargetReached(taskId) ||
        task->Type() != DRTask::TaskType::BattleTimes)
    {
        return;
    }
    SettingExtension::SetTaskBattleTimes(SettingExtension::GetTaskBattleTimes() + 1);
    if (SettingExtension::GetTaskBattleTimes() >= task->Target())
    {
        SettingExtension::SetIsTaskTargetReached(taskId, true);
        UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::TargetTipForm, std::string("Target_Complete"));
    }
}

// Asks the current quest, of whatever type, whether it is met by now. If CountBattleQuest has just
// marked it during the same match, the early return keeps the completion popup from opening twice.
void BattleContainerForm::CheckQuestProgress()
{
    const int taskId = SettingExtension::GetCurrentTaskId(SettingExtension::GetCurrentClubId());
    const auto* tasks = ArenaTables::Get<DRTask>();
    const DRTask* task = tasks != nullptr && taskId > 0 ? tasks->GetDataRow(taskId) : nullptr;
    if (task == nullptr || SettingExtension::IsTaskTargetReached(taskId))
    {
        return;
    }
    if (task->IsReached())
    {
        SettingExtension::SetIsTaskTargetReached(taskId, true);
        UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::TargetTipForm, std::string("Target_Complete"));
    }
}

// Pays coins and books times the multiple: 120 coins claimed with 2 give 240 coins and 2 copies of
// the book. Afterwards it shows the message, returns to the business mode and closes the form.
void BattleContainerForm::Claim(int multiple)
{
    if (m_Claimed || Data.BattleData == nullptr)
    {
        return;
    }
    // Set before anything is paid. The plain button and the ad's answer both lead here, and a
    // second call, such as an ad ending after a plain claim, must pay nothing.
    m_Claimed = true;
    GameController& controller = GameController::Instance();
    controller.AddJadeCoin(m_RewardJadeCoin * multiple, kJadeSourceBattle, false);
    const int bookId = Data.BattleData->BookId();
    // Remembers a book that is new to the player; one already unlocked only has its count raised.
    if (!SettingExtension::IsBookUnlocked(bookId))
    {
        Utilities::UnlockBookId = bookId;
    }
    SettingExtension::SetBookCount(bookId, SettingExtension::GetBookCount(bookId) + multiple);
    UIExtension::ShowMessageForm(*GameEntry::UI, 0.0, m_RewardJadeCoin * multiple, bookId, multiple);
    controller.LoadingBusinessMode(false);
    Close();
}

// An ad that was not played to the end changes nothing, so the player can still take the plain
// reward or try again.
void BattleContainerForm::AdEvent(bool played, AdType adType)
{
    if (!played)
    {
        return;
    }
    if (adType == AdType::DoubleBattleReward)
    {
        Claim(2);
    }
    else if (adType == AdType::RemoveEnemyMask)
    {
        // The field holds the masks and lifts them on this event. The button goes away because
        // there is nothing left to reveal this round; the field shows it again if a later round
        // has masks.
        Fire(BattleArgsType::ShowMaskedEnemies);
        engine::SetActiveIfPresent(AdButton, false);
        autoflag = removemaskflag = true;
    }
}

engine::Vector3 BattleContainerForm::GetBtnStartPosition() const
{
    return HandAt(StartButton, true);
}

engine::Vector3 BattleContainerForm::GetBtnInfoPosition() const
{
    return HandAt(InfoButton, false);
}

engine::Vector3 BattleContainerForm::GetBtnAdMulRewardPosition() const
{
    // Half the width, not scaled by the button's own x scale.
    if (MulRewardAdButton == nullptr)
    {
        return {};
    }
    const auto* rect = dynamic_cast<const engine::RectTransform*>(MulRewardAdButton->GetTransform());
    return BattleRules::LargeButtonHand(MulRewardAdButton->GetTransform()->position(),
                                        rect != nullptr ? rect->sizeDelta().x * 1.25f : 0.0f, 1.0f);
}

// Serves both back buttons. After a loss it returns to the business mode; before the start it
// tells the field to clear the own line-up and opens the battle list form.
void BattleContainerForm::OnBack()
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    // Read before Close, so the choice below does not depend on what closing does to the boards.
    const bool lost = LoseBoard != nullptr && LoseBoard->ActiveSelf();
    Close();
    if (lost)
    {
        GameController::Instance().LoadingBusinessMode(false);
        return;
    }
    Fire(BattleArgsType::BackToBattleForm);
    UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::BattleForm);
}

} // namespace Pavondel2
