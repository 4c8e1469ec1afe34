/*
 * Pulls live particles toward a target by rewriting their positions every frame. A Play call
 * stores the delay and target, then resets the clock, the peak count and the per-slot pull. Update
 * lets the delay run out, reads the particles into a buffer, moves them, writes them back and
 * clears the system once the last one is level with the target. IsCompletion combines the peak
 * count with the live count, so waiting code can tell "not started yet" from "all gone".
 */
#include "game/frame/effects/ParticlesMove.h"

#include "engine/camera/Camera.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/frame/BICamera.h"
#include "game/frame/GameEntry.h"

#include <algorithm>
#include <cmath>

namespace Pavondel2
{
namespace
{
// How close in height the last particle must come before the system is cleared.
constexpr float ArrivedHeight = 0.01f;

// Without a current camera the point comes back unconverted, even when inScene is set.
engine::Vector3 ToWorld(const engine::Vector3& point, bool inScene)
{
    if (!inScene || GameEntry::MoveCamera->CurrentCamera() == nullptr)
    {
        return point;
    }
    return GameEntry::MoveCamera->CurrentCamera()->ScreenToWorldPoint(point);
}
} // namespace

ParticlesMove::ParticlesMove() = default;
ParticlesMove::~ParticlesMove() = default;

void ParticlesMove::Awake()
{
    m_ParticleSystem = GetSceneObject()->GetComponent<engine::ParticleSystem>();
    EnsureBuffers();
}

// Called again from Update because maxParticles can change after Awake. m_Speed grows but never
// shrinks here, and new slots start at 0 while slots already in use keep their pull.
void ParticlesMove::EnsureBuffers()
{
    if (m_ParticleSystem == nullptr)
    {
        return;
    }
    const auto size = static_cast<std::size_t>(std::max(0, m_ParticleSystem->main().maxParticles));
    if (m_Particles.capacity() < size)
    {
        m_Particles.reserve(size);
    }
    if (m_Speed.size() < size)
    {
        m_Speed.resize(size, 0.0f);
    }
}

void ParticlesMove::Play(float delay, const engine::Vector3& target, bool inScene)
{
    SetDelay(delay);
    // The target goes in before the restart, so the system is already in world space when it
    // begins to emit.
    SetTarget(ToWorld(target, inScene));
    Play();
}

void ParticlesMove::Play(float delay, const engine::Transform* target, bool inScene)
{
    if (target == nullptr)
    {
        // A null target keeps the one set earlier. If there was none, the particles play but
        // Update never pulls them.
        SetDelay(delay);
        Play();
        return;
    }
    Play(delay, target->position(), inScene);
}

void ParticlesMove::Play(const engine::Transform* target, bool inScene)
{
    Play(0.0f, target, inScene);
}

void ParticlesMove::Play()
{
    m_Time = 0.0f;
    m_MovingParticleCount = 0;
    std::fill(m_Speed.begin(), m_Speed.end(), 0.0f);
    // A system whose emission is over counts as stopped, even before it has reported its stop.
    if (m_ParticleSystem != nullptr && (m_ParticleSystem->isStopped() || !m_ParticleSystem->isEmitting()))
    {
        m_ParticleSystem->Play(true);
    }
}

void ParticlesMove::SetTarget(const engine::Vector3& target)
{
    m_Target = target;
    // The pull works on world positions, and particles must not follow the object meanwhile.
    if (m_ParticleSystem != nullptr)
    {
        m_ParticleSystem->main().simulationSpace = engine::ParticleSystemSimulationSpace::World;
    }
}

bool ParticlesMove::IsCompletion() const
{
    if (m_ParticleSystem == nullptr)
    {
        return true;
    }
    // Before the first particle was pulled, only a system that has stopped counts as done.
    return m_ParticleSystem->particleCount() == 0 &&
           (m_MovingParticleCount > 0 || m_ParticleSystem->isStopped());
}

engine::WaitUntil ParticlesMove::WaitForMoveCompletion() const
{
    // The condition reads this component on each check, so the component must outlive the wait.
    return engine::WaitUntil([this] { return IsCompletion(); });
}

void ParticlesMove::Update()
{
    if (!m_Target || m_ParticleSystem == nullptr || !m_ParticleSystem->isPlaying())
    {
        return;
    }
    const float deltaTime = engine::Time::deltaTime();
    // The delay only runs while the system plays and a target is set. The frame that crosses it
    // still returns: with a delay of 0.5 and frames of 0.2 the clock reads 0.2, 0.4, 0.6, and the
    // pull starts on the fourth frame.
    if (m_Time < m_Delay)
    {
        m_Time += deltaTime;
        return;
    }
    const int32_t count = m_ParticleSystem->GetParticles(m_Particles);
    m_AliveParticleCount = count;
    if (count == 0)
    {
        return;
    }
    EnsureBuffers();
    if (m_Speed.size() < static_cast<std::size_t>(count))
    {
        m_Speed.resize(static_cast<std::size_t>(count), 0.0f);
    }

    const engine::Vector3 target = *m_Target;
    for (int32_t i = 0; i < count; ++i)
    {
        float& progress = m_Speed[static_cast<std::size_t>(i)];
        // The pull is a share of the distance still left. With frames of 0.1 it is 0.1, 0.2, 0.3,
        // leaving 0.9, 0.72 and 0.504 of the way; at 1 the particle lands exactly on the target.
        progress = std::min(1.0f, progress + deltaTime);
        engine::Particle& particle = m_Particles[static_cast<std::size_t>(i)];
        particle.position = particle.position + (target - particle.position) * progress;
    }
    // Keeps the highest count of this run, so it stays above 0 after the clear and IsCompletion
    // can report true.
    m_MovingParticleCount = std::max(m_MovingParticleCount, count);
    m_ParticleSystem->SetParticles(m_Particles, count);

    if (std::fabs(m_Particles[static_cast<std::size_t>(count - 1)].position.y - target.y) <= ArrivedHeight)
    {
        m_ParticleSystem->Clear(true);
    }
}

} // namespace Pavondel2
