#pragma once

#include "engine/sequence/Sequence.h"
#include "framework/ui/UIFormLogic.h"

#include <any>
#include <vector>

namespace engine
{
class Canvas;
class CanvasGroup;
} // namespace engine

namespace Pavondel2
{

// Base of every form of the game. The form draws on its own canvas, whose sort order follows the
// form's group and its place there (CalcDepth); it can close at once or fade out first.
class UGuiForm : public framework::UIFormLogic
{
public:
    // Draw-order step between two forms of one UI group.
    static constexpr int DepthFactor = 100;
    // Seconds of the fade-in and of the faded close.
    static constexpr float FadeTime = 0.3f;

    // The sort order the template's own canvas had when the form was initialised.
    int OriginalDepth() const { return m_OriginalDepth; }
    // The current sort order of the form's canvas.
    int Depth() const;

    // Closes at once.
    void Close();
    // ignoreFade false fades the form out over FadeTime first.
    void Close(bool ignoreFade);

    void OnInit(const std::any& userData) override;
    void OnRecycle() override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnPause() override;
    void OnResume() override;
    void OnCover() override;
    void OnReveal() override;
    void OnRefocus(const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnDepthChanged(int uiGroupDepth, int depthInUIGroup) override;

protected:
    // How far every canvas of the form moves on a depth change.
    virtual int CalcDepth(int uiGroupDepth, int depthInUIGroup, int oldDepth);
    // The back key, while it is held; nothing in the base.
    virtual void AndroidBackButtonClicked() {}
    // Whether opening fades the form in; no in the base.
    virtual bool ShouldFadeIn() const { return false; }

    engine::Sequence CloseCo(float duration);

    engine::Canvas* m_CachedCanvas = nullptr;
    engine::CanvasGroup* m_CanvasGroup = nullptr;
    // Scratch list reused on every depth change.
    std::vector<engine::Canvas*> m_CachedCanvasContainer;

private:
    int m_OriginalDepth = 0;
};

} // namespace Pavondel2
