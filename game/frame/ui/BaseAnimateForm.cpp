#include "game/frame/ui/BaseAnimateForm.h"

#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "game/frame/Constant.h"
#include "game/frame/SoundExtension.h"

namespace Pavondel2
{

void BaseAnimateForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    ReadFields(fields, refs);
}

void BaseAnimateForm::ReadFields(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "BtnClose", BtnClose);
}

void BaseAnimateForm::Awake()
{
    UGuiForm::Awake();
    FindAnimations();
}

void BaseAnimateForm::FindAnimations()
{
    if (m_AnimationsFound)
    {
        return;
    }
    m_AnimationsFound = true;
    engine::SceneObject& self = *GetSceneObject();
    m_AnimationOpen = engine::TweenAnimation::Find(self, "BG_In");
    m_AnimationClose = engine::TweenAnimation::Find(self, "BG_Out");
    m_AnimationFrameIn = engine::TweenAnimation::Find(self, "Frame_In");
    m_AnimationFrameOut = engine::TweenAnimation::Find(self, "Frame_Out");
    if (m_AnimationFrameIn != nullptr)
    {
        m_AnimationFrameIn->SetOnUpdate([this] { OnAnimationFrameInUpdate(); });
    }
}

void BaseAnimateForm::OnInit(const std::any& userData)
{
    UGuiForm::OnInit(userData);
    FindAnimations();
    if (BtnClose != nullptr)
    {
        BtnClose->onClick().AddListener([this] { OnBtnCloseClicked(); });
    }
}

void BaseAnimateForm::OnClose(bool isShutdown, const std::any& userData)
{
    UGuiForm::OnClose(isShutdown, userData);
    // A reopened form starts with a working close button.
    EnableCloseButton(true);
}

void BaseAnimateForm::AnimateOpen(std::function<void()> completed)
{
    if (m_AnimationFrameIn != nullptr)
    {
        // Always replaced: a pooled form must not run an earlier opening's action again.
        m_AnimationFrameIn->SetOnComplete(std::move(completed));
    }
    SoundExtension::PlaySound(Constant::Sound::OpenForm);
    // A reopened form has its tweens where the last closing left them: put the frame back at its
    // start, so it comes in again and waiting for "Frame_In" waits for this opening.
    for (engine::TweenAnimation* tween : {m_AnimationFrameOut, m_AnimationClose, m_AnimationFrameIn})
    {
        if (tween != nullptr)
        {
            tween->DORewind();
        }
    }
    if (m_AnimationOpen != nullptr)
    {
        m_AnimationOpen->DORestart();
    }
}

void BaseAnimateForm::AnimateClose()
{
    if (m_AnimationClose != nullptr)
    {
        m_AnimationClose->SetOnComplete([this] { Close(); });
    }
    if (m_AnimationFrameOut != nullptr)
    {
        m_AnimationFrameOut->DORestart();
    }
}

void BaseAnimateForm::OnBtnCloseClicked()
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    AnimateClose();
}

bool BaseAnimateForm::AnimationOpenCompleted() const
{
    return m_AnimationFrameIn == nullptr || m_AnimationFrameIn->IsComplete();
}

engine::WaitUntil BaseAnimateForm::WaitForAnimationOpenCompleted()
{
    if (m_AnimationFrameIn == nullptr)
    {
        return engine::WaitUntil([] { return true; });
    }
    return m_AnimationFrameIn->WaitForCompletion();
}

void BaseAnimateForm::EnableCloseButton(bool value)
{
    if (BtnClose != nullptr)
    {
        BtnClose->SetInteractable(value);
    }
}

engine::Vector3 BaseAnimateForm::GetCloseButtonPosition() const
{
    if (BtnClose == nullptr)
    {
        return {};
    }
    // UI space is the reference screen, so the root canvas's scale factor is 1.
    constexpr float scaleFactor = 1.0f;
    return BtnClose->GetTransform()->position() + engine::Vector3(50.0f, -50.0f, 0.0f) * scaleFactor;
}

} // namespace Pavondel2
