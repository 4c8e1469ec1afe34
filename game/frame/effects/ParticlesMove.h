#pragma once

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/sequence/Sequence.h"

#include <optional>
#include <vector>

namespace engine
{
class ParticleSystem;
struct Particle;
class Transform;
} // namespace engine

namespace Pavondel2
{

// Pulls the live particles of the particle system on its object to a target point (rewards flying
// to a counter). After the delay, every particle closes in with a pull that grows by the frame time
// each frame, so all arrive at the latest about one second later; the system is then cleared.
//
// Template type "ParticlesMove" (no fields); it sits next to a ParticleSystem.
class ParticlesMove : public engine::Component
{
public:
    ParticlesMove();
    ~ParticlesMove() override;

    // inScene: target is a screen point (on a form), turned into a world point through the scene
    // camera. Switches the system to world-space simulation and restarts it.
    void Play(float delay, const engine::Vector3& target, bool inScene);
    // The target object's position.
    void Play(float delay, const engine::Transform* target, bool inScene);
    void Play(const engine::Transform* target, bool inScene);
    // Restarts the pull (and the system when it is stopped) without a new target.
    void Play();
    void SetTarget(const engine::Vector3& target);
    const std::optional<engine::Vector3>& Target() const { return m_Target; }

    // A negative delay reads as 0.
    float Delay() const { return m_Delay; }
    void SetDelay(float delay) { m_Delay = delay < 0.0f ? 0.0f : delay; }

    // No live particle left.
    bool IsCompletion() const;
    engine::WaitUntil WaitForMoveCompletion() const;

    engine::ParticleSystem* GetParticleSystem() const { return m_ParticleSystem; }
    int AliveParticleCount() const { return m_AliveParticleCount; }

protected:
    void Awake() override;
    void Update() override;

private:
    void EnsureBuffers();

    engine::ParticleSystem* m_ParticleSystem = nullptr;
    std::vector<engine::Particle> m_Particles;
    // How far along its pull each particle slot is, 0..1.
    std::vector<float> m_Speed;
    std::optional<engine::Vector3> m_Target;
    float m_Delay = 0.0f;
    float m_Time = 0.0f;
    int m_AliveParticleCount = 0;
    int m_MovingParticleCount = 0;
};

} // namespace Pavondel2
