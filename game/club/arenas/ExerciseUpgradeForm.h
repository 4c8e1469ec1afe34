#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/core/Vector.h"
#include "engine/sequence/Sequence.h"
#include "engine/text/Json.h"
#include "game/club/arenas/BaseUpgradeForm.h"

#include <any>
#include <deque>
#include <string>
#include <vector>

namespace engine
{
class Button;
class Image;
class SceneObject;
class Text;
class Transform;
class TweenAnimation;
} // namespace engine

namespace framework
{
class GameEventArgs;
}

namespace Pavondel2
{

class ArenaInfo;
class DRBuild;
class DRDecorate;
class DRImprove;
class IUpgradeInfo;
class UpgradeItem;

// The arena upgrade form: one arena of the club at a time (left and right browse the others), its
// figures, one upgrade line per attribute, and the milestone track of the teaching income. Each
// milestone reached opens the reward panel with the arena kind's decoration of that level in a chest.
//
// A decoration is never lost: a reached milestone whose decoration the arena lacks (and no newer one
// of the same part replaced) is offered again whenever the form shows that arena, and milestones
// crossed while a reward is on show are offered one after the other.
//
// Template type "ExerciseUpgradeForm"; fields name the bound parts below by path, "BuildIcon" and
// "PersonIcon" are sprite names of the "UI" atlas, "rowSpacing" the distance between two lines.
// Tweens found by id: "Scale" and "Shink" on ImgIcon, "Move" and "Vanish" on BtnTreasure2, and the
// first tween on ImgTab and on ImgLight.
class ExerciseUpgradeForm : public BaseUpgradeForm
{
public:
    static constexpr const char* ItemAsset = "Item_UpgradeNew";
    static constexpr const char* DoubleIncomeColor = "#649047";
    static constexpr const char* ReduceIncomeColor = "#AD4444";

    engine::Image* ImgArenaIcon = nullptr;
    engine::Text* TxtTitle = nullptr;
    engine::Text* TxtArenaDesc = nullptr;
    engine::Image* ImgProgress = nullptr;
    engine::Text* TxtLevel = nullptr;
    engine::SceneObject* PanelImprove = nullptr;
    engine::Text* TxtTreasureTitle = nullptr;
    engine::Button* BtnTreasure2 = nullptr;
    engine::Text* TxtCapacityTitle = nullptr;
    engine::Image* ImgCapacity = nullptr;
    engine::Text* TxtFacilityCount = nullptr;
    engine::Text* TxtTime = nullptr;
    engine::Text* TxtIncome = nullptr;
    engine::Button* BtnLeft = nullptr;
    engine::Button* BtnRight = nullptr;
    engine::Image* ImgTab = nullptr;
    engine::Text* TxtTabTitle = nullptr;
    engine::SceneObject* PanelUnlock = nullptr;
    engine::Button* BtnComfirm = nullptr;
    engine::Text* TxtArena = nullptr;
    engine::Image* ImgIcon = nullptr;
    engine::Text* TxtDesc = nullptr;
    engine::Text* TxtDesc2 = nullptr;
    std::string BuildIcon;
    std::string PersonIcon;
    engine::Transform* ImgLight = nullptr;
    engine::SceneObject* PanelDebuff = nullptr;
    engine::Text* TxtDebuff = nullptr;

    // The lines are shown and the opening animation is over; the tutorial waits for it.
    bool ShowCompleted() const { return m_ShowCompleted; }
    // The teaching-income line; the tutorial points at it.
    UpgradeItem* GetTeachingIncomeItem() const;
    const std::vector<UpgradeItem*>& Items() const { return m_Items; }
    // The milestone the track shows (or the one whose reward is on show); null past the last.
    const DRImprove* Improve() const { return m_Improve; }
    // That milestone's decoration for the arena kind; null when it has none.
    const DRDecorate* Decorate() const { return m_Decorate; }
    int PreviousLv() const { return m_PreviousLv; }
    bool RewardShown() const { return m_Offering != nullptr; }

    // The places figure: the places of the level (whole places only) out of the arena's most.
    static std::string PlacesText(float para, int facility);

    // Called by the template's animations.
    void PlayTreasureSound();
    void Vibrate();

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnRecycle() override;
    void OnItemUpgraded(const void* sender, const framework::GameEventArgs& e) override;

    void OnBtnLeftClicked();
    void OnBtnRightClicked();
    void OnBtnTreasureClicked();
    void OnBtnConfirmClicked();

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

protected:
    void OnBtnCloseClicked() override;
    void OnDestroy() override;

private:
    ArenaInfo* Arena() const;
    int IncomeLevel() const;
    void Browse(int step);
    void UpdateArenaInfo(const ArenaInfo& arenaInfo);
    void UpdateImprove(const DRImprove* improve);
    void UpdatePanelUnlock(const DRDecorate* decorate);
    void UpdateUI(bool changeBuild, bool handleTask);
    void UpdateFigure(int attribute, const DRUpgradeUI& row, const IUpgradeInfo& info);
    void TryShowGuideHande(UpgradeItem& item);
    void UpdateCapacityIcon();
    void UpdateIncomeColor();
    void OnDoubleIncome();
    void ChagneTab(int index);
    void SetBarFill(float fill);
    void RestartLight();
    // Shows the next reward waiting, or the milestone above the income level.
    void ContinueTrack();
    void ResetRewardPanel();
    UpgradeItem* MakeItem();

    engine::Sequence LoadingCo();
    engine::Sequence MilestoneReachedCo(const DRImprove* reached);
    engine::Sequence VanishCo();
    engine::Sequence ChangeTabCo(int index);

    engine::TweenAnimation* m_AnimationIconScale = nullptr;
    engine::TweenAnimation* m_AnimationIconShrink = nullptr;
    engine::TweenAnimation* m_AnimationChangeTab = nullptr;
    engine::TweenAnimation* m_AnimationTreasure2Move = nullptr;
    engine::TweenAnimation* m_AnimationTreasure2Vanish = nullptr;
    engine::TweenAnimation* m_AnimationLight = nullptr;
    engine::SequenceHandle m_ChangeTabCor;
    engine::SequenceHandle m_MilestoneCor;
    engine::SequenceHandle m_VanishCor;

    const DRBuild* m_Build = nullptr;
    int m_PreviousLv = 0;
    const DRImprove* m_Improve = nullptr;
    const DRDecorate* m_Decorate = nullptr;
    std::vector<UpgradeItem*> m_Items;
    engine::Vector3 m_Treasure2Position;
    bool m_ShowCompleted = false;
    float m_BaseNum = 1.03f;
    engine::Color m_IncomeColor;
    engine::Color m_DoubleIncomeColor;
    engine::Color m_ReduceIncomeColor;
    float m_RowSpacing = 230.0f;

    // The milestone whose reward panel is open, the milestones waiting for theirs, and the income
    // level up to which milestones have been queued.
    const DRImprove* m_Offering = nullptr;
    std::deque<const DRImprove*> m_Offers;
    int m_TrackLevel = 0;
    bool m_DoubleIncomeSubscribed = false;
};

} // namespace Pavondel2
