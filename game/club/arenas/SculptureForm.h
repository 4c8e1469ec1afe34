#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/sequence/Sequence.h"
#include "engine/text/Json.h"
#include "game/data/Enums.h"
#include "game/data/records/StatueInfo.h"
#include "game/frame/ui/BaseAnimateForm.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class Button;
class Image;
class SceneObject;
class Text;
class Transform;
} // namespace engine

namespace Pavondel2
{

class DRSculpture;
class DRSculptureUpgrade;

// The sculpture bonus rules the form, the statues and their readers share.
class SculptureRules
{
public:
    SculptureRules() = delete;

    // The arena kind a bonus is bound to, or none for the bonuses that always count.
    static std::optional<ArenaType> BoundArenaType(int upgradeType);
    // Available: a bonus bound to an arena kind counts once some club has built that kind.
    static bool HasBuff(const DRSculptureUpgrade& upgrade);
    // The bonus rows of a sculpture, in table order.
    static std::vector<const DRSculptureUpgrade*> UpgradesOf(int sculptureId);
    // The saved level of the bonus in the record; 0 without one.
    static int LevelOf(const StatueInfo* info, const DRSculptureUpgrade& upgrade);
    // "{sign}{value}%" of Values[k] (times 100, rounded half to even); k = -1 shows the sign and 0.
    static std::string FormatValue(const DRSculptureUpgrade& upgrade, int k);
    // Raisable now: unlocked, available, below the last level and the jade enough.
    static bool CanRaise(const DRSculptureUpgrade& upgrade, const StatueInfo* info, double jade);
};

// What a bonus row shows: the max panel, or the current and next values with the price and the
// state of its button.
struct SculptureBuffView
{
    bool Max = false;
    std::string MaxText;
    std::string Current;
    std::string Next;
    double Cost = 0.0;
    // False: the lock text instead of the button.
    bool Available = true;
    bool Pressable = false;

    // info: the statue's record, null while it is locked.
    static SculptureBuffView Make(const DRSculptureUpgrade& upgrade, const StatueInfo* info, double jade);
};

// One bonus row of the sculpture form.
//
// Template type "SculptureBuffItem"; the parts "ImgIcon", "TxtDesc", "TxtCurrent", "TxtNext",
// "ImgArrow", "TxtMax", "TxtLock", "BtnUpgrade", "TxtCost", "PanelMax" by path, and the UI sprites
// "NormalButtonSprite", "DisabledButtonSprite".
class SculptureBuffItem : public engine::Component
{
public:
    engine::Image* ImgIcon = nullptr;
    engine::Text* TxtDesc = nullptr;
    engine::Text* TxtCurrent = nullptr;
    engine::Text* TxtNext = nullptr;
    engine::SceneObject* ImgArrow = nullptr;
    engine::Text* TxtMax = nullptr;
    engine::Text* TxtLock = nullptr;
    engine::Button* BtnUpgrade = nullptr;
    engine::Text* TxtCost = nullptr;
    engine::SceneObject* PanelMax = nullptr;
    std::string NormalButtonSprite = "U_ButtonGreen";
    std::string DisabledButtonSprite = "U_ButtonGrey";

    void OnShow(const DRSculptureUpgrade* upgrade, StatueInfo* info);
    void UpdateUI();
    void Forget();
    const DRSculptureUpgrade* Upgrade() const { return m_Upgrade; }
    StatueInfo* SculptureInfo() const { return m_Info; }
    double Cost() const { return m_Cost; }
    // The tutorial's hand on the raise button.
    engine::Vector3 GetBtnUpgradePosition() const;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

private:
    const DRSculptureUpgrade* m_Upgrade = nullptr;
    StatueInfo* m_Info = nullptr;
    double m_Cost = 0.0;
};

// The sculptures as a carousel, the selected one's bonuses with their values and jade prices, and
// one star per bonus filled with its level. Opened with the id of the tapped statue.
//
// Template type "SculptureForm"; fields: "SculptureItems" (paths of one image per sculpture, in
// table order), "StarItems" (paths of filled images), the parts "BtnLeft", "BtnRight", "TxtName",
// "Container" by path.
class SculptureForm : public BaseAnimateForm
{
public:
    // The jade source number of a sculpture raise.
    static constexpr int JadeSource = -1;

    std::vector<engine::Image*> SculptureItems;
    std::vector<engine::Image*> StarItems;
    engine::Button* BtnLeft = nullptr;
    engine::Button* BtnRight = nullptr;
    engine::Text* TxtName = nullptr;
    engine::Transform* Container = nullptr;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    void SelectSculpture(int index);
    void UpdateUI();
    void OnBtnUpgradeClicked(SculptureBuffItem& item);
    int CurrentIndex() const { return m_CurrentIndex; }
    bool ShowCompleted() const { return m_ShowCompleted; }
    SculptureBuffItem* GetFirstBuffItem() const
    {
        return m_BuffItems.empty() ? nullptr : m_BuffItems.front();
    }

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

private:
    struct PosInfo
    {
        engine::Vector2 Position;
        engine::Vector3 Scale;
    };
    engine::Sequence ShowRows();
    // The raise's show: the statue zooms and the bonus's star fills up to its new level.
    engine::Sequence RaiseEffect(engine::Image* star, float from, float to);

    std::vector<const DRSculpture*> m_Sculptures;
    std::vector<std::unique_ptr<StatueInfo>> m_Infos;
    std::vector<PosInfo> m_PosInfos;
    std::vector<SculptureBuffItem*> m_BuffItems;
    int m_CurrentIndex = -1;
    bool m_ShowCompleted = false;
    bool m_Subscribed = false;
};

} // namespace Pavondel2
