#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/sequence/Sequence.h"
#include "engine/text/Json.h"
#include "game/data/Enums.h"
#include "game/frame/IAdSource.h"
#include "game/frame/ui/BaseAnimateForm.h"

#include <optional>
#include <vector>

namespace engine
{
class Button;
class Image;
class SceneObject;
class Text;
class Transform;
} // namespace engine

namespace framework
{
class GameEventArgs;
}

namespace Pavondel2
{

class DRMap;

// One option of the duel: how many trainees it sends and the power they bring.
struct ChallengeItemData
{
    int Index = 0;
    int Num = 0;
    int Power = 0;
    int HaveNum = 0;
    AdventureType Type = AdventureType::None;
};

// An option tile of the duel. A tap on an available tile fires ChallengeItemSelectedArgs; an
// unavailable one (too few trainees) shows its tip and ignores taps.
//
// Template fields: "CheckMark", "Icon", "NumText", "PowerText", "SelfButton", "BgIcon", "Tip".
class ChallengeItem : public engine::Component
{
public:
    engine::SceneObject* CheckMark = nullptr;
    engine::Image* Icon = nullptr;
    engine::Text* NumText = nullptr;
    engine::Text* PowerText = nullptr;
    engine::Button* SelfButton = nullptr;
    engine::Image* BgIcon = nullptr;
    engine::SceneObject* Tip = nullptr;

    bool Available() const { return m_Available; }
    const ChallengeItemData& Data() const { return m_Data; }

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);
    void OnShow(const ChallengeItemData& data);
    // Switches the look only when the availability changes.
    void UpdateStatus(int haveNum);
    void SetChecked(bool checked);
    engine::Vector3 GetTouchPosition() const;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void ApplyAvailability();

    ChallengeItemData m_Data;
    bool m_Available = false;
    bool m_Listening = false;
};

// What the lose form shows and reports.
struct ChallengeLoseFormData
{
    int Option = 0;
    int CurRound = 0;
    int Killed = 0;
    int Rest = 0;
};

// The duel with the challenger who waits in the club. The player picks an option (trainees of the
// challenger's kind from the inner pool), then up to three exchanges run; after each of the first two
// a sweeping pin is stopped, and where it stops hurts one side more. The trainees sent are used up
// whichever way it ends; a fight cut off by closing the form has no result.
//
// Anyone may open it with UIFormId::ChallengeForm and no data; everything is rebuilt from the saved
// keys of the current club. At tutorial step 16 the kind is the plain one and is not saved.
//
// Template fields name the parts below by path; "OurPoints", "EnemyPoints" and "ChallengeItems" are
// lists of paths. Tweens found by id: "Show" on PanelStart, "Bubble_Show" on BubbleObject, "Attack"
// on LObject and RObject, "Deuce" on LObject, "Turn" on each fighter image.
class ChallengeForm : public BaseAnimateForm
{
public:
    engine::Button* BattleButton = nullptr;
    engine::Button* ConfirmButton = nullptr;
    engine::SceneObject* PanelChallenge = nullptr;
    engine::SceneObject* PanelDispatch = nullptr;
    engine::SceneObject* PanelBattle = nullptr;
    std::vector<engine::Image*> OurPoints;
    std::vector<engine::Image*> EnemyPoints;
    engine::Image* OurPowerSlider = nullptr;
    engine::Image* EnemyPowerSlider = nullptr;
    engine::Text* OurPowerText = nullptr;
    engine::Text* EnemyPowerText = nullptr;
    engine::Text* DebuffText = nullptr;
    engine::SceneObject* PanelStart = nullptr;
    std::vector<ChallengeItem*> ChallengeItems;
    engine::Image* BGL = nullptr;
    engine::Image* BGR = nullptr;
    engine::Text* OurCountText = nullptr;
    engine::Text* EnemyCountText = nullptr;
    engine::Text* BattleText = nullptr;
    engine::SceneObject* Our = nullptr;
    engine::SceneObject* Enemy = nullptr;
    engine::SceneObject* TextTitle = nullptr;
    engine::SceneObject* MPin = nullptr;
    engine::SceneObject* MObject = nullptr;
    engine::Transform* PinObject = nullptr;
    engine::SceneObject* BubbleObject = nullptr;
    engine::SceneObject* LObject = nullptr;
    engine::SceneObject* RObject = nullptr;
    engine::Text* OperationTimeText = nullptr;
    engine::Text* OurDialogText = nullptr;
    engine::Text* EnemyDialogText = nullptr;
    engine::SceneObject* PanelGuide = nullptr;

