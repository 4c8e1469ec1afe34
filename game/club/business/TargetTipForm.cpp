/*
 * Shows a short message with a sound and then closes itself. OnInit finds the tweens and ties the
 * end of "Out" to Close, OnOpen sets the text and restarts "In", and OnClose rewinds the tweens.
 * When OnInit found no "In" tween, OnOpen raises m_CloseWithoutTween and the next OnUpdate closes
 * the form instead.
 */
#include "game/club/business/TargetTipForm.h"

#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Text.h"
#include "framework/core/Log.h"
#include "game/frame/Constant.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/SoundExtension.h"

#include <string>

namespace Pavondel2
{

void TargetTipForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "PanelTip", PanelTip);
    refs.Bind(fields, "TxtTip", TxtTip);
}

void TargetTipForm::OnInit(const std::any& userData)
{
    UGuiForm::OnInit(userData);
    if (PanelTip != nullptr)
    {
        m_AnimationTipIn = engine::TweenAnimation::Find(*PanelTip, "In");
        if (engine::TweenAnimation* out = engine::TweenAnimation::Find(*PanelTip, "Out"))
        {
            out->SetOnComplete([this] { Close(); });
        }
    }
    if (m_AnimationTipIn == nullptr)
    {
        framework::Log::Warning("The target tip has no 'In' tween; it closes on its first update.");
    }
}

void TargetTipForm::OnOpen(const std::any& userData)
{
    UGuiForm::OnOpen(userData);
    // Only a std::string matches; other user data, even a plain character pointer, gives null and
    // the default term.
    const auto* term = std::any_cast<std::string>(&userData);
    if (TxtTip != nullptr)
    {
        LocalizationExtension::SetTerm(*TxtTip, term != nullptr ? *term : std::string("Target_Complete"));
    }
    SoundExtension::PlaySound(Constant::Sound::MissionCompleted);
    if (m_AnimationTipIn != nullptr)
    {
        m_AnimationTipIn->DORestart();
    }
    // Closing is left to OnUpdate, so the form is not closed from inside its own opening.
    m_CloseWithoutTween = m_AnimationTipIn == nullptr;
}

void TargetTipForm::OnUpdate(float elapseSeconds, float realElapseSeconds)
{
    UGuiForm::OnUpdate(elapseSeconds, realElapseSeconds);
    if (m_CloseWithoutTween)
    {
        // Cleared first, so a further update does not call Close again.
        m_CloseWithoutTween = false;
        Close();
    }
}

void TargetTipForm::OnClose(bool isShutdown, const std::any& userData)
{
    UGuiForm::OnClose(isShutdown, userData);
    for (engine::TweenAnimation* tween :
         GetSceneObject()->GetComponentsInChildren<engine::TweenAnimation>(true))
    {
        // Puts the tweens back at their start, so the next opening does not begin from the end
        // state of this one.
        tween->DORewind();
    }
}

} // namespace Pavondel2
