#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/text/Json.h"
#include "game/frame/IAdSource.h"
#include "game/frame/ui/UGuiForm.h"

#include <array>
#include <optional>
#include <vector>

namespace engine
{
class Button;
class Image;
class RectTransform;
class SceneObject;
class Text;
} // namespace engine

namespace Pavondel2
{

class AdventureMode;

// The screen of an adventure run, over the run's scene: a loading cover while the scene is built,
// the stage reached, the live counter and the fast-forward switch while the group moves, then the
// result with the rewards counting up and the claim buttons (pass) or the back and skip buttons
// (fail).
//
// Opened without a run (from a script or a shortcut), it starts the current chapter of the club's
// adventure map with every trainee of its kind and closes itself.
//
// Template type "AdventureForm"; fields "TxtLevel", "TxtLive", "Stage0".."Stage2" (each with an
// "ImgState" and a "TxtStage"), "ImgStageArrow", "BtnFastForward",
// "TxtFastForward", "PanelLoading", "PanelResult", "TxtResult",
// "PanelReward", "TxtRewardCoin", "TxtRewardJadeCoin", "BtnClaim", "BtnAdClaim", "BtnBack", "BtnSkip".
class AdventureForm : public UGuiForm, public IAdSource
{
public:
    // Seconds the loading cover stays before the group sets off, and its fade.
    static constexpr float LoadingSeconds = 1.0f;
    static constexpr float LoadingFadeSeconds = 0.3f;
    // Seconds between a pass and its banner.
    static constexpr float PassBannerDelay = 1.0f;
    // Seconds the rewards take to count up.
    static constexpr float RollNumberDuration = 0.5f;

    engine::Text* TxtLevel = nullptr;
    engine::Text* TxtLive = nullptr;
    // The three stages of the run (start, obstacle, destination) and the marker over the current one.
    std::array<engine::SceneObject*, 3> Stages{};
    engine::RectTransform* ImgStageArrow = nullptr;
    engine::Button* BtnFastForward = nullptr;
    engine::Text* TxtFastForward = nullptr;
    engine::SceneObject* PanelLoading = nullptr;
    engine::SceneObject* PanelResult = nullptr;
    engine::Text* TxtResult = nullptr;
    engine::SceneObject* PanelReward = nullptr;
    engine::Text* TxtRewardCoin = nullptr;
    engine::Text* TxtRewardJadeCoin = nullptr;
    engine::Button* BtnClaim = nullptr;
    engine::Button* BtnAdClaim = nullptr;
    engine::Button* BtnBack = nullptr;
    engine::Button* BtnSkip = nullptr;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void AdEvent(bool played, AdType adType) override;

    // An area has been passed: 0 the start area, 1 the obstacle area.
    void Pass(int passIndex);
    void Dead();
    void AdventureCompleted(bool success, float winRate);
    // The rewards of the pass before the claim's multiple.
    double RewardCoin() const { return m_RewardCoin; }
    double RewardJadeCoin() const { return m_RewardJadeCoin; }

private:
    void Claim(int multiple);
    void ShowLive();
    void StartRollingRewards();
    void RollRewards(float elapseSeconds);
    // 0 locked, 1 under way, 2 passed.
    void SetStageState(size_t index, int state);
    void SetFastForward(bool active);

    AdventureMode* m_Mode = nullptr;
    bool m_StartCurrentChapter = false;
    float m_LoadingLeft = 0.0f;
    bool m_Started = false;
    bool m_Claimed = false;
    bool m_FastForward = false;
    int m_Live = 0;
    double m_RewardCoin = 0.0;
    double m_RewardJadeCoin = 0.0;
    // The rewards shown while they count up; negative while nothing counts.
    double m_ShownCoin = -1.0;
    double m_ShownJadeCoin = -1.0;
    // The new statue's popup while it is open; the result waits for it.
    std::optional<int> m_StatuePopup;
    float m_ResultDelay = 0.0f;
};

} // namespace Pavondel2
