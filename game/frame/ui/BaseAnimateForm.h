#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/core/Vector.h"
#include "engine/sequence/Sequence.h"
#include "engine/text/Json.h"
#include "game/frame/ui/UGuiForm.h"

#include <functional>

namespace engine
{
class Button;
class TweenAnimation;
} // namespace engine

namespace Pavondel2
{

// A popup that comes in and goes out with four tweens authored in its template: "BG_In" (backdrop
// in), "Frame_In" (frame in, chained after it), "Frame_Out" (frame out) and "BG_Out" (backdrop out,
// chained after it); and an optional close button.
//
// Derived forms read their fields through ReadFields, which binds "BtnClose" too.
class BaseAnimateForm : public UGuiForm
{
public:
    engine::Button* BtnClose = nullptr;
    engine::Button* CloseButton() const { return BtnClose; }

    // Plays the opening sound and restarts "BG_In"; completed runs when "Frame_In" completes. Without
    // completed, any action an earlier opening left on "Frame_In" is dropped.
    void AnimateOpen(std::function<void()> completed = {});
    // Restarts "Frame_Out"; the form closes at once when "BG_Out" completes.
    void AnimateClose();
    // Completes once "Frame_In" has completed.
    engine::WaitUntil WaitForAnimationOpenCompleted();
    // The same, asked now (for a wait that also watches the form stay open).
    bool AnimationOpenCompleted() const;
    void EnableCloseButton(bool value);
    // Where a pointer at the close button's lower right goes; zero without a close button.
    engine::Vector3 GetCloseButtonPosition() const;

    void OnInit(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

protected:
    // Every update step of "Frame_In".
    virtual void OnAnimationFrameInUpdate() {}
    virtual void OnBtnCloseClicked();

    void Awake() override;
    void ReadFields(const engine::JsonValue& fields, engine::TemplateReferences& refs);

    engine::TweenAnimation* m_AnimationOpen = nullptr;
    engine::TweenAnimation* m_AnimationClose = nullptr;
    engine::TweenAnimation* m_AnimationFrameIn = nullptr;
    engine::TweenAnimation* m_AnimationFrameOut = nullptr;

private:
    void FindAnimations();
    bool m_AnimationsFound = false;
};

} // namespace Pavondel2
