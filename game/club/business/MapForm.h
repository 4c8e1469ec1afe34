#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/text/Json.h"
#include "framework/core/ReferencePool.h"
#include "framework/event/GameEventArgs.h"
#include "game/frame/ui/UGuiForm.h"

#include <string>
#include <vector>

namespace engine
{
class Button;
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace Pavondel2
{

class DRMap;

// A club of the map was picked; the sender is its MapItem.
class MapSelectedEventArgs : public framework::GameEventArgsOf<MapSelectedEventArgs>
{
public:
    static MapSelectedEventArgs* Fill() { return framework::ReferencePool::Acquire<MapSelectedEventArgs>(); }
    void Clear() override {}
};

// One club on the map: its picture (locked or unlocked), name, lock overlay, the marker of the
// selected club and the tip that it can be unlocked now.
//
// Template type "MapItem"; fields "TxtName", "TipOpen" and "PanelLock" (may be left out), "ImgChief".
class MapItem : public engine::Component
{
public:
    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

    const DRMap* Map() const { return m_Map; }
    bool Selected() const { return m_Selected; }

    void OnInit();
    void OnShow(const DRMap* map);
    void OnHide();
    void Select(bool selected);
    void ActiveChief(bool active);
    void ActiveTipOpen(bool active);

    engine::Text* TxtName = nullptr;
    engine::SceneObject* TipOpen = nullptr;
    engine::SceneObject* PanelLock = nullptr;
    engine::Image* ImgChief = nullptr;

private:
    void OnClick();

    engine::Button* m_MainButton = nullptr;
    engine::Image* m_ImgBg = nullptr;
    const DRMap* m_Map = nullptr;
    bool m_Selected = false;
};

// A new kind of arena the selected club brings: its name and icon.
//
// Template type "MapArenaItem"; fields "TxtName", "ImgIcon".
class MapArenaItem : public engine::Component
{
public:
    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

    void OnInit();
    void OnHide();
    void OnShow(const std::string& name, const std::string& spriteName);

    engine::Text* TxtName = nullptr;
    engine::Image* ImgIcon = nullptr;
};

// The map of club locations: one item per club, the selected club's figures and state, and what that
// state allows: entering an unlocked club, unlocking the next one (through the confirm popup), or
// reading what is still missing. Entering and unlocking end in ChangeGameSceneEventArgs, on which the
// business mode switches the club and the map closes.
//
// Template type "MapForm"; fields "BtnBack", "MapItems", "TxtName", "TxtCoin", "TxtIncomeMultiple",
// "TxtArenaCount", "TxtInnerCount", "PanelArenas", "ArenaItems", "BtnUnlock", "BtnEnter", "BtnLeft",
// "BtnRight", "PanelContent", "TxtLocked", "TxtStatus".
class MapForm : public UGuiForm
{
public:
    // Clubs from this id on are not available yet.
    static constexpr int FirstUnavailableClub = 5;

    // The club before this one in table order is unlocked (true for the first club).
    static bool IsPreviousUnlocked(const DRMap& map);
    // The chapter named by the club's ChapterId is passed in its adventure map's saved record; a
    // missing record or chapter counts as not passed.
    static bool IsChapterPassed(const DRMap& map);
    // The current club's coins reach the club's price.
    static bool HasUnlockCoins(const DRMap& map);
    // The whole unlock rule for a locked club.
    static bool CanUnlock(const DRMap& map);

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

    int SelectedIndex() const { return m_SelectedIndex; }
    void EnableBackButton(bool enable);
    engine::Vector3 GetSecondMapItemPosition() const;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    engine::Button* BtnBack = nullptr;
    std::vector<MapItem*> MapItems;
    engine::Text* TxtName = nullptr;
    engine::Text* TxtCoin = nullptr;
    engine::Text* TxtIncomeMultiple = nullptr;
    engine::Text* TxtArenaCount = nullptr;
    engine::Text* TxtInnerCount = nullptr;
    engine::SceneObject* PanelArenas = nullptr;
    std::vector<MapArenaItem*> ArenaItems;
    engine::Button* BtnUnlock = nullptr;
    engine::Button* BtnEnter = nullptr;
    engine::Button* BtnLeft = nullptr;
    engine::Button* BtnRight = nullptr;
    engine::SceneObject* PanelContent = nullptr;
    engine::Text* TxtLocked = nullptr;
    engine::Text* TxtStatus = nullptr;

private:
    void OnMapSelected(const void* sender);
    void UpdateUnlockButton();
    void Browse(int step);
    void OnBtnUnlockClicked();
    void OnBtnEnterClicked();
    const DRMap* SelectedMap() const;

    int m_SelectedIndex = 0;
    engine::Image* m_ImgUnlock = nullptr;
    std::string m_OriginalUnlockSprite;
    bool m_Subscribed = false;
};

} // namespace Pavondel2
