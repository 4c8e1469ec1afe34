#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/scene/Component.h"
#include "engine/sequence/Sequence.h"
#include "engine/text/Json.h"
#include "game/frame/ui/BaseAnimateForm.h"

#include <any>
#include <vector>

namespace engine
{
class Button;
class Image;
class SceneObject;
class ScrollRect;
class Text;
} // namespace engine

namespace Pavondel2
{

class DRAdventureMap;
class DRAdventureMapInfo;

// The popup of what a chest of the adventure map gave (UIFormId::AdventureMapRewardForm), opened
// with its const DRAdventureMapInfo*. The item is already saved by the map; the popup only shows it.
//
// Template type "AdventureMapRewardForm"; fields "TxtTitle", "ImgIcon", "TxtDesc", "TxtTip", "BtnConfirm".
class AdventureMapRewardForm : public BaseAnimateForm
{
public:
    engine::Text* TxtTitle = nullptr;
    engine::Image* ImgIcon = nullptr;
    engine::Text* TxtDesc = nullptr;
    engine::Text* TxtTip = nullptr;
    engine::Button* BtnConfirm = nullptr;

    const DRAdventureMapInfo* Data() const { return m_Data; }

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

private:
    engine::Sequence PlayOpenSound();

    const DRAdventureMapInfo* m_Data = nullptr;
};

// One entry of the map list: the map's picture, serial and name, and whether it is locked (with the
// reason), being played or finished.
//
// Template type "AdventureChapterItem"; fields "TxtSerialName", "TxtName", "TxtTip", "ImgFinished",
// "PanelAdventuring"; the entry's own Image and Button.
class AdventureChapterItem : public engine::Component
{
public:
    engine::Text* TxtSerialName = nullptr;
    engine::Text* TxtName = nullptr;
    engine::Text* TxtTip = nullptr;
    engine::SceneObject* ImgFinished = nullptr;
    engine::SceneObject* PanelAdventuring = nullptr;

    void OnInit();
    void OnShow(const DRAdventureMap& map);
    void OnHide() { m_AdventureMap = nullptr; }
    void OnClicked();

    const DRAdventureMap* AdventureMap() const { return m_AdventureMap; }
    engine::Button* MainButton() const { return m_Button; }

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

private:
    engine::Image* m_ImgBg = nullptr;
    engine::Button* m_Button = nullptr;
    const DRAdventureMap* m_AdventureMap = nullptr;
};

// The list of every adventure map of the game (UIFormId::AdventureChapterForm), in table order. An
// open map of the club being played is chosen for the map form; any other tells where it is played.
//
// Template type "AdventureChapterForm"; fields "BtnClose", "ScrollView", "itemCount" and the entries
// "Frame/ScrollView/Content/Map0".. (as many as the template holds).
class AdventureChapterForm : public BaseAnimateForm
{
public:
    engine::ScrollRect* ScrollView = nullptr;

    const std::vector<AdventureChapterItem*>& Items() const { return m_Items; }

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

protected:
    void OnAnimationFrameInUpdate() override;

private:
    std::vector<AdventureChapterItem*> m_Items;
    bool m_Subscribed = false;
};

// The help of the adventure map (UIFormId::AdventureMapInfoForm): a scrolled text.
//
// Template type "AdventureMapInfoForm"; fields "BtnClose", "ScrollView".
class AdventureMapInfoForm : public BaseAnimateForm
{
public:
    engine::ScrollRect* ScrollView = nullptr;

    void OnOpen(const std::any& userData) override;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

protected:
    void OnAnimationFrameInUpdate() override;
};

} // namespace Pavondel2