    // ---- For the tutorial ----
    engine::SceneObject* PanelDebuff() const;
    ChallengeItem* LastChallengeItem() const;
    bool IsLastChallengeItemSelected() const;
    engine::Button* BtnStart() const { return BattleButton; }
    engine::Button* BtnConfirm() const { return ConfirmButton; }
    bool IsPinActive() const;
    bool IsPanelBattleShown() const;
    bool IsPinMove() const { return m_PinMove; }
    bool IsPinOnMiddle() const;
    void ChangePinStatus(bool pause) { m_PausePin = pause; }
    engine::Vector3 GetBtnStartPosition() const;
    engine::Vector3 GetBtnConfirmPosition() const;

    // ---- State, for tests and the tutorial ----
    AdventureType ChildType() const { return m_ChildType; }
    const std::vector<int>& ChildCounts() const { return m_ChildCounts; }
    int EnemyCount() const { return m_EnemyCount; }
    int OurCount() const { return m_OurCount; }
    int SelItemIndex() const { return m_SelItemIndex; }
    int OurPower() const { return m_OurPower; }
    int EnemyPower() const { return m_EnemyPower; }
    int CurTimes() const { return m_CurTimes; }
    float PinX() const;
    bool Fighting() const { return m_Battle.IsRunning(); }

    // Types a random line of ours (of the challenger's) into the bubble over 0.6 s.
    void OurBubbleTextAnim();
    void EnemyBubbleTextAnim();

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    // The fight button and the confirm button's taps.
    void OnBattleClicked();
    void OnConfirmClicked();

private:
    void OnItemSelected(const void* sender, const framework::GameEventArgs& e);
    void UpdateBattleButton(bool changeSprite);
    void RefreshPowers();
    void ShowResult(bool win);
    void PlayTween(engine::SceneObject* object, const char* id);
    void BubbleTextAnim(engine::Text* text, const char* termFormat);
    engine::Sequence BattleCo();
    engine::Sequence MoveBarsCo(float ourFrom, float enemyFrom, float duration);

    std::vector<int> m_Powers;
    std::vector<int> m_ChallengeWeight;
    std::vector<float> m_ChildFacs;
    float m_PinSpeed = 160.0f;
    std::vector<int> m_BossDamages;
    int m_BossOperationTime = 5;
    AdventureType m_ChildType = AdventureType::None;
    std::vector<int> m_ChildCounts;
    int m_EnemyCount = 0;
    int m_OurCount = 0;
    int m_SelItemIndex = -1;
    const DRMap* m_MapData = nullptr;
    float m_CheckInterval = 0.0f;
    bool m_HasOption = false;
    int m_OurPower = 0;
    int m_EnemyPower = 0;
    float m_LosePowerFac = 0.9f;
    bool m_PinMove = false;
    int m_NormalDamage = 30;
    int m_CurTimes = 0;
    bool m_PausePin = false;
    bool m_Listening = false;
    int m_Club = 0;
    // The pin's sweep, run by OnUpdate while the fight waits for it.
    bool m_PinSweeping = false;
    float m_PinElapsed = 0.0f;
    float m_PinDirection = 1.0f;
    std::optional<int> m_FogSoundId;
    std::optional<int> m_OurTauntSoundId;
    std::optional<int> m_EnemyTauntSoundId;
    engine::SequenceHandle m_Battle;
};

// A won duel: the coins for the income the challenger cut, paid through a rewarded video (at
// tutorial step 16 at once). The close button pays nothing.
//
// Template fields: "AdButton", "CoinText".
class ChallengeWinForm : public BaseAnimateForm, public IAdSource
{
public:
    engine::Button* AdButton = nullptr;
    engine::Text* CoinText = nullptr;

    engine::Button* BtnAd() const { return AdButton; }
    engine::Vector3 GetBtnAdPosition() const;
    double Coin() const { return m_Coin; }

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void AdEvent(bool played, AdType adType) override;

private:
    void Grant();

    double m_Coin = 0.0;
    bool m_Open = false;
};

// A lost duel: how much of the challenger's crowd fell and how much is left; a rewarded video turns
// the loss into a win. Opened with a ChallengeLoseFormData.
//
// Template fields: "AdButton", "KilledNumText", "RestNumText".
class ChallengeLoseForm : public BaseAnimateForm, public IAdSource
{
public:
    engine::Button* AdButton = nullptr;
    engine::Text* KilledNumText = nullptr;
    engine::Text* RestNumText = nullptr;

    const ChallengeLoseFormData& Data() const { return m_Data; }

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void AdEvent(bool played, AdType adType) override;

protected:
    void OnBtnCloseClicked() override;

private:
    ChallengeLoseFormData m_Data;
    bool m_Open = false;
};

// Registers the duel's forms and its option tile with the component registry.
void RegisterChallengeComponents();

} // namespace Pavondel2
