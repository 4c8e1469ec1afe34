#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/core/DateTime.h"
#include "engine/core/Vector.h"
#include "engine/sequence/Sequence.h"
#include "engine/text/Json.h"
#include "framework/setting/SettingComponent.h"
#include "game/data/Enums.h"
#include "game/data/rows/Currency.h"
#include "game/frame/UIFormId.h"
#include "game/frame/ui/UGuiForm.h"

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

class ClubInfo;
class CountDownItem;
class DRSculptureUpgrade;
class DRStory;
class DRTask;
class GameTraineeItem;
class RobberInfo;
class StatueInfo;

// The main screen over the club: the feature buttons (locked until the tutorial reaches them), their
// tip markers, the two status items that slide in when a tutor has finished exercising or a book has
// been written, and the robber and challenger panels of the small games. The business mode opens it
// with itself as user data and keeps it while it runs.
//
// Template type "GameForm". Fields: the parts below by path; "LockSpriteMap", "LockSpriteBar",
// "LockSpriteBattle", "LockSpriteAdventure", "LockSpriteCombine", "LockSpriteStory", "SpriteCoin" and
// "SpriteJadeCoin" are sprite names of the UI atlas. BtnRobber and BtnKick each carry an authored
// tween "In" that slides their panel in. "InnerTraineeItems" lists the inner-pool counters.
class GameForm : public UGuiForm
{
public:
    // ---- Parts bound from the template ----
    engine::Button* BtnSetting = nullptr;
    engine::Button* BtnMap = nullptr;
    engine::SceneObject* MapTip = nullptr;
    engine::Button* StoryButton = nullptr;
    engine::SceneObject* StoryTip = nullptr;
    engine::Button* CombineButton = nullptr;
    engine::Button* BarButton = nullptr;
    engine::SceneObject* BarTip = nullptr;
    engine::Button* BattleButton = nullptr;
    engine::Button* BtnAdventure = nullptr;
    engine::SceneObject* AdventureTip = nullptr;
    engine::Button* BtnTask = nullptr;
    engine::SceneObject* TaskTip = nullptr;
    engine::SceneObject* TaskFinishedTip = nullptr;
    // Offers and boosts: the double-income item is fixed; the other four rotate in from the right.
    engine::SceneObject* IncomeItem = nullptr;
    engine::SceneObject* StudyItem = nullptr;
    engine::Button* BtnMoreRecruit = nullptr;
    engine::SceneObject* RegisteredItem = nullptr;
    engine::Button* BtnWindfall = nullptr;
    engine::Image* ImgWindfall = nullptr;
    // The robber panel.
    engine::Button* BtnRobber = nullptr;
    engine::Text* TxtRobberCount = nullptr;
    engine::Text* TxtRobberNameDT = nullptr;
    engine::Text* TxtRobberDebuff = nullptr;
    // The challenger panel.
    engine::Button* BtnKick = nullptr;
    engine::Text* TxtKickNameDT = nullptr;
    engine::Text* TxtKickDebuff = nullptr;
    // The two status items.
    engine::Button* ExerciseButton = nullptr;
    engine::Button* BtnBookStatus = nullptr;
    // The locked look of the six gated buttons, and the windfall's two icons.
    std::string LockSpriteMap;
    std::string LockSpriteBar;
    std::string LockSpriteBattle;
    std::string LockSpriteAdventure;
    std::string LockSpriteCombine;
    std::string LockSpriteStory;
    std::string SpriteCoin;
    std::string SpriteJadeCoin;

    // Status items: local x when out and when in, and the step between two items in.
    static constexpr float StatusItemOutX = 10.0f;
    static constexpr float StatusItemInX = 290.0f;
    static constexpr float StatusItemSpacing = 102.0f;
    static constexpr float StatusItemSlideSeconds = 0.5f;
    // Exercise places and writing desks whose finished work the status items report.
    static constexpr int ExercisePlaceCount = 5;
    static constexpr int WriteDeskCount = 4;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

