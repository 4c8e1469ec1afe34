#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/core/Random.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/text/Json.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine
{

class ParticleSystem;

// One live particle. Position and velocity are in the system's simulation space (see MainModule).
struct Particle
{
    Vector3 position;
    // Units per second.
    Vector3 velocity;
    float startLifetime = 1.0f;
    // Seconds left; a particle at 0 or below is gone.
    float remainingLifetime = 1.0f;
    float startSize = 1.0f;
    Color startColor = Color::White();
};

enum class ParticleSystemSimulationSpace
{
    // Particles move with the system's object.
    Local,
    // Particles stay where they were emitted when the object moves.
    World,
};

enum class ParticleSystemStopBehavior
{
    StopEmitting,
    StopEmittingAndClear,
};

// What happens to the object once the system has stopped (after the stop notice).
enum class ParticleSystemStopAction
{
    None,
    Disable,
    Destroy,
    // Only the notice (which every stop gives anyway).
    Callback,
};

enum class ParticleSystemShapeType
{
    // All particles start at the centre, flying in random directions.
    None,
    // A random point inside the circle (x, y), flying outward.
    Circle,
    // A random point inside the box, flying up (+y).
    Box,
    // A random point on the base (x from -radius to radius), flying up within `angle` degrees.
    Cone,
};

struct MainModule
{
    // Seconds of one emission cycle.
    float duration = 5.0f;
    bool looping = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::White();
    // Times 9.81 units per second squared, downwards.
    float gravityModifier = 0.0f;
    // Changing it moves the live particles into the new space, so they stay where they are.
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    int32_t maxParticles = 1000;
    // Plays whenever the object becomes active.
    bool playOnAwake = true;
    ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
};

struct ParticleBurst
{
    // Seconds into each cycle.
    float time = 0.0f;
    int32_t count = 0;
};

struct EmissionModule
{
    bool enabled = true;
    // Particles per second.
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
};

struct ShapeModule
{
    bool enabled = true;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float radius = 1.0f;
    // Cone only: the spread to either side of straight up, degrees.
    float angle = 25.0f;
    // Box only.
    Vector3 boxSize{1.0f, 1.0f, 1.0f};
    // Stretches the emitting shape.
    Vector3 scale{1.0f, 1.0f, 1.0f};
};

// Receives the stop notice of a particle system on the same object.
class IParticleSystemStoppedReceiver
{
public:
    virtual ~IParticleSystemStoppedReceiver() = default;
    virtual void OnParticleSystemStopped(ParticleSystem& system) = 0;
};

// Emits and moves particles. While emitting, it emits rateOverTime particles a second and each burst
// at its time of the cycle; a looping system starts a new cycle after `duration` seconds, another
// stops emitting then. Particles move by their velocity (and gravity) and are gone when their
// lifetime runs out. Once it is no longer emitting and its last particle is gone, the system stops
// and gives its stop notice once: to every IParticleSystemStoppedReceiver on its object and to the
// callback. Time is game time (Time::deltaTime); an inactive object's system does not advance, and
// switching its object off clears it (without a notice).
//
// Template type "ParticleSystem"; fields (all optional):
//     "duration", "looping", "startLifetime", "startSpeed", "startSize", "startColor" ("#RRGGBB[AA]"),
//     "gravityModifier", "simulationSpace" ("Local", "World"), "maxParticles", "playOnAwake",
//     "stopAction" ("None", "Disable", "Destroy", "Callback"), "seed" (0: drawn from the shared
//     random source),
//     "emission": { "enabled", "rateOverTime", "bursts": [ { "time": 0, "count": 12 } ] },
//     "shape": { "enabled", "type" ("None", "Circle", "Box", "Cone"), "radius", "angle",
//                "boxSize" [x, y, z], "scale" [x, y, z] }
class ParticleSystem : public Component
{
public:
    ParticleSystem();

    MainModule& main() { return m_Main; }
    const MainModule& main() const { return m_Main; }
    EmissionModule& emission() { return m_Emission; }
    const EmissionModule& emission() const { return m_Emission; }
    ShapeModule& shape() { return m_Shape; }
    const ShapeModule& shape() const { return m_Shape; }

    // Starts emitting from the start of a cycle (live particles stay); a system already emitting
    // goes on. withChildren: the systems of the child objects too.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    // Removes the live particles; emission goes on.
    void Clear(bool withChildren = true);

    // Playing: emitting, or particles of the last emission still alive.
    bool isPlaying() const { return m_Playing; }
    bool isStopped() const { return !m_Playing; }
    bool isEmitting() const { return m_Emitting; }
    int32_t particleCount() const { return static_cast<int32_t>(m_Particles.size()); }
    // Seconds into the current cycle.
    float time() const { return m_Time; }
    // Seconds emitted since the last Play.
    float totalTime() const { return m_TotalTime; }

    // Copies the live particles into out (resized to their number, its capacity kept); gives the count.
    int32_t GetParticles(std::vector<Particle>& out);
    // Replaces the live particles by the first `size` of these (all when size < 0), up to
    // maxParticles; those with no lifetime left are dropped.
    void SetParticles(const std::vector<Particle>& particles, int32_t size = -1);
    // The live particles with world positions and world sizes, for drawing.
    void GetWorldParticles(std::vector<Particle>& out) const;

    // Called with the system when it stops (after the receivers on the object); empty clears it.
    void SetStoppedCallback(std::function<void(ParticleSystem&)> callback)
    {
        m_OnStopped = std::move(callback);
    }

    // The random source of this system's emission; Reseed makes a run repeatable.
    void SetRandomSeed(uint32_t seed);

    void Deserialize(const JsonValue& fields, TemplateReferences& refs);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::vector<ParticleSystem*> Systems(bool withChildren);
    void PlaySelf();
    void StopSelf(ParticleSystemStopBehavior behavior);
    void SyncSpace();
    void Step(float seconds);
    void Emit(int32_t count);
    void EmitOverCycle(float from, float to, bool includeFrom);
    void CheckStopped();

    MainModule m_Main;
    EmissionModule m_Emission;
    ShapeModule m_Shape;
    Random m_Random;
    uint32_t m_Seed = 0;
    std::vector<Particle> m_Particles;
    ParticleSystemSimulationSpace m_Space = ParticleSystemSimulationSpace::Local;
    bool m_Playing = false;
    bool m_Emitting = false;
    bool m_CycleStarted = false;
    float m_Time = 0.0f;
    float m_TotalTime = 0.0f;
    float m_EmitCarry = 0.0f;
    std::function<void(ParticleSystem&)> m_OnStopped;
};

// Registers "ParticleSystem" with the ComponentRegistry (calling it again changes nothing).
void RegisterParticleComponents();

} // namespace engine
