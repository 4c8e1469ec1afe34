/*
 * Runs the particle effects on a common base that finds the particle system, attaches to the
 * parent and guards play and stop against a missing system. They differ in how they end: one-shot
 * effects raise a completion flag after m_Duration, decorations hide after a fixed time, sparks
 * hide when the particles report a stop, and the speed-up and fast reception effects are started
 * and stopped by their owner. Showing attaches first, so particles start at the right place.
 */
#include "game/frame/effects/ParticleEffects.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/Log.h"
#include "game/frame/effects/EffectPlacement.h"

namespace Pavondel2
{
// ---- ParticleEffectBase ----

void ParticleEffectBase::OnInit(const std::any& userData)
{
    Entity::OnInit(userData);
    m_ParticleSystem = GetSceneObject()->GetComponent<engine::ParticleSystem>();
}

std::shared_ptr<ChildEntityData> ParticleEffectBase::AttachToParent(bool withScale)
{
    auto data = GetEntityDataAs<ChildEntityData>();
    if (data == nullptr)
    {
        // Data of the wrong type is logged, while having no data at all gives null quietly.
        // Callers that go on to play can test the result.
        if (GetEntityData() != nullptr)
        {
            framework::Log::Error("Effect '{0}' needs ChildEntityData.", Id());
        }
        return nullptr;
    }
    AttachChildEntity(*this, *data, withScale);
    return data;
}

void ParticleEffectBase::PlayParticles()
{
    if (m_ParticleSystem != nullptr)
    {
        m_ParticleSystem->Play(true);
    }
}

void ParticleEffectBase::StopParticles()
{
    if (m_ParticleSystem != nullptr)
    {
        m_ParticleSystem->Stop(true);
    }
}

// ---- OneShotParticleEffect ----

void OneShotParticleEffect::PlayEffect()
{
    // Once completed, the effect ignores further calls until OnHide clears the flag, so someone
    // who starts waiting late still finds it set.
    if (m_Completion)
    {
        return;
    }
    PlayParticles();
    StartSequence(Play());
}

engine::WaitUntil OneShotParticleEffect::WaitForCompletion() const
{
    // The condition reads the flag through this, so the effect must outlive the wait. If it is
    // hidden before completing, the flag stays false and the wait does not end by itself.
    return engine::WaitUntil([this] { return m_Completion; });
}

void OneShotParticleEffect::OnHide(bool isShutdown, const std::any& userData)
{
    ParticleEffectBase::OnHide(isShutdown, userData);
    // A timer left running could mark the next showing complete too early.
    StopAllSequences();
    m_Completion = false;
}

engine::Sequence OneShotParticleEffect::Play()
{
    co_await engine::WaitForSeconds(m_Duration);
    m_Completion = true;
}

void BuiltEffect::OnShow(const std::any& userData)
{
    OneShotParticleEffect::OnShow(userData);
    // Takes the scale from the data as well, unlike the wipe, which keeps its template's scale.
    AttachToParent(true);
}

void UnlockArenaEffect::OnShow(const std::any& userData)
{
    OneShotParticleEffect::OnShow(userData);
    AttachToParent(true);
}

void WipeEffect::OnShow(const std::any& userData)
{
    OneShotParticleEffect::OnShow(userData);
    AttachToParent(false);
}

// ---- DecorationEffect ----

void DecorationEffect::OnShow(const std::any& userData)
{
    ParticleEffectBase::OnShow(userData);
    auto data = GetEntityDataAs<DecorationEffectData>();
    if (data == nullptr)
    {
        framework::Log::Error("Decoration effect '{0}' needs DecorationEffectData.", Id());
        return;
    }
    AttachChildEntity(*this, *data, true);
    if (m_ParticleSystem != nullptr)
    {
        // Set before playing, so the first particles already use this showing's shape and rate; a
        // count of 12 means 12 particles per second.
        m_ParticleSystem->shape().scale = data->ShapeScale();
        m_ParticleSystem->emission().rateOverTime = static_cast<float>(data->ParticleCount());
    }
    PlayParticles();
    StartSequence(HideLater());
}

void DecorationEffect::OnHide(bool isShutdown, const std::any& userData)
{
    ParticleEffectBase::OnHide(isShutdown, userData);
    StopAllSequences();
}

engine::Sequence DecorationEffect::HideLater()
{
    co_await engine::WaitForSeconds(Lifetime);
    HideEffect(*this);
}

// ---- SparkEffect ----

void SparkEffect::OnShow(const std::any& userData)
{
    ParticleEffectBase::OnShow(userData);
    // Both flags start clear, so a showing that fails to attach is never watched and does not hide
    // itself.
    m_Stopped = false;
    m_Watching = false;
    if (AttachToParent(false) == nullptr)
    {
        return;
    }
    if (m_ParticleSystem == nullptr)
    {
        // Nothing would ever report a stop.
        m_Stopped = true;
        // With both flags set, the next OnUpdate hides the effect.
        m_Watching = true;
        return;
    }
    // The stop notice arrives inside the system's own update; the hide waits for the entity update.
    m_ParticleSystem->SetStoppedCallback([this](engine::ParticleSystem&) { m_Stopped = true; });
    PlayParticles();
    m_Watching = true;
}

void SparkEffect::OnHide(bool isShutdown, const std::any& userData)
{
    ParticleEffectBase::OnHide(isShutdown, userData);
    if (m_ParticleSystem != nullptr)
    {
        // The callback holds this; removing it keeps a late stop notice from marking a hidden
        // effect, or its next showing, as stopped.
        m_ParticleSystem->SetStoppedCallback({});
    }
    m_Watching = false;
    m_Stopped = false;
}

void SparkEffect::OnUpdate(float elapseSeconds, float realElapseSeconds)
{
    ParticleEffectBase::OnUpdate(elapseSeconds, realElapseSeconds);
    if (m_Watching && m_Stopped)
    {
        // Cleared first, so the hide is requested once per showing.
        m_Watching = false;
        HideEffect(*this);
    }
}

// ---- SpeedUpEffect, FastReceptionEffect ----

void SpeedUpEffect::Play()
{
    PlayParticles();
}

void SpeedUpEffect::Stop()
{
    StopParticles();
}

void SpeedUpEffect::OnShow(const std::any& userData)
{
    ParticleEffectBase::OnShow(userData);
    AttachToParent(false);
}

void FastReceptionEffect::Play()
{
    PlayParticles();
}

void FastReceptionEffect::Stop()
{
    StopParticles();
}

void FastReceptionEffect::OnShow(const std::any& userData)
{
    ParticleEffectBase::OnShow(userData);
    AttachToParent(false);
}

} // namespace Pavondel2