    // ---- Called by the business mode, the quests and the tutorial ----
    // Shows or hides the quest button and its markers; with showTip, opens the target tip once when
    // the current quest's target has just been reached.
    void UpdateBtnTaskStatus(bool showTip);
    void UpdateAdventureMapTip();
    // Brings the robber panel in (or refreshes it) while robbers are present; otherwise takes it away.
    void UpdateBtnRobberStatus(const RobberInfo* robberInfo);
    void ShowKickPanel();
    void HideKickPanel();

    // The event handlers of the small games and the sculptures, for the events' senders to reach
    // through the event bus.
    void OnShowRobbers(const RobberInfo* robberInfo);
    void OnSculptureUpgrade(const DRSculptureUpgrade& upgrade, const StatueInfo* sculptureInfo);

    // The inner-pool counters of the current club, or of one pool of the given club.
    void RefreshInnerCount();
    void UpdateInnerCount(AdventureType type, const ClubInfo* clubInfo);
    const std::vector<GameTraineeItem*>& InnerTraineeItems() const { return m_InnerTraineeItems; }

    // ---- Offers and boosts ----
    // Rotating buttons: local x off screen and on screen, the step between two slots, the slide time.
    static constexpr float AdButtonOutX = 0.0f;
    static constexpr float AdButtonInX = -220.0f;
    static constexpr float AdButtonSpacing = 210.0f;
    static constexpr float AdButtonSlideSeconds = 0.5f;

    // Switches the rotation and the double-income button; buttons on screen stay until they leave.
    void ShouldShowAdButtons(bool value);
    bool ShouldShowAdButtonsValue() const { return m_ShouldShowAdButtons; }
    // The boost items show their idle look or resume from their saved seconds.
    void ShowAdButtons();
    // Every rotating button off screen at once, slides in progress included.
    void HideAllAdButtons();
    // Slides a rotating button out, unless it is not on screen or is a counting boost.
    void HideItem(engine::SceneObject* handle);
    // Cancels the pending hide task of that button.
    void CancelTask(engine::SceneObject* go);
    void StartDoubleIncome();
    void StartDoubleStudy();
    void HideDoubleStudyItem();
    void StartFastRegister();
    void HideFastRegisteredItem();
    void StopCountDownItem(CountDownItem* item);
    void ShowFirstDoubleIncomeGuide();
    void ActiveAdButtons(bool active);
    // The rotating buttons on screen, slot by slot; the slides and the draw's state.
    const std::vector<engine::SceneObject*>& AdItems() const { return m_Items; }
    bool IsSlidingAdButton() const { return m_ShowingAdButton || m_Hiding; }
    int AdInterval() const { return m_Interval; }
    float AdElapsed() const { return m_AdCurrent; }
    Currency WindfallCurrency() const { return m_WindfallCurrency; }
    CountDownItem* IncomeCountDown() const { return m_IncomeCountDown; }
    CountDownItem* StudyCountDown() const { return m_StudyCountDown; }
    CountDownItem* RegisteredCountDown() const { return m_RegisteredCountDown; }
    bool HasGuideHand() const { return m_GuideHand != nullptr; }

    // ---- Feature gates; the tutorial turns single ones on as it reaches them ----
    void ActiveMapButton(bool active);
    void ActiveSettingButton(bool active);
    void ActiveAdventureButton(bool active);
    void ActiveBarButton(bool active);
    void ActiveBattleButton(bool active);
    void ActiveCombineButton(bool active);
    void ActiveStoryButton(bool active);
    void ActiveBottomButtons(bool active);
    void ActiveTaskButton(bool active);

    bool IsMapActive() const { return m_IsMapActive; }
    bool IsBarActive() const { return m_IsBarActive; }
    bool IsStoryActive() const { return m_IsStoryActive; }
    bool IsBattleActive() const { return m_IsBattleActive; }
    bool IsAdventureActive() const { return m_IsAdventureActive; }
    bool IsCombineActive() const { return m_IsCombineActive; }
    bool IsRobberShown() const { return m_IsRobberShown; }

