#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/text/Json.h"
#include "game/frame/ui/UGuiForm.h"

namespace engine
{
class SceneObject;
class Text;
class TweenAnimation;
} // namespace engine

namespace Pavondel2
{

// The small popup that announces a reached quest target ("Target_Complete") or a rise in tap damage
// ("Robber_Critical"): the user data is the term. The "In" tween on the panel plays on every opening
// and chains the "Out" tween, whose end closes the form, so a shown tip never stays to swallow the
// next one. Touches pass through it.
//
// Template type "TargetTipForm"; fields "PanelTip", "TxtTip".
class TargetTipForm : public UGuiForm
{
public:
    engine::SceneObject* PanelTip = nullptr;
    engine::Text* TxtTip = nullptr;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

private:
    engine::TweenAnimation* m_AnimationTipIn = nullptr;
    bool m_CloseWithoutTween = false;
};

} // namespace Pavondel2
