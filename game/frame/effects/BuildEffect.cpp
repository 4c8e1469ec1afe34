/*
 * Fills a progress bar over a given time and then raises a flag that others can wait on. Showing
 * attaches the effect and clears bar and flag; PlayEffect then starts the sequence that advances
 * the bar frame by frame. Hiding is left to the owner.
 */
#include "game/frame/effects/BuildEffect.h"

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenAnimation.h"
#include "framework/core/Log.h"
#include "game/frame/effects/EffectPlacement.h"
#include "game/frame/effects/ProgressBar.h"

namespace Pavondel2
{

void BuildEffect::PlayEffect(float duration)
{
    // Two sequences at once would both drive the bar and the flag, so a restart ends the earlier
    // run first.
    StopAllSequences();
    StartSequence(Play(duration));
}

engine::WaitUntil BuildEffect::WaitForPlayCompletion() const
{
    // The condition reads this instance each time it is checked, so the effect must outlive the
    // wait.
    return engine::WaitUntil([this] { return m_PlayCompleted; });
}

int BuildEffect::Index() const
{
    return m_Data != nullptr ? m_Data->Index() : 0;
}

void BuildEffect::OnInit(const std::any& userData)
{
    Entity::OnInit(userData);
    if (engine::Transform* slider = GetTransform()->Find("SliderFrame"))
    {
        m_ProgressBar = slider->GetSceneObject()->GetComponent<ProgressBar>();
    }
    if (engine::Transform* saw = GetTransform()->Find("Saw"))
    {
        m_Saw = saw->GetSceneObject()->GetComponent<engine::TweenAnimation>();
    }
}

void BuildEffect::OnShow(const std::any& userData)
{
    Entity::OnShow(userData);
    m_Data = GetEntityDataAs<BuildEffectData>();
    if (m_Data == nullptr)
    {
        framework::Log::Error("Build effect '{0}' needs BuildEffectData.", Id());
        return;
    }
    AttachChildEntity(*this, *m_Data);
    // Without this, a wait on a reused instance begun before PlayEffect would end at once on the
    // last run's flag.
    m_PlayCompleted = false;
    if (m_ProgressBar != nullptr)
    {
        m_ProgressBar->UpdateProgress(0.0f);
    }
}

void BuildEffect::OnHide(bool isShutdown, const std::any& userData)
{
    Entity::OnHide(isShutdown, userData);
    StopAllSequences();
}

engine::Sequence BuildEffect::Play(float duration)
{
    m_PlayCompleted = false;
    if (m_Saw != nullptr)
    {
        m_Saw->DORestart();
    }
    float elapsed = 0.0f;
    float progress = 0.0f;
    // A duration of 0 or less skips the loop, so the division below never meets zero and only the
    // closing 0.1 s remains.
    while (elapsed < duration)
    {
        const float step = engine::Time::deltaTime();
        elapsed += step;
        progress += step / duration;
        if (m_ProgressBar != nullptr)
        {
            m_ProgressBar->UpdateProgress(progress);
        }
        co_await engine::NextFrame();
    }
    co_await engine::WaitForSeconds(0.1f);
    m_PlayCompleted = true;
}

} // namespace Pavondel2
