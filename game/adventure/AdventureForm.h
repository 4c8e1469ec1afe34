#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/text/Json.h"
#include "game/frame/IAdSource.h"
#include "game/frame/ui/UGuiForm.h"

#include <array>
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

// The screen of an adventure run: the stage reached, the live counter and the fast-forward switch
// while the group moves, the run drawn on a strip of the three areas, then the result with the
// claim buttons (pass) or the back and skip buttons (fail).
//
// Opened without a run (from a script or a shortcut), it starts the current chapter of the club's
// adventure map with every trainee of its kind and closes itself.
//
// Template type "AdventureForm"; fields "TxtLevel", "TxtLive", "TxtStage", "BtnFastForward",
// "TxtFastForward", "Field", "Area0".."Area2", "Deco0".."Deco12",
// "Figure0".."Figure29", "PanelResult", "TxtResult",
// "PanelReward", "TxtRewardCoin", "TxtRewardJadeCoin", "BtnClaim", "BtnAdClaim", "BtnBack", "BtnSkip".
class AdventureForm : public UGuiForm, public IAdSource
{
public:
    // Seconds the loading cover stays before the group sets off.
    static constexpr float LoadingSeconds = 1.0f;

    engine::Text* TxtLevel = nullptr;
    engine::Text* TxtLive = nullptr;
    engine::Text* TxtStage = nullptr;
    engine::Button* BtnFastForward = nullptr;
    engine::Text* TxtFastForward = nullptr;
    engine::RectTransform* Field = nullptr;
    std::array<engine::Image*, 3> AreaImages{};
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
    void DrawField(float elapseSeconds);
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
    // Figure i draws adventurer i: its figure (0), its ghost (1) or nothing yet (-1).
    std::vector<engine::Image*> m_Figures;
    std::vector<int> m_FigureGhost;
    std::vector<float> m_GhostSeconds;
    std::vector<engine::Image*> m_Decorations;
};

} // namespace Pavondel2