    engine::Button* MapButton() const { return BtnMap; }
    engine::Button* TaskButton() const { return BtnTask; }
    engine::Button* AdventureButton() const { return BtnAdventure; }
    engine::Button* BtnBar() const { return BarButton; }
    engine::Button* BtnBattle() const { return BattleButton; }
    engine::Button* RobberButton() const { return BtnRobber; }
    engine::Button* KickButton() const { return BtnKick; }
    engine::Button* BtnCombine() const { return CombineButton; }
    engine::Button* BtnStory() const { return StoryButton; }

    // Where the tutorial's pointing hand goes: to the lower right of the button.
    engine::Vector3 GetBtnBattlePosition() const;
    engine::Vector3 GetBtnBarPosition() const;
    engine::Vector3 GetBtnAdventurePosition() const;
    engine::Vector3 GetBtnRobberPosition() const;
    engine::Vector3 GetBtnKickPosition() const;

    // ---- Tip rules, evaluated every frame ----
    // The map tip's reading apart from the coins, which it weighs against this (see m_MapTipCost).
    std::optional<double> MapTipUnlockCost() const;
    bool ShouldShowBarTip() const;
    bool ShouldShowStoryTip() const;

    // ---- Status items: one slide at a time; a request that cannot run now is dropped ----
    void ShowStatusItem(engine::Button* button);
    void HideStatusItem(engine::Button* button);
    const std::vector<engine::Button*>& StatusItems() const { return m_StatusItems; }
    bool IsSlidingStatusItem() const { return m_ShowingStatusItem || m_HidingStatusItem; }

    // ---- Durations read at initialisation and their sculpture changes ----
    int ExerciseCdTime() const { return m_ExerciseCdTime; }
    const std::vector<int>& WriteDurations() const { return m_WriteDurations; }
    int ExerciseCdTimeAddition() const { return m_ExerciseCdTimeAddition; }
    float WriteDurationAddition() const { return m_WriteDurationAddition; }
    // Seconds an exercise lasts, and those of the writing at desk p, sculptures included.
    int ExerciseSeconds() const;
    int WriteSeconds(int desk) const;

private:
    // ---- inner-pool counters (GameFormInner.cpp) ----
    void BindInnerItems(const engine::JsonValue& fields, engine::TemplateReferences& refs);
    void InitInnerItems();
    // Stacks the shown counters upward from the last one; a kind's counter shows once its room is open.
    void LayoutInnerItems();
    void HideInnerItems();
    void SubscribeInnerEvents();
    void UnsubscribeInnerEvents();
    std::vector<GameTraineeItem*> m_InnerTraineeItems;

    void BindTaps();
    void ReadParameters();
    void ReadSculptureAdditions();
    void GateFeatures();
    void SetGate(bool& flag, engine::Button* button, const std::string& normal, const std::string& locked,
                 bool active);
    void OpenForm(int uiFormId);
    void OnLockedTap(const char* term, bool withClick);
    void OnStoryButtonClicked();
    void OnBuildArena();
    void SubscribeEvents();
    void UnsubscribeEvents();
    void CheckExerciseStatus();
    void CheckWriteStatus();
    void CheckStatus(engine::Button* button, bool hasArea, bool finished, int sound);
    engine::Sequence ShowStatusItemCo(engine::Button* button);
    engine::Sequence HideStatusItemCo(engine::Button* button);
    engine::Vector3 AnchorOf(const engine::Button* button) const;
    void ReadAdParameters();
    void UpdateAdRotation(float elapseSeconds);
    void DrawAdButton(float waited);
    void SlideInAdButton(engine::SceneObject* handle, bool animated);
    void TrackSlide(engine::SequenceHandle slide);
    engine::Sequence SlideInAdButtonCo(engine::SceneObject* handle, bool animated);
    engine::Sequence HideItemCo(engine::SceneObject* handle);
    engine::Sequence LeaveWhenClosedCo(int serialId, engine::SceneObject* handle);
    engine::Sequence GuideHandCo();
    void OnOfferButtonClicked(UIFormId form, engine::SceneObject* handle, std::any userData);
    void StartRotatingBoost(CountDownItem* item);
    void HideRotatingBoost(CountDownItem* item);
    void DestroyGuideHand();
    bool IsOnScreen(const engine::SceneObject* handle) const;

