#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/sequence/Sequence.h"
#include "engine/text/Json.h"
#include "game/frame/IAdSource.h"
#include "game/frame/ui/UGuiForm.h"

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace engine
{
class Button;
class Image;
class SceneObject;
class Text;
class Typewriter;
} // namespace engine

namespace Pavondel2
{

class DRStory;

// One book slot of the story page. Template type "StoryBookItem"; fields "SelfButton", "Spark" (the
// selection glow), "NameText", "Tip" (reward ready), "BookIcon".
class StoryBookItem : public engine::Component
{
public:
    engine::Button* SelfButton = nullptr;
    engine::Image* Spark = nullptr;
    engine::Text* NameText = nullptr;
    engine::SceneObject* Tip = nullptr;
    engine::Image* BookIcon = nullptr;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

    // Shows the book and whether it is open (its count has reached its target).
    void SetData(const DRStory& story, int index);
    void HideTip();
    bool IsUnlock() const { return m_IsUnlock; }
    const DRStory* GetStoryData() const { return m_StoryData; }
    int Index() const { return m_Index; }
    void SelectItem(bool selected);
    // Where the tutorial's hand points: the item's lower right.
    engine::Vector3 GetTouchPosition() const;
    // The form listens here for a tap on the slot.
    void SetOnSelect(std::function<void(StoryBookItem&)> onSelect);

private:
    const DRStory* m_StoryData = nullptr;
    bool m_IsUnlock = false;
    int m_Index = 0;
};

// A club's page of story books. A book opens once its count reaches its target; its reward is paid
// once (twice with a video) and then its story is told, typed out while the figure talks. Pages of the
// other unlocked clubs can be browsed.
//
// Template type "StoryForm"; fields "ReturnButton", "CallObject", "Carpet", "PanelShow", "PanelSpeak",
// "BookIcon", "BookNameText", "UnlockText", "UnlockSlider" (a filled image), "CloseButton",
// "ContentText", "SkipButton", "ChapText", "NextButton", "PreviousButton", "ReplayButton",
// "StoryBooks" (six slot paths), "RewardText", "RewardPanel", "LockedPanel", "RewardButton",
// "AdButton", "JadeIcon", "CoinIcon" (sprite names), "ProgressText", "BookIcon2", "BookNameText2",
// "SceneText".
class StoryForm final : public UGuiForm, public IAdSource
{
public:
    static constexpr int SlotCount = 6;
    // Seconds of typing per character of the story.
    static constexpr float SecondsPerCharacter = 0.1f;

    engine::Button* ReturnButton = nullptr;
    engine::SceneObject* CallObject = nullptr;
    engine::Image* Carpet = nullptr;
    engine::SceneObject* PanelShow = nullptr;
    engine::SceneObject* PanelSpeak = nullptr;
    engine::Image* BookIcon = nullptr;
    engine::Text* BookNameText = nullptr;
    engine::Text* UnlockText = nullptr;
    engine::Image* UnlockSlider = nullptr;
    engine::Button* CloseButton = nullptr;
    engine::Text* ContentText = nullptr;
    engine::Button* SkipButton = nullptr;
    engine::Text* ChapText = nullptr;
    engine::Button* NextButton = nullptr;
    engine::Button* PreviousButton = nullptr;
    engine::Button* ReplayButton = nullptr;
    std::array<StoryBookItem*, SlotCount> StoryBooks{};
    engine::Text* RewardText = nullptr;
    engine::Image* RewardPanel = nullptr;
    engine::SceneObject* LockedPanel = nullptr;
    engine::Button* RewardButton = nullptr;
    engine::Button* AdButton = nullptr;
    std::string JadeIcon = "U_Jade";
    std::string CoinIcon = "U_Coin";
    engine::Text* ProgressText = nullptr;
    engine::Image* BookIcon2 = nullptr;
    engine::Text* BookNameText2 = nullptr;
    engine::Text* SceneText = nullptr;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void AdEvent(bool played, AdType adType) override;

    int CurSceneId() const { return m_CurSceneId; }
    int CurItemIndex() const { return m_CurItemIndex; }
    int SelectedItemIndex() const { return m_CurItemIndex; }
    StoryBookItem* SecondStoryBookItem() const { return StoryBooks[1]; }
    engine::Button* BtnReward() const { return RewardButton; }
    engine::Text* TxtUnlock() const { return UnlockText; }
    bool IsTalking() const { return m_Talking; }
    // The story of the selected book, or null on a page without books.
    const DRStory* SelectedStory() const;
    engine::Vector3 GetBtnRewardPosition() const;

    // Pays the selected book's reward times factor, once per book; then tells its story.
    void Claim(int factor);
    void SelectSlot(int index);
    void NextPage();
    void PreviousPage();
    void Replay();
    void StopTalk();

private:
    void SetUpPage();
    void Select(const DRStory* previous);
    void ShowPage(int sceneId);
    void ShowStory(const DRStory& story);
    void ShowDetails();
    engine::Sequence TalkCor(float seconds);
    void StopTalk(const DRStory* story, bool skipped);

    int m_CurSceneId = 0;
    int m_CurItemIndex = 0;
    std::vector<const DRStory*> m_Rows;
    engine::Typewriter* m_ContentTweener = nullptr;
    std::optional<int> m_SoundId;
    bool m_IsRewardShow = false;
    bool m_Talking = false;
    // The book a video was asked for: the answer pays it, whatever is selected by then.
    const DRStory* m_AdStory = nullptr;
    engine::SequenceHandle m_TalkSequence;
};

} // namespace Pavondel2
