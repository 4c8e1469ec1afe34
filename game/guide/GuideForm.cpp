/*
 * Shows the tutorial overlay: a tip panel with an entrance animation and typed text, over a mask
 * with a hole that decides which touches reach the game. OnInit looks up the tweens once, callers
 * then place the panel, type a tip and open the mask over a target, and OnClose puts everything
 * back so a reopened form starts fresh. Template parts may be absent, so the methods check for
 * null and do nothing without them.
 */
#include "game/guide/GuideForm.h"

#include "engine/camera/Camera.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/HoleMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/Log.h"
#include "game/frame/LocalizationExtension.h"

namespace Pavondel2
{

namespace
{
// An opacity of 200/255, about 0.78, so the scene stays visible beneath.
constexpr engine::Color kMaskColor{0.0f, 0.0f, 0.0f, 200.0f / 255.0f};
constexpr engine::Color kClear{0.0f, 0.0f, 0.0f, 0.0f};
} // namespace

void GuideForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "ImgMask", ImgMask);
    refs.Bind(fields, "PanelGuide", PanelGuide);
    refs.Bind(fields, "PanelRoll", PanelRoll);
    refs.Bind(fields, "TxtTip", TxtTip);
    refs.Bind(fields, "ImgBrush", ImgBrush);
}

void GuideForm::OnInit(const std::any& userData)
{
    UGuiForm::OnInit(userData);
    if (PanelRoll != nullptr)
    {
        // Looked up by id, since an object can carry several tweens. Without a match there is
        // nothing to play, and the play methods skip it.
        m_AnimationRollShow = engine::TweenAnimation::Find(*PanelRoll, RollShowId);
    }
    if (TxtTip != nullptr)
    {
        m_AnimationTextShow = engine::TweenAnimation::Find(*TxtTip->GetSceneObject(), TextShowId);
    }
    if (ImgBrush != nullptr)
    {
        m_AnimationBrush = engine::TweenAnimation::Find(*ImgBrush, BrushId);
    }
    if (PanelGuide != nullptr)
    {
        m_GuideTransform = dynamic_cast<engine::RectTransform*>(PanelGuide->GetTransform());
    }
    if (ImgMask == nullptr)
    {
        framework::Log::Warning("The guide form has no mask: it takes no touches.");
    }
    EnableMask(false);
}

void GuideForm::OnOpen(const std::any& userData)
{
    UGuiForm::OnOpen(userData);
}

void GuideForm::OnClose(bool isShutdown, const std::any& userData)
{
    UGuiForm::OnClose(isShutdown, userData);
    EnableMask(false);
    // A tip still being typed would go on writing into the closed form's text.
    if (m_Typing.IsActive())
    {
        m_Typing.Kill();
    }
    RewindTree(*GetSceneObject());
    // Frees whatever the action captured and keeps an old step's action from running when the form
    // is opened again.
    m_ClickAction = nullptr;
    if (ImgMask != nullptr)
    {
        ImgMask->Reset();
    }
}

// Returns a difference, not a depth: added to oldDepth it gives GuideDepth + OriginalDepth. The
// group's values are ignored, so the overlay's depth doesn't depend on the group or on other forms
// in it.
int GuideForm::CalcDepth(int uiGroupDepth, int depthInUIGroup, int oldDepth)
{
    (void)uiGroupDepth;
    (void)depthInUIGroup;
    return GuideDepth + OriginalDepth() - oldDepth;
}

void GuideForm::PlayAnimationGuideShow(GuidePosition position)
{
    // Placed and activated before the restart, so the animation plays on a visible panel in its
    // final place.
    MoveGuide(position);
    ActivePanelGuide(true);
    if (m_AnimationRollShow != nullptr)
    {
        m_AnimationRollShow->DORestart();
    }
}

// Despite the name, the wait ends as soon as the text tween has made any progress, as well as when
// it is inactive or complete. A destroyed or unavailable form also ends it, so the waiting step
// can't hang.
engine::WaitUntil GuideForm::WaitForGuideShowCompleted()
{
    engine::TweenAnimation* textShow = m_AnimationTextShow;
    // A template without the tween has nothing to wait for.
    return engine::WaitUntil(
        [this, textShow]
        {
            if (textShow == nullptr || IsDestroyed() || !Available())
            {
                return true;
            }
            const engine::Tween tween = textShow->GetTween();
            return !tween.IsActive() || tween.IsComplete() || tween.Elapsed() > 0.0f;
        });
}

