/*
 * Gives a form its own canvas and canvas group, keeps its draw order in step with its UI group,
 * and runs its fades. OnInit must come first: it finds or adds both components and records the
 * starting sort order from which OnDepthChanged later works. Opening and closing share the
 * object's sequences, so a new fade stops whatever sequence is running before it starts. Most
 * other life-cycle methods just pass the call on to UIFormLogic.
 */
#include "game/frame/ui/UGuiForm.h"

#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/UIComponent.h"
#include "game/frame/GameEntry.h"
#include "game/frame/ui/UGuiGroupHelper.h"
#include "game/frame/ui/UIExtension.h"

namespace Pavondel2
{

int UGuiForm::Depth() const
{
    return m_CachedCanvas != nullptr ? m_CachedCanvas->sortingOrder() : 0;
}

void UGuiForm::Close()
{
    Close(true);
}

// Stopping sequences stops every sequence on the form, not just a fade. With ignoreFade false the
// form stays open until CloseCo has finished.
void UGuiForm::Close(bool ignoreFade)
{
    // A faded close under way is cancelled by any later close.
    StopAllSequences();
    if (ignoreFade)
    {
        UIExtension::CloseUIForm(*GameEntry::UI, *this);
        return;
    }
    StartSequence(CloseCo(FadeTime));
}

void UGuiForm::OnInit(const std::any& userData)
{
    UIFormLogic::OnInit(userData);
    engine::SceneObject& self = *GetSceneObject();

    m_CachedCanvas = self.GetComponent<engine::Canvas>();
    if (m_CachedCanvas == nullptr)
    {
        m_CachedCanvas = self.AddComponent<engine::Canvas>();
    }
    m_CachedCanvas->SetOverrideSorting(true);
    // Recorded before any depth change, because CalcDepth adds it to every later result.
    m_OriginalDepth = m_CachedCanvas->sortingOrder();

    m_CanvasGroup = self.GetComponent<engine::CanvasGroup>();
    if (m_CanvasGroup == nullptr)
    {
        m_CanvasGroup = self.AddComponent<engine::CanvasGroup>();
    }

    auto* rect = dynamic_cast<engine::RectTransform*>(self.GetTransform());
    if (rect == nullptr)
    {
        rect = self.AddComponent<engine::RectTransform>();
    }
    if (rect != nullptr)
    {
        // Anchors at opposite corners with no offset and no extra size make the form fill its
        // parent, whatever layout the template had.
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({1.0f, 1.0f});
        rect->SetAnchoredPosition({0.0f, 0.0f});
        rect->SetSizeDelta({0.0f, 0.0f});
    }
    // Touches reach the form through the event system, which hit-tests every canvas; nothing to add.
}

void UGuiForm::OnRecycle()
{
    UIFormLogic::OnRecycle();
}

void UGuiForm::OnOpen(const std::any& userData)
{
    UIFormLogic::OnOpen(userData);
    if (ShouldFadeIn() && m_CanvasGroup != nullptr)
    {
        // Alpha must be 0 before the fade starts, since the fade takes its starting value from the
        // group. Stopping sequences first keeps an earlier fade from writing the same alpha.
        m_CanvasGroup->SetAlpha(0.0f);
        StopAllSequences();
        StartSequence(UIExtension::FadeToAlpha(*m_CanvasGroup, 1.0f, FadeTime));
    }
}

void UGuiForm::OnClose(bool isShutdown, const std::any& userData)
{
    UIFormLogic::OnClose(isShutdown, userData);
}

void UGuiForm::OnPause()
{
    UIFormLogic::OnPause();
}

void UGuiForm::OnResume()
{
    UIFormLogic::OnResume();
}

void UGuiForm::OnCover()
{
    UIFormLogic::OnCover();
}

void UGuiForm::OnReveal()
{
    UIFormLogic::OnReveal();
}

void UGuiForm::OnRefocus(const std::any& userData)
{
    UIFormLogic::OnRefocus(userData);
}

void UGuiForm::OnUpdate(float elapseSeconds, float realElapseSeconds)
{
    UIFormLogic::OnUpdate(elapseSeconds, realElapseSeconds);
    // Held, not just pressed: the hook runs every frame the key stays down.
    if (engine::Input::GetKey(engine::Key::Back))
    {
        AndroidBackButtonClicked();
    }
}

void UGuiForm::OnDepthChanged(int uiGroupDepth, int depthInUIGroup)
{
    // Read before the loop below moves the form's canvas, as the shift is measured from this
    // value.
    const int oldDepth = Depth();
    UIFormLogic::OnDepthChanged(uiGroupDepth, depthInUIGroup);
    const int deltaDepth = CalcDepth(uiGroupDepth, depthInUIGroup, oldDepth);

    // Nested canvases move by the same amount, so they keep their offsets from the form's canvas.
    m_CachedCanvasContainer = GetSceneObject()->GetComponentsInChildren<engine::Canvas>(true);
    for (engine::Canvas* canvas : m_CachedCanvasContainer)
    {
        canvas->SetSortingOrder(canvas->sortingOrder() + deltaDepth);
    }
    m_CachedCanvasContainer.clear();
}

// Returns a shift, not a sort order. With an original depth of 5, group depth 2, place 3 and an
// old depth of 5, it gives 5 + 2000 + 300 - 5 = 2300, so the canvas lands on 2305. Moving to place
// 1 then gives 2105 - 2305 = -200. Subtracting the old depth keeps repeated calls from piling up.
int UGuiForm::CalcDepth(int uiGroupDepth, int depthInUIGroup, int oldDepth)
{
    return m_OriginalDepth + UGuiGroupHelper::DepthFactor * uiGroupDepth + DepthFactor * depthInUIGroup -
           oldDepth;
}

// The close follows only if the fade runs to its end; a sequence stopped midway never reaches it.
// Needs the canvas group from OnInit.
engine::Sequence UGuiForm::CloseCo(float duration)
{
    co_await UIExtension::FadeToAlpha(*m_CanvasGroup, 0.0f, duration);
    UIExtension::CloseUIForm(*GameEntry::UI, *this);
}

} // namespace Pavondel2
