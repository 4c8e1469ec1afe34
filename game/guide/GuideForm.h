#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/core/Vector.h"
#include "engine/sequence/Sequence.h"
#include "engine/text/Json.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RaycastFilter.h"
#include "engine/ui/Rect.h"
#include "game/frame/ui/UGuiForm.h"

#include <functional>
#include <string>

namespace engine
{
class BoxCollider2D;
class Camera;
class HoleMask;
class RectTransform;
class SceneObject;
class Text;
class Transform;
class TweenAnimation;
} // namespace engine

namespace Pavondel2
{

// The tutorial's overlay (UIFormId::GuideForm): above every ordinary form it dims the screen but for
// a hole over the current target, shows a tip panel at the bottom or the top whose text is typed out,
// and decides for every touch whether it reaches what lies under it (only inside the hole, while
// passing is on) or is taken by the overlay, where a tap runs the action the current step installed.
// Each opening starts with a clear mask, no hole, passing off and no action.
//
// Template type "GuideForm"; fields name the parts: "ImgMask" (a HoleMask), "PanelGuide", "PanelRoll"
// (with the tween "RollShow"), "TxtTip" (with the tween "TextShow"), "ImgBrush" (with the tween
// "Brush").
class GuideForm : public UGuiForm, public engine::IRaycastFilter, public engine::IPointerClickHandler
{
public:
    enum class GuidePosition
    {
        Bottom = 0,
        Top = 1,
    };

    // Where the hole sits on a scene object: its collider's middle, or raised so the collider's
    // bottom edge is the hole's middle.
    enum class Pivot
    {
        MiddleCenter = 4,
        BottomCenter = 7,
    };

    // The overlay lies at this draw depth whatever its group, above every ordinary form.
    static constexpr int GuideDepth = 2800;
    // Seconds the tip takes to type out.
    static constexpr float TipTypeSeconds = 1.0f;
    static constexpr const char* RollShowId = "RollShow";
    static constexpr const char* TextShowId = "TextShow";
    static constexpr const char* BrushId = "Brush";

    engine::HoleMask* ImgMask = nullptr;
    engine::SceneObject* PanelGuide = nullptr;
    engine::SceneObject* PanelRoll = nullptr;
    engine::Text* TxtTip = nullptr;
    engine::SceneObject* ImgBrush = nullptr;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    // Moves the tip panel there, shows it and restarts its roll-show tween (delay included).
    void PlayAnimationGuideShow(GuidePosition position);
    // Completes once the text-show tween has started.
    engine::WaitUntil WaitForGuideShowCompleted();
    // Empties the tip and types the term's text into it over TipTypeSeconds, linearly; the typing
    // tween, which a step waits on.
    engine::Tween ChangeTip(const std::string& term);
    // Bottom: the panel's anchors at (0, 0), placed at (0, 10); Top: anchors at (0, 1), at (0, -800).
    void MoveGuide(GuidePosition position);
    void ActivePanelGuide(bool active);
    void PlayAnimationBrush();
    // Every tween in the tip panel's tree back to its start.
    void RewindPanelGuideAnimations();
    // Black at 200/255, or clear; a clear mask still takes touches.
    void EnableMask(bool enable);
    // The hole as (x, y, width, height): its centre offset from the middle of the screen, and its size,
    // in reference pixels; zero width or height: no hole.
    void ClipArea(const engine::Rect& value);
    // Hole and pass area over a UI element; form, the transform of the form that holds it, is taken
    // for the call's shape only: every form lies on the reference screen, so the element's own
    // screen rectangle is the hole.
    void HitRect(const engine::RectTransform& element, const engine::Transform* form = nullptr);
    // Hole and pass area over a scene object's collider, as the camera shows it.
    void HitCollider(const engine::BoxCollider2D& collider, const engine::Camera& camera,
                     Pivot pivot = Pivot::MiddleCenter);
    // Every touch goes through, also where the mask is dark; the hole stays drawn.
    void ForcePassEvent();
    // No touch goes through; the hole stays drawn, so a target can be shown without being usable.
    void StopPassEvent();
    void SubscribeClickAction(std::function<void()> clickAction) { m_ClickAction = std::move(clickAction); }
    void UnsubscribeClickAction() { m_ClickAction = nullptr; }
    bool PassEvent() const;

    // True: the overlay takes the touch at that screen point.
    bool IsRaycastLocationValid(engine::Vector2 screenPoint) const override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

protected:
    int CalcDepth(int uiGroupDepth, int depthInUIGroup, int oldDepth) override;

private:
    static void RewindTree(engine::SceneObject& root);

    engine::TweenAnimation* m_AnimationRollShow = nullptr;
    engine::TweenAnimation* m_AnimationTextShow = nullptr;
    engine::TweenAnimation* m_AnimationBrush = nullptr;
    engine::RectTransform* m_GuideTransform = nullptr;
    std::function<void()> m_ClickAction;
    engine::Tween m_Typing;
};

} // namespace Pavondel2