// The old typing is killed first, or two tweens would write into the same text. The duration is
// fixed, so a longer tip types faster. Without a text an empty tween is returned.
engine::Tween GuideForm::ChangeTip(const std::string& term)
{
    if (TxtTip == nullptr)
    {
        return {};
    }
    if (m_Typing.IsActive())
    {
        m_Typing.Kill();
    }
    TxtTip->SetText("");
    m_Typing = engine::DOText(TxtTip, LocalizationExtension::Translate(term), TipTypeSeconds)
                   .SetEase(engine::Ease::Linear);
    return m_Typing;
}

void GuideForm::MoveGuide(GuidePosition position)
{
    if (m_GuideTransform == nullptr)
    {
        return;
    }
    if (position == GuidePosition::Bottom)
    {
        m_GuideTransform->SetAnchorMin({0.0f, 0.0f});
        m_GuideTransform->SetAnchorMax({0.0f, 0.0f});
        m_GuideTransform->SetAnchoredPosition({0.0f, 10.0f});
    }
    else
    {
        // Both anchors share the top left corner, so the offset counts down from the top edge: 800
        // units below it, against 10 above the bottom edge in the other case.
        m_GuideTransform->SetAnchorMin({0.0f, 1.0f});
        m_GuideTransform->SetAnchorMax({0.0f, 1.0f});
        m_GuideTransform->SetAnchoredPosition({0.0f, -800.0f});
    }
}

void GuideForm::ActivePanelGuide(bool active)
{
    if (PanelGuide != nullptr)
    {
        PanelGuide->SetActive(active);
    }
}

void GuideForm::PlayAnimationBrush()
{
    if (m_AnimationBrush != nullptr)
    {
        m_AnimationBrush->DORestart();
    }
}

void GuideForm::RewindPanelGuideAnimations()
{
    if (PanelGuide != nullptr)
    {
        RewindTree(*PanelGuide);
    }
}

void GuideForm::RewindTree(engine::SceneObject& root)
{
    for (engine::TweenAnimation* tween : root.GetComponentsInChildren<engine::TweenAnimation>(true))
    {
        tween->DORewind();
    }
}

// Changes the colour only; the hole and the touches let through stay as they are, so an invisible
// mask can still catch touches.
void GuideForm::EnableMask(bool enable)
{
    if (ImgMask != nullptr)
    {
        ImgMask->SetColor(enable ? kMaskColor : kClear);
    }
}

void GuideForm::ClipArea(const engine::Rect& value)
{
    if (ImgMask == nullptr)
    {
        return;
    }
    // The area's position is its centre measured from the screen's middle, while the hole wants
    // its lower corner. An area at (100, -50) sized 200 by 80 starts at the middle plus (0, -90).
    const engine::Vector2 middle = engine::RectTransform::ReferenceSize * 0.5f;
    ImgMask->SetHole({middle.x + value.x - value.width * 0.5f, middle.y + value.y - value.height * 0.5f,
                      value.width, value.height});
}

void GuideForm::HitRect(const engine::RectTransform& element, const engine::Transform* form)
{
    (void)form;
    if (ImgMask != nullptr)
    {
        ImgMask->OpenOver(element);
    }
}

void GuideForm::HitCollider(const engine::BoxCollider2D& collider, const engine::Camera& camera, Pivot pivot)
{
    if (ImgMask == nullptr)
    {
        return;
    }
    engine::Rect rect = engine::HoleMask::ScreenRectOf(camera, collider.bounds());
    if (pivot == Pivot::BottomCenter)
    {
        // Shifts the area up by half its height: y 300 with height 120 becomes 360.
        rect.y += rect.height * 0.5f;
    }
    ImgMask->SetHole(rect);
    // Uses the same shifted rectangle as the hole, so what the player sees open is what can be
    // touched.
    ImgMask->PassInside(rect);
}

void GuideForm::ForcePassEvent()
{
    if (ImgMask != nullptr)
    {
        ImgMask->PassAll();
    }
}

void GuideForm::StopPassEvent()
{
    if (ImgMask != nullptr)
    {
        ImgMask->CatchAll();
    }
}

bool GuideForm::PassEvent() const
{
    return ImgMask != nullptr && ImgMask->passing() != engine::HoleMask::Passing::CatchAll;
}

bool GuideForm::IsRaycastLocationValid(engine::Vector2 screenPoint) const
{
    // Without its mask the overlay must not stand in the player's way.
    return ImgMask != nullptr && ImgMask->IsRaycastLocationValid(screenPoint);
}

void GuideForm::OnPointerClick(engine::PointerEventData& eventData)
{
    (void)eventData;
    framework::Log::Debug("Clicked");
    if (m_ClickAction)
    {
        // The action may replace itself.
        const std::function<void()> action = m_ClickAction;
        action();
    }
}

} // namespace Pavondel2
