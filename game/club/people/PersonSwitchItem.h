#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/sequence/Sequence.h"
#include "engine/text/Json.h"
#include "game/data/Enums.h"
#include "game/frame/ui/HeldCostButton.h"

#include <string>

namespace engine
{
class Button;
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

class LongPressButton;
class ParticlesMove;

// One row of the conversion form, for one advanced kind: orders conversions (one plain trainee per
// firing of the held button), shows the kind's count, capacity, orders waiting and the countdown of
// them all, and buys places for coins.
//
// Template type "PersonSwitchItem"; fields "type" (1 Force, 2 Agility, 3 Skill), "lockTopBgSprite"
// (UI atlas), and the parts "ImgTopBg", "PanelUnlocked", "PanelLocked", "PanelLockLimit", "PanelPerson",
// "BtnSwitch", "TxtToBeConverted", "TxtCurrent", "TxtTotal", "PanelProgress", "ImgProgress",
// "TxtCountDown", "BtnAddLimit", "ImgMax", "TxtAddLimit", "TxtCoin", "ParticleLevelUp" (a ParticlesMove:
// the burst flying to the count after a convert-all).
class PersonSwitchItem : public engine::Component
{
public:
    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

    AdventureType Type() const { return m_Type; }
    engine::Button* ConvertButton() const { return BtnSwitch; }
    engine::Button* AddLimitButton() const { return BtnAddLimit; }
    int CurrentInnerCount() const { return m_CurrentInnerCount; }
    int InnerCapacity() const { return m_InnerCapacity; }

    void OnInit();
    void OnShow();
    void OnHide();
    void OnUpdate();
    void UpdateToBeConverted();
    void UpdateCapacity(int capacity);
    void UpdateBtnAddLimitState();
    void OnBtnSwitchClicked();
    void OnBtnAddLimitClicked();
    // Every order of the kind at once; the number converted.
    int SwitchAllImmediately();
    void EnableAddCapacityButton(bool enable);
    // Where the tutorial's hand points at the order button: its lower right corner.
    engine::Vector3 GetTouchPosition() const;
    // While the form is shown: gaining focus shows what the catch-up will find, saving nothing.
    void OnFocusChanged(bool hasFocus);

    engine::Image* ImgTopBg = nullptr;
    std::string LockTopBgSprite;
    engine::SceneObject* PanelUnlocked = nullptr;
    engine::SceneObject* PanelLocked = nullptr;
    engine::SceneObject* PanelLockLimit = nullptr;
    engine::SceneObject* PanelPerson = nullptr;
    engine::Button* BtnSwitch = nullptr;
    engine::Text* TxtToBeConverted = nullptr;
    engine::Text* TxtCurrent = nullptr;
    engine::Text* TxtTotal = nullptr;
    engine::SceneObject* PanelProgress = nullptr;
    engine::Image* ImgProgress = nullptr;
    engine::Text* TxtCountDown = nullptr;
    engine::Button* BtnAddLimit = nullptr;
    engine::SceneObject* ImgMax = nullptr;
    engine::Text* TxtAddLimit = nullptr;
    engine::Text* TxtCoin = nullptr;
    ParticlesMove* ParticleLevelUp = nullptr;

private:
    void ShowCurrent(int count);
    void ShowPending(int pending);
    void OnCoinChanged();
    void OnConvertTrainee(const framework::GameEventArgs& e);
    static void Restart(engine::TweenAnimation* tween);
    // The burst flies to the count, then the count lights up.
    engine::Sequence CountAnimation();

    AdventureType m_Type = AdventureType::None;
    std::string m_OriginalTopBgSprite;
    std::string m_OriginalAddLimitTerm;
    HeldCostButton m_AddLimit;
    LongPressButton* m_LpbSwitch = nullptr;
    engine::TweenAnimation* m_RoleZoom = nullptr;
    engine::TweenAnimation* m_AnimationLimitNumLight = nullptr;
    engine::TweenAnimation* m_AnimationCurrentNumLight = nullptr;
    float m_SwitchTime = 15.0f;
    float m_DurationAddition = 0.0f;
    int m_CurrentInnerCount = 0;
    int m_InnerCapacity = 0;
    double m_UpgradeLimitCost = 0.0;
    bool m_IsFocus = true;
    bool m_Subscribed = false;
    engine::SequenceHandle m_CountAnimation;
};

// A tap on a capacity button: buys one more place in `type`'s pool, or tells the player they are short
// of coins. True when the place was bought.
bool TapBuyInnerCapacity(AdventureType type, const void* sender);

} // namespace Pavondel2
