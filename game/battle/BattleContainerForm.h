/*
 * Declares the battle screen and its round slots. The public pointers are filled by Deserialize
 * from the template, OnInit then attaches the handlers, and OnOpen resets the state for a match.
 * From there the events and sequences carry the match on, while the small getters let other code
 * follow its progress and find the buttons.
 */
#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/core/Vector.h"
#include "engine/sequence/Sequence.h"
#include "engine/text/Json.h"
#include "game/battle/BattleMode.h"
#include "game/battle/BattleRules.h"
#include "game/frame/IAdSource.h"
#include "game/frame/ui/UGuiForm.h"

#include <array>
#include <string>
#include <vector>

namespace engine
{
class Button;
class Component;
class Image;
class SceneObject;
class Text;
class TweenAnimation;
} // namespace engine

namespace framework
{
class GameEventArgs;
}

namespace Pavondel2
{

// One round slot at the top of the battle screen.
struct PanelRound
{
    // Pointers into the scene built from the template; the slot does not own them, and its methods
    // accept a missing text or icon.
    engine::SceneObject* Root = nullptr;
    engine::Text* RoundText = nullptr;
    engine::Image* ResultIcon = nullptr;

    void SetRoundParameter(int count);
    void ShowResult(int flag);
};

// The battle screen: the referee and the reward desk. It starts each round, offers the automatic
// placing and the removal of masks, shows the bonus tips and the round results, decides the match and
// pays for a win.
//
// Template type "BattleContainerForm"; fields named as the members below.
class BattleContainerForm : public UGuiForm, public IAdSource
{
public:
    engine::Button* BackButton = nullptr;
    engine::Button* BtnFailedBack = nullptr;
    engine::Text* TitleText = nullptr;
    engine::Button* InfoButton = nullptr;
    // Three slots are the upper limit for the rounds of a battle; slots beyond the battle's own
    // count are hidden in OnOpen.
    std::array<PanelRound, 3> PanelRounds{};
    engine::Button* AdButton = nullptr;
    engine::Button* ConfigButton = nullptr;
    engine::Button* StartButton = nullptr;
    engine::SceneObject* RoundBoard = nullptr;
    engine::Image* RoundBoardImage = nullptr;
    engine::SceneObject* WinBoard = nullptr;
    engine::SceneObject* LoseBoard = nullptr;
    engine::SceneObject* BottomBG = nullptr;
    engine::Text* RB_RoundText = nullptr;
    engine::Text* RB_StartText = nullptr;
    engine::Text* RB_ResultText = nullptr;
    engine::Text* RB_TipText = nullptr;
    engine::Text* JadeText = nullptr;
    engine::Text* BookText = nullptr;
    engine::Button* MulRewardAdButton = nullptr;
    engine::Button* RewardButton = nullptr;
    engine::Image* BookIcon = nullptr;
    engine::Text* TipText = nullptr;
    engine::SceneObject* ShadeObject = nullptr;

    BattleModeData Data;
    // Counted from 1. It names the round being prepared or fought and goes up in ResultBoard,
    // after the outcome is known.
    int CurRoundNum = 1;
    int WinNum = 0;
    int DrawNum = 0;
    int LoseNum = 0;
    // The outcome of the match, not of a round; it means something only once RoundCheck has seen
    // the last round.
    bool ResultFlag = false;
    // Outcome of the latest round: 1 win, 2 draw, 3 loss, and 0 before the first one.
    int RoundFlag = 0;
    // Tells ResultBoard whether to end the match or to lead into the next round.
    bool LastRoundFlag = false;
    bool RoundStartFlag = false;
    bool autoflag = false;
    bool removemaskflag = false;
    // One code per finished round in playing order: "2" win, "1" draw, "0" loss.
    std::vector<std::string> result;

    engine::Button* BtnStart() const { return StartButton; }
    engine::Button* BtnInfo() const { return InfoButton; }
    engine::Button* BtnAdMulReard() const { return MulRewardAdButton; }
    bool Result() const { return ResultFlag; }
    bool ResultAnimationCompleted() const { return m_ResultAnimationCompleted; }
    double RewardJadeCoin() const { return m_RewardJadeCoin; }
    // Where the tutorial's hand points at the start, info and double-claim buttons.
    engine::Vector3 GetBtnStartPosition() const;
    engine::Vector3 GetBtnInfoPosition() const;
    engine::Vector3 GetBtnAdMulRewardPosition() const;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void AdEvent(bool played, AdType adType) override;

private:
    void OnBattleEvent(const framework::GameEventArgs& e);
    void OnStart();
    void OnBack();
    void Claim(int multiple);
    void RoundCheck();
    void FinalResult();
    void CountBattleQuest();
    void CheckQuestProgress();
    void AddTitleBonus();
    engine::Sequence StartBoard();
    engine::Sequence ResultBoard();
    engine::Sequence JadeCountUp();
    static void RestartTween(engine::Component* part, const char* id);
    static void RestartTween(engine::SceneObject* part, const char* id);
    // Looked up once in OnInit and null when the template has no such tween; the tip then
    // disappears without shrinking.
    engine::TweenAnimation* m_TipOut = nullptr;
    static void Fire(BattleArgsType type);

    // The single reward, sculpture addition included; Claim applies the multiple.
    double m_RewardJadeCoin = 0.0;
    bool m_ResultAnimationCompleted = false;
    // Closes the desk after the first payment until the next OnOpen.
    bool m_Claimed = false;
};

} // namespace Pavondel2
