#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/scene/Component.h"
#include "engine/sequence/Sequence.h"
#include "engine/text/Json.h"
#include "game/adventure/map/AdventureMapRules.h"
#include "game/data/Enums.h"

#include <array>
#include <functional>
#include <string>

namespace engine
{
class Button;
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace Pavondel2
{

class AdventureItemInfo;
class AdventureMapItem;
class DRAdventureMapInfo;
class LongPressButton;

// The adventurer picker of the chapter panel: how many of the pool go, between the requirement and
// the club's maximum for the kind, never beyond the pool. Holding plus or minus repeats the step.
//
// Template type "AdventurerReadyItem"; fields "TxtCount", "BtnMinus", "BtnPlus" (parts with a
// LongPressButton and an Image), "ImgProgress" (a filled image), "DisabledMinusSprite",
// "DisabledPlusSprite" (UI atlas).
class AdventurerReadyItem : public engine::Component
{
public:
    engine::Text* TxtCount = nullptr;
    LongPressButton* BtnMinus = nullptr;
    LongPressButton* BtnPlus = nullptr;
    engine::Image* ImgProgress = nullptr;
    std::string DisabledMinusSprite = "AdvPicker_MinusOff";
    std::string DisabledPlusSprite = "AdvPicker_PlusOff";

    void OnInit();
    void OnShow(int total, int minCount, int maxCount, int current);
    void Add(int count);
    void OnHide();

    int Count() const { return m_Picker.Count; }
    int Total() const { return m_Picker.Total; }
    bool PlusEnabled() const { return m_Picker.PlusEnabled; }
    bool MinusEnabled() const { return m_Picker.MinusEnabled; }

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

private:
    void Enable(LongPressButton* button, engine::Image* image, const std::string& enabled,
                const std::string& disabled, bool enable);

    engine::Image* m_ImgMinus = nullptr;
    engine::Image* m_ImgPlus = nullptr;
    std::string m_OriginalMinusSprite;
    std::string m_OriginalPlusSprite;
    AdventureMapRules::Picker m_Picker;
};

// The side panel of a normal node: locked with the reason, or passed, or playable with the kind of
// trainee it takes, the requirement, the picker, the chance and the start button.
//
// Template type "AdventureMapPanelChapter"; fields "TxtTitle", "TxtConditionValue", "TxtWinRate",
// "TxtAdditionalWinRate", "Item" (an AdventurerReadyItem), "TxtWarning", "TxtTip", "BtnStart",
// "TxtStart", "PanelUnlock", "TxtStatus", "TxtTipStatus", "ImgInnerTrainee", and the sprites
// "DisabledButtonSprite", "ForceSprite", "AgilitySprite", "SkillSprite" (UI atlas).
class AdventureMapPanelChapter : public engine::Component
{
public:
    engine::Text* TxtTitle = nullptr;
    engine::Text* TxtConditionValue = nullptr;
    engine::Text* TxtWinRate = nullptr;
    engine::Text* TxtAdditionalWinRate = nullptr;
    AdventurerReadyItem* Item = nullptr;
    engine::Text* TxtWarning = nullptr;
    engine::Text* TxtTip = nullptr;
    engine::Button* BtnStart = nullptr;
    engine::Text* TxtStart = nullptr;
    engine::SceneObject* PanelUnlock = nullptr;
    engine::Text* TxtStatus = nullptr;
    engine::Text* TxtTipStatus = nullptr;
    engine::Image* ImgInnerTrainee = nullptr;
    std::string DisabledButtonSprite = "U_ButtonGrey";
    std::string ForceSprite = "U_RoleStrength";
    std::string AgilitySprite = "U_RoleSpeed";
    std::string SkillSprite = "U_RoleSkill";

    void OnInit();
    void OnShow(AdventureMapItem& item);
    void OnHide();

    AdventureMapItem* MapItem() const { return m_MapItem; }
    // The picker reaches the requirement.
    bool AbleToStart() const;
    float WinRate() const { return m_WinRate + m_AdditionalWinRate; }
    float BaseWinRate() const { return m_WinRate; }
    int AdventureCount() const;
    // The chance of count adventurers for the node's chapter when need must survive, statues included.
    float CalWinRate(int adventurerCount, int liveCount) const;

    void OnItemAdd();
    void OnItemMinus();

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

private:
    void UpdatePanelUnlock();
    void UpdateWinRate();
    void Lock(const std::string& term, const std::string& parameter);
    void LogPicker() const;

    engine::Image* m_ImgStart = nullptr;
    std::string m_OriginalStartSprite;
    AdventureMapItem* m_MapItem = nullptr;
    float m_WinRate = 0.0f;
    float m_AdditionalWinRate = 0.0f;
    AdventureType m_AdventureType = AdventureType::None;
};

// The side panel of an obstacle: what blocks the path and the tool that clears it. Using the tool
// takes it from the map, passes the node, lets the effect play and then tells the map.
//
// Template type "AdventureMapPanelObstacle"; fields "TxtTitle", "TxtDesc", "ImgIcon", "BtnUse", "TxtTip".
class AdventureMapPanelObstacle : public engine::Component
{
public:
    engine::Text* TxtTitle = nullptr;
    engine::Text* TxtDesc = nullptr;
    engine::Image* ImgIcon = nullptr;
    engine::Button* BtnUse = nullptr;
    engine::Text* TxtTip = nullptr;

    void OnInit();
    void OnShow(AdventureMapItem& item);
    void OnHide();

    AdventureMapItem* MapItem() const { return m_MapItem; }
    bool ToolHeld() const { return m_ItemInfo != nullptr; }
    void OnUse();

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

private:
    engine::Sequence UseTool();

    AdventureMapItem* m_MapItem = nullptr;
    const DRAdventureMapInfo* m_MapInfo = nullptr;
    const AdventureItemInfo* m_ItemInfo = nullptr;
    bool m_Using = false;
};

// The side panel of a chest that cannot be taken yet, or was taken: what it holds and what it needs.
//
// Template type "AdventureMapPanelReward"; fields "Item0".."Item3" (images), "TxtDesc", "TxtPassDesc",
// "TxtRequirement".
class AdventureMapPanelReward : public engine::Component
{
public:
    std::array<engine::Image*, 4> Items{};
    engine::Text* TxtDesc = nullptr;
    engine::Text* TxtPassDesc = nullptr;
    engine::Text* TxtRequirement = nullptr;

    void OnShow(AdventureMapItem& item);
    void OnHide() { m_MapItem = nullptr; }
    AdventureMapItem* MapItem() const { return m_MapItem; }

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

private:
    AdventureMapItem* m_MapItem = nullptr;
};

} // namespace Pavondel2