    engine::Image* m_ImgMap = nullptr;
    engine::Image* m_ImgBar = nullptr;
    engine::Image* m_ImgBattle = nullptr;
    engine::Image* m_ImgAdventure = nullptr;
    engine::Image* m_ImgCombine = nullptr;
    engine::Image* m_ImgStory = nullptr;
    std::string m_NormalSpriteMap;
    std::string m_NormalSpriteBar;
    std::string m_NormalSpriteBattle;
    std::string m_NormalSpriteAdventure;
    std::string m_NormalSpriteCombine;
    std::string m_NormalSpriteStory;
    bool m_IsMapActive = false;
    bool m_IsBarActive = false;
    bool m_IsStoryActive = false;
    bool m_IsBattleActive = false;
    bool m_IsAdventureActive = false;
    bool m_IsCombineActive = false;
    bool m_IsRobberShown = false;
    engine::TweenAnimation* m_AnimationRobberIn = nullptr;
    engine::TweenAnimation* m_AnimationKickIn = nullptr;
    std::vector<engine::Button*> m_StatusItems;
    bool m_ShowingStatusItem = false;
    bool m_HidingStatusItem = false;
    int m_ExerciseCdTime = 0;
    int m_ExerciseCdTimeAddition = 0;
    std::vector<int> m_WriteDurations;
    float m_WriteDurationAddition = 0.0f;
    bool m_ShouldShowAdButtons = false;
    // The offer rotation (read once at initialisation).
    std::vector<engine::SceneObject*> m_AllAdButtons;
    std::vector<engine::SceneObject*> m_Items;
    std::pair<int, int> m_AdIntervalRange{30, 60};
    std::vector<int> m_AdWeights;
    std::vector<int> m_AdStayTimes;
    float m_AdCurrent = 0.0f;
    int m_Interval = 0;
    bool m_ShowingAdButton = false;
    bool m_Hiding = false;
    float m_JadeRewardRate = 0.4f;
    Currency m_WindfallCurrency = Currency::Coin;
    CountDownItem* m_IncomeCountDown = nullptr;
    CountDownItem* m_StudyCountDown = nullptr;
    CountDownItem* m_RegisteredCountDown = nullptr;
    std::vector<engine::SequenceHandle> m_AdSlides;
    engine::SceneObject* m_GuideHand = nullptr;
    engine::SequenceHandle m_GuideHandSequence;
    bool m_Subscribed = false;
    // What the tips and the status buttons read from the settings, kept until a gate or the club
    // changes, or (each part apart) a setting that part read: coins change all the time, and only the
    // map tip's last step weighs them.
    struct WatchedPart
    {
        std::optional<framework::SettingComponent::Watch> Watch;
        uint64_t Seen = 0;
    };
    // True when the part must read again; then it records its names until `recording` ends.
    static bool BeginReading(WatchedPart& part, bool anyway,
                             std::optional<framework::SettingComponent::Watch::Recording>& recording);
    WatchedPart m_MapCandidates;
    WatchedPart m_Coins;
    WatchedPart m_BarReading;
    WatchedPart m_StoryReading;
    WatchedPart m_StartsReading;
    // The cheapest unlock among the maps whose chapter is passed; none when no map waits so.
    std::optional<double> m_MapTipCost;
    double m_CoinCount = 0.0;
    struct SavedState
    {
        // The coins the map tip weighs are the current club's, which is known outside the settings.
        int ClubId = 0;
        bool IsMapActive = false;
        bool IsBarActive = false;
        bool IsStoryActive = false;
        bool operator==(const SavedState&) const = default;
    };
    std::optional<SavedState> m_SavedState;
    bool m_ShowMapTip = false;
    bool m_ShowBarTip = false;
    bool m_ShowStoryTip = false;
    std::array<engine::DateTime, ExercisePlaceCount> m_ExerciseStarts{};
    std::array<engine::DateTime, WriteDeskCount> m_WriteStarts{};
};

} // namespace Pavondel2
