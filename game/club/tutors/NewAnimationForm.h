#pragma once

#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/assets/TemplateReferences.h"
#include "engine/text/Json.h"
#include "game/data/Enums.h"
#include "game/frame/ui/UGuiForm.h"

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

// What the stage-up popup shows: the kind and its study level before and after the raise.
struct NewAnimationFormData
{
    ArenaType Type = ArenaType::None;
    int CurrentLevel = 0;
    int NextLevel = 0;
};

// The stage-up popup of the library: the old and the new stage with their icons and what the new
// stage brings. Its authored animation calls PlayUpgradeSound.
//
// Template type "NewAnimationForm"; fields: the parts "PanelFrame", "ImgIcon", "TxtLevel",
// "ImgNextIcon", "TxtNextLevel", "TxtDesc", "BtnConfirm" by path. PanelFrame carries the tween
// "PanelFrame".
class NewAnimationForm : public UGuiForm, public engine::IAnimationEventReceiver
{
public:
    static constexpr const char* PanelFrameTween = "PanelFrame";

    engine::SceneObject* PanelFrame = nullptr;
    engine::Image* ImgIcon = nullptr;
    engine::Text* TxtLevel = nullptr;
    engine::Image* ImgNextIcon = nullptr;
    engine::Text* TxtNextLevel = nullptr;
    engine::Text* TxtDesc = nullptr;
    engine::Button* BtnConfirm = nullptr;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    // The stage-up sound; called by the popup's animation.
    void PlayUpgradeSound();
    bool OnAnimationEvent(const engine::AnimationEvent& event) override;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

private:
    void OnBtnConfirmClicked();

    engine::TweenAnimation* m_AnimationBgIn = nullptr;
};

} // namespace Pavondel2
