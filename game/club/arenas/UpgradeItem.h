#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/sequence/Sequence.h"
#include "engine/text/Json.h"
#include "game/data/IUpgradeInfo.h"
#include "game/data/rows/DRUpgradeUI.h"
#include "game/frame/ui/HeldCostButton.h"

#include <memory>
#include <optional>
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

// One line of an upgrade form: an attribute's level, what the next level brings and its price, and
// the whole purchase when the player taps or holds its button: the coin check (the remedy offer when
// short), the payment, the saved level, the analytics event and UpgradeEventArgs. A reception line
// without a level is the offer to open that desk.
//
// The line shows the bought level in the same call as the purchase, so a held button pays each
// repeat at the price it shows and never pays twice for one level.
//
// Template type "UpgradeItem" (made from "Item_UpgradeNew"); fields: the bound parts below by path,
// "roleOutTween", "roleInTween", "upgradeTween" (ids of the tweens on ImgRoleShade, ImgRole and
// LevelText).
class UpgradeItem : public engine::Component
{
public:
    engine::Text* TitleText = nullptr;
    engine::Text* LevelText = nullptr;
    engine::Text* NextValueText = nullptr;
    engine::Text* CostText = nullptr;
    engine::Button* UpgradeButton = nullptr;
    engine::Text* CategoryText = nullptr;
    engine::Image* Icon = nullptr;
    engine::Image* ImgRole = nullptr;
    engine::Image* ImgRoleShade = nullptr;
    engine::SceneObject* ParticleRoleUnlock = nullptr;
    engine::Text* TxtUpgradeTitle = nullptr;
    engine::SceneObject* PanelMaxLevel = nullptr;
    engine::Text* TxtCondition = nullptr;

    // Once, after the form made the line.
    void OnInit();
    // upgradeInfo null with Reception: the offer to open desk index.
    void OnShow(int index, DRUpgradeUI::UpgradeType upgradeType,
                std::shared_ptr<const IUpgradeInfo> upgradeInfo, const DRUpgradeUI* upgradeUI,
                bool playRoleUnlockAnimation);
    void OnHide();
    void OnRecycle();
    // As a cell of the reception form's scrolled list: asks the form for the desk at that position
    // (ReceptionDataSourceEventArgs, with this line as sender); the form answers with OnShow.
    void OnBind(int index);

    // One purchase: the tap, or one repeat of the held button.
    void OnUpgradeButtonClicked();
    void Upgrade(int level);
    void UpdateUpgradeButtonState();
    // A places line whose arena has not reached the teaching-income level the next places need.
    bool ShouldShowCondition() const;
    void EnableButton(bool value);
    // Where the tutorial's hand points: the button's right edge at its height.
    engine::Vector3 GetTouchPosition() const;

    // The price of opening desk index (1 to 7, the 2nd to the 8th desk); 0 for any other index, none
    // when the desk's price parameter is missing or broken (such a desk stays locked).
    static std::optional<double> GetReceptionUnlockCost(int index);
    // The desk's registration time at that level with the battle title's speed bonus.
    static float CalReceptionDuration(const IUpgradeInfo& info);

    const std::shared_ptr<const IUpgradeInfo>& UpgradeInfo() const { return m_UpgradeInfo; }
    engine::Button* BtnUpgrade() const { return UpgradeButton; }
    int Index() const { return m_Index; }
    DRUpgradeUI::UpgradeType UpgradeType() const { return m_UpgradeType; }
    // The price the next tap pays; none for a desk without a price.
    std::optional<double> Cost() const { return m_Cost; }

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool IsDeskUnlock() const
    {
        return m_UpgradeType == DRUpgradeUI::UpgradeType::Reception && !m_UpgradeInfo;
    }
    void ShowDeskUnlock();
    void ShowLevel(bool play);
    engine::Sequence ShowRoleCo(bool play);
    void SendAnalytics(int attribute, int level) const;
    void OnCoinChanged(const framework::GameEventArgs& e);

    int m_Index = -1;
    const DRUpgradeUI* m_UpgradeUIInfo = nullptr;
    DRUpgradeUI::UpgradeType m_UpgradeType = DRUpgradeUI::UpgradeType::Recruit;
    std::shared_ptr<const IUpgradeInfo> m_UpgradeInfo;
    std::optional<double> m_Cost = 0.0;
    engine::TweenAnimation* m_AnimationRoleOut = nullptr;
    engine::TweenAnimation* m_AnimationRoleIn = nullptr;
    engine::TweenAnimation* m_AnimationUpgrade = nullptr;
    engine::Color m_ColorForContent;
    HeldCostButton m_UpgradeButton;
    std::string m_RoleOutTweenId = "RoleOut";
    std::string m_RoleInTweenId = "RoleIn";
    std::string m_UpgradeTweenId = "Upgrade";
    bool m_Subscribed = false;
    // Between OnShow and OnHide.
    bool m_Shown = false;
};

} // namespace Pavondel2
