#pragma once

#include "engine/sequence/Sequence.h"
#include "game/frame/effects/EffectSpawnData.h"
#include "game/frame/entity/Entity.h"

#include <memory>

namespace engine
{
class ParticleSystem;
}

namespace Pavondel2
{

// The shared part of the particle effects: the particle system on the root, found once.
class ParticleEffectBase : public Entity
{
public:
    void OnInit(const std::any& userData) override;

    engine::ParticleSystem* GetParticleSystem() const { return m_ParticleSystem; }

protected:
    // Attaches under the child data's parent at its path and places the effect there again; with
    // withScale the local scale comes from the data too. Returns the data, or null.
    std::shared_ptr<ChildEntityData> AttachToParent(bool withScale);
    void PlayParticles();
    void StopParticles();

    engine::ParticleSystem* m_ParticleSystem = nullptr;
};

// Plays its particles once on request; completion comes a fixed time later and stays until the
// effect is hidden, so a further PlayEffect does nothing meanwhile.
class OneShotParticleEffect : public ParticleEffectBase
{
public:
    void PlayEffect();
    engine::WaitUntil WaitForCompletion() const;
    bool Completion() const { return m_Completion; }

    void OnHide(bool isShutdown, const std::any& userData) override;

protected:
    explicit OneShotParticleEffect(float duration) : m_Duration(duration) {}

    float m_Duration;
    bool m_Completion = false;
    bool m_Playing = false;

private:
    engine::Sequence Play();
};

// Particles when a facility is built (0.7 s).
class BuiltEffect : public OneShotParticleEffect
{
public:
    BuiltEffect() : OneShotParticleEffect(0.7f) {}
    void OnShow(const std::any& userData) override;
};

// Particles when an arena is unlocked (0.6 s).
class UnlockArenaEffect : public OneShotParticleEffect
{
public:
    UnlockArenaEffect() : OneShotParticleEffect(0.6f) {}
    void OnShow(const std::any& userData) override;
};

// The wipe of a build trainer (0.6 s).
class WipeEffect : public OneShotParticleEffect
{
public:
    WipeEffect() : OneShotParticleEffect(0.6f) {}
    void OnShow(const std::any& userData) override;
};

// Sparkles over a decoration just applied, sized and dense as the data says; hides itself after 1 s.
class DecorationEffect : public ParticleEffectBase
{
public:
    static constexpr float Lifetime = 1.0f;

    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;

private:
    engine::Sequence HideLater();
};

// A spark when a clerk or trainee gets back to work; hides itself when its particles stop.
class SparkEffect : public ParticleEffectBase
{
public:
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    bool m_Stopped = false;
    bool m_Watching = false;
};

// Speed lines on a trainee or tutor while a boost runs; the owner plays, stops and hides it.
class SpeedUpEffect : public ParticleEffectBase
{
public:
    void Play();
    void Stop();
    void OnShow(const std::any& userData) override;
};

// The fast-reception glow on a desk clerk; the owner plays, stops and hides it.
class FastReceptionEffect : public ParticleEffectBase
{
public:
    void Play();
    void Stop();
    void OnShow(const std::any& userData) override;
};

} // namespace Pavondel2
