#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/text/Json.h"
#include "game/frame/ui/BaseAnimateForm.h"
#include "game/frame/ui/UGuiForm.h"

#include <string>
#include <vector>

namespace engine
{
class Button;
class Image;
class SceneObject;
class Text;
class TweenAnimation;
} // namespace engine

namespace Pavondel2
{

class DRRole;
class DRTutor;

// One tutor button of the hall: portrait, name, level and the markers that it can be bought or
// raised now.
//
// Template type "TutorRoleItem"; fields: "TutorId" (counted from 1), the parts "NameText",
// "LevelText", "UnlockTip", "UpTip", "ImgNameBar", "Icon" by path, and the UI sprites "NormalSprite"
// and "SelectedSprite" of the name bar.
class TutorRoleItem : public engine::Component
{
public:
    int TutorId = 0;
    engine::Text* NameText = nullptr;
    engine::Text* LevelText = nullptr;
    engine::SceneObject* UnlockTip = nullptr;
    engine::SceneObject* UpTip = nullptr;
    engine::Image* ImgNameBar = nullptr;
    engine::Image* Icon = nullptr;
    std::string NormalSprite;
    std::string SelectedSprite;

    void OnInit();
    // Reads the saved level again and redraws.
    void OnShow();
    void OnHide();
    void Selected(bool selected);
    bool IsSelected() const { return m_Selected; }

    const DRTutor* TutorData() const { return m_TutorData; }
    const DRRole* RoleData() const { return m_RoleData; }
    engine::Button* Button() const { return m_Button; }
    // The tutorial's hand on the tutor button.
    engine::Vector3 GetTouchPosition() const;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

private:
    engine::Button* m_Button = nullptr;
    bool m_Selected = false;
    const DRTutor* m_TutorData = nullptr;
    const DRRole* m_RoleData = nullptr;
};

// The tutor hall: every tutor as a button, the selected one's portrait, attribute, level and
// experience, and the purchase with jade or the raise with experience.
//
// Template type "BarForm"; fields: "Tutors" (paths of the TutorRoleItem buttons, tutor 1 first), the
// parts "UnlockButton", "UpgradeButton", "MaxPanel", "UnlockRequirement", "Icon", "NameText",
// "DescText", "CurAttrText", "NextAttrText", "AttrValueText", "LevelText", "UnlockCostText", "Slider"
// (filled image), "ExpText", "PrevButton", "NextButton", "Arrow", "AttributeIcon", "PanelBottom",
// "TxtUpgradeTitle", "TxtRequire", "LinkButton" by path, and the UI sprites "GreenButton",
// "GreyButton". Icon carries the tween "LevelUp".
class BarForm : public BaseAnimateForm
{
public:
    // The jade source number of a tutor purchase.
    static constexpr int JadeSource = -3;

    std::vector<TutorRoleItem*> Tutors;
    engine::Button* UnlockButton = nullptr;
    engine::Button* UpgradeButton = nullptr;
    engine::SceneObject* MaxPanel = nullptr;
    engine::SceneObject* UnlockRequirement = nullptr;
    engine::Image* Icon = nullptr;
    engine::Text* NameText = nullptr;
    engine::Text* DescText = nullptr;
    engine::Text* CurAttrText = nullptr;
    engine::Text* NextAttrText = nullptr;
    engine::Text* AttrValueText = nullptr;
    engine::Text* LevelText = nullptr;
    engine::Text* UnlockCostText = nullptr;
    engine::Image* Slider = nullptr;
    engine::Text* ExpText = nullptr;
    engine::Button* PrevButton = nullptr;
    engine::Button* NextButton = nullptr;
    engine::SceneObject* Arrow = nullptr;
    engine::Image* AttributeIcon = nullptr;
    engine::SceneObject* PanelBottom = nullptr;
    engine::Text* TxtUpgradeTitle = nullptr;
    engine::Text* TxtRequire = nullptr;
    engine::Button* LinkButton = nullptr;
    std::string GreenButton = "U_ButtonGreen";
    std::string GreyButton = "U_ButtonGrey";

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    void ChangeTutor();
    void SelectTutor(int index);
    void OnUnlockClicked();
    void OnUpgradeClicked();
    void UpdateUnlockButton(bool enable);
    void UpdateUpgradeButton(bool enable);
    void ActivePanelBottom(bool active);

    int CurTutorIndex() const { return m_CurTutorIndex; }
    TutorRoleItem* CurrentItem() const;
    TutorRoleItem* FirstTutorItem() const { return Tutors.empty() ? nullptr : Tutors.front(); }
    // The tutorial's hands on the unlock and raise buttons.
    engine::Vector3 GetBtnUnlockPosition() const;
    engine::Vector3 GetBtnUpgradePosition() const;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

private:
    void Subscribe();
    void Unsubscribe();
    void RefreshButtons();

    int m_CurTutorIndex = 0;
    bool m_Subscribed = false;
    engine::TweenAnimation* m_AnimationLevelUp = nullptr;
};

// The popup that presents a tutor just bought.
//
// Template type "TutorUnlockForm"; the parts "Icon", "SkillIcon", "DescText1", "DescText2",
// "NameText", "ConfirmButton" by path. Opened with the tutor id.
class TutorUnlockForm : public UGuiForm
{
public:
    engine::Image* Icon = nullptr;
    engine::Image* SkillIcon = nullptr;
    engine::Text* DescText1 = nullptr;
    engine::Text* DescText2 = nullptr;
    engine::Text* NameText = nullptr;
    engine::Button* ConfirmButton = nullptr;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);
};

// The UI sprite of a tutor kind: strength, speed or skill.
const char* AttributeSprite(int type);

} // namespace Pavondel2
