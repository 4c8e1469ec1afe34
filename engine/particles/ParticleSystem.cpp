/*
 * Simulates a bounded set of particles: each step ages and moves the live ones, emits new ones
 * from a rate and timed bursts, then checks whether the system has run out. Playing and emitting
 * are separate states, so a stopped system keeps stepping until its last particle is gone, and
 * only then do the receivers, the callback and the stop action run. Particles are stored in the
 * space recorded in m_Space; stepping, playing and exchanging particles first call SyncSpace,
 * which converts them if the setting has changed.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/assets/AssetFields.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine
{
namespace
{
constexpr float Gravity = 9.81f;
// A particle with less than this left is gone (frame times do not add up exactly).
constexpr float LifetimeEpsilon = 1e-5f;
// Rates times frame times do not add up exactly either; a particle due within this is emitted.
constexpr float EmitEpsilon = 1e-4f;
// A looping system whose frame spans more cycles than this only emits the last ones.
constexpr int32_t MaxCyclesPerStep = 64;

// Turns a vector about the z axis, counterclockwise for positive degrees with y up. By 90 degrees,
// (0, 1, 0) becomes (-1, 0, 0).
Vector3 Rotate(const Vector3& v, float degrees)
{
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
} // namespace

ParticleSystem::ParticleSystem() : m_Random(1u) {}

void ParticleSystem::SetRandomSeed(uint32_t seed)
{
    m_Seed = seed;
    m_Random.Reseed(seed);
}

// A seed of zero means none was chosen, so the generator is seeded from the shared one; a nonzero
// seed set earlier stays in force.
void ParticleSystem::Awake()
{
    if (m_Seed == 0)
    {
        m_Random.Reseed(Random::Shared().NextUInt());
    }
}

void ParticleSystem::OnEnable()
{
    if (m_Main.playOnAwake)
    {
        PlaySelf();
    }
}

void ParticleSystem::OnDisable()
{
    // A pooled effect shown again must not bring back the particles it had when it was switched off.
    m_Particles.clear();
    m_Playing = false;
    m_Emitting = false;
}

std::vector<ParticleSystem*> ParticleSystem::Systems(bool withChildren)
{
    // Without an object there is no hierarchy to search, so the call acts on this system alone
    // even if children were asked for.
    if (!withChildren || GetSceneObject() == nullptr)
    {
        return {this};
    }
    return GetSceneObject()->GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren)
{
    for (ParticleSystem* system : Systems(withChildren))
    {
        system->PlaySelf();
    }
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior)
{
    for (ParticleSystem* system : Systems(withChildren))
    {
        system->StopSelf(behavior);
    }
}

void ParticleSystem::Clear(bool withChildren)
{
    for (ParticleSystem* system : Systems(withChildren))
    {
        system->m_Particles.clear();
    }
}

// Restarts the clock but keeps live particles, so playing again after a stop adds to those still
// fading. While emission is running, a repeated call does not restart the cycle.
void ParticleSystem::PlaySelf()
{
    SyncSpace();
    if (m_Emitting)
    {
        return;
    }
    m_Playing = true;
    m_Emitting = true;
    // Makes the first step include bursts at exactly time 0, which the range test in EmitOverCycle
    // would otherwise skip.
    m_CycleStarted = false;
    m_Time = 0.0f;
    m_TotalTime = 0.0f;
    m_EmitCarry = 0.0f;
}

// Leaves m_Playing set so that Step goes on ageing the remaining particles and CheckStopped can
// announce the end. Even when the particles are cleared here, that happens at the next Step, not
// in this call.
void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior)
{
    m_Emitting = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear)
    {
        m_Particles.clear();
    }
}

void ParticleSystem::SyncSpace()
{
    if (m_Space == m_Main.simulationSpace)
    {
        return;
    }
    Transform* t = GetTransform();
    if (t != nullptr)
    {
        const bool toWorld = m_Main.simulationSpace == ParticleSystemSimulationSpace::World;
        for (Particle& p : m_Particles)
        {
            const Vector3 position =
                toWorld ? t->TransformPoint(p.position) : t->InverseTransformPoint(p.position);
            // The point one second ahead is converted too, and the difference taken, so the
            // velocity picks up rotation and scale but not translation. With the object at x = 10
            // and scale 2, local position 1 and velocity 3 give 12 and 18, hence a world velocity
            // of 6.
            const Vector3 ahead = toWorld ? t->TransformPoint(p.position + p.velocity)
                                          : t->InverseTransformPoint(p.position + p.velocity);
            p.position = position;
            p.velocity = ahead - position;
        }
    }
    m_Space = m_Main.simulationSpace;
}

void ParticleSystem::Update()
{
    Step(Time::deltaTime());
}

// Existing particles move before emission, so new ones stay at their start point with full
// lifetime until the next step. Negative, infinite or NaN times are ignored, as they would corrupt
// positions and clocks. A zero step is valid and can still fire bursts at time 0.
void ParticleSystem::Step(float seconds)
{
    SyncSpace();
    if (!m_Playing || !std::isfinite(seconds) || seconds < 0.0f)
    {
        return;
    }

    const float fall = Gravity * m_Main.gravityModifier * seconds;
    // Compacts in place: survivors slide down over dead particles and keep their order. kept never
    // passes i, so no unread particle is overwritten.
    size_t kept = 0;
    for (size_t i = 0; i < m_Particles.size(); ++i)
    {
        Particle p = m_Particles[i];
        p.remainingLifetime -= seconds;
        if (p.remainingLifetime <= LifetimeEpsilon)
        {
            continue;
        }
        // The new velocity, not the old one, moves the particle below. In local space this is the
        // object's own y axis, so gravity turns with the object.
        p.velocity.y -= fall;
        p.position += p.velocity * seconds;
        m_Particles[kept++] = p;
    }
    m_Particles.resize(kept);

    if (m_Emitting)
    {
        float from = m_Time;
        float to = m_Time + seconds;
        m_TotalTime += seconds;
        const float duration = m_Main.duration;
        if (duration <= 0.0f)
        {
            // No cycle to speak of: the rate only, and a non-looping system is done at once.
            EmitOverCycle(0.0f, m_Main.looping ? seconds : 0.0f, !m_CycleStarted);
            m_CycleStarted = true;
            if (!m_Main.looping)
            {
                m_Emitting = false;
            }
        }
        else if (!m_Main.looping)
        {
            // Cut off at the cycle's end: with duration 1, time 0.9 and a step of 0.3, emission
            // covers 0.9 to 1 and then stops.
            const float end = std::min(to, duration);
            EmitOverCycle(from, end, !m_CycleStarted);
            m_CycleStarted = true;
            m_Time = end;
            if (to >= duration)
            {
                m_Emitting = false;
            }
        }
        else
        {
            int32_t cycles = 0;
            bool includeFrom = !m_CycleStarted;
            // Splits a step at each cycle end so that bursts fire once per cycle. With duration 1,
            // time 0.75 and a step of 1.5, to is 2.25: the loop emits 0.75 to 1 and 0 to 1, and
            // the call after it 0 to 0.25.
            while (to >= duration && cycles < MaxCyclesPerStep)
            {
                EmitOverCycle(from, duration, includeFrom);
                to -= duration;
                from = 0.0f;
                // A new cycle's time 0 belongs to no earlier range. If the step ends exactly on
                // the cycle end, the last range is 0 to 0 and fires those bursts; the next step
                // then leaves 0 out, so they do not repeat.
                includeFrom = true;
                ++cycles;
            }
            // True only when the cap was reached. The remaining whole cycles are skipped without
            // emitting, which bounds the work for a long frame or a tiny duration.
            if (to >= duration)
            {
                to = std::fmod(to, duration);
            }
            EmitOverCycle(from, to, includeFrom);
            m_CycleStarted = true;
            m_Time = to;
        }
    }
    CheckStopped();
}

// Covers times after from up to and including to, plus from itself when includeFrom is set.
// Consecutive steps therefore meet without missing a burst or firing it twice.
void ParticleSystem::EmitOverCycle(float from, float to, bool includeFrom)
{
    if (!m_Emission.enabled)
    {
        return;
    }
    if (m_Emission.rateOverTime > 0.0f && to > from)
    {
        // Fractions carry over to later calls: at 10 per second with steps of 0.25, the carry is
        // 2.5, so 2 are emitted and 0.5 stays; the next step reaches 3 and emits 3.
        m_EmitCarry += m_Emission.rateOverTime * (to - from);
        const auto count = static_cast<int32_t>(std::floor(m_EmitCarry + EmitEpsilon));
        if (count > 0)
        {
            // May leave the carry just below zero, which pays back a particle emitted slightly
            // early. The whole count is deducted even if Emit finds no room, so a full system
            // builds up no backlog.
            m_EmitCarry -= static_cast<float>(count);
            Emit(count);
        }
    }
    for (const ParticleBurst& burst : m_Emission.bursts)
    {
        if ((burst.time > from || (includeFrom && burst.time == from)) && burst.time <= to)
        {
            Emit(burst.count);
        }
    }
}

// Particles beyond maxParticles are dropped, not queued. If the limit was lowered below the live
// count, room is negative: nothing is emitted, but nothing is removed either.
void ParticleSystem::Emit(int32_t count)
{
    const int32_t room = std::max(0, m_Main.maxParticles) - static_cast<int32_t>(m_Particles.size());
    count = std::min(count, room);
    if (count <= 0)
    {
        return;
    }
    Transform* t = GetTransform();
    const bool world = m_Space == ParticleSystemSimulationSpace::World && t != nullptr;
    const float worldAngle = world ? t->WorldRotationZ() : 0.0f;
    for (int32_t i = 0; i < count; ++i)
    {
        Vector3 position;
        Vector3 direction;
        // Random draws follow a fixed order for each particle, so adding, removing or moving one
        // changes what a given seed produces.
        const float turn = m_Random.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
        const ParticleSystemShapeType type =
            m_Shape.enabled ? m_Shape.shapeType : ParticleSystemShapeType::None;
        switch (type)
        {
        case ParticleSystemShapeType::None:
            direction = {std::cos(turn), std::sin(turn), 0.0f};
            break;
        case ParticleSystemShapeType::Circle:
        {
            // The square root spreads points evenly over the disc, as area grows with the square
            // of the radius; without it they would crowd the centre. A draw of 0.25 lands at half
            // the radius.
            const float r = m_Shape.radius * std::sqrt(m_Random.Value());
            direction = {std::cos(turn), std::sin(turn), 0.0f};
            position = direction * r;
            break;
        }
        case ParticleSystemShapeType::Box:
            position = {(m_Random.Value() - 0.5f) * m_Shape.boxSize.x,
                        (m_Random.Value() - 0.5f) * m_Shape.boxSize.y,
                        (m_Random.Value() - 0.5f) * m_Shape.boxSize.z};
            direction = {0.0f, 1.0f, 0.0f};
            break;
        case ParticleSystemShapeType::Cone:
        {
            // The cone is flat: particles start on a line along x and aim up, tilted at random to
            // either side wherever they start. The minus sign below makes a positive spread lean
            // towards +x.
            position = {m_Random.Range(-1.0f, 1.0f) * m_Shape.radius, 0.0f, 0.0f};
            const float spread = m_Random.Range(-m_Shape.angle, m_Shape.angle);
            direction = Rotate({0.0f, 1.0f, 0.0f}, -spread);
            break;
        }
        }
        // Stretches start positions only; direction and speed are unaffected.
        position = {position.x * m_Shape.scale.x, position.y * m_Shape.scale.y, position.z * m_Shape.scale.z};
        Particle p;
        p.position = position;
        p.velocity = direction * m_Main.startSpeed;
        if (world)
        {
            p.position = t->TransformPoint(position);
            // Rotated only, so the object's scale widens the emission area of world particles but
            // not their speed.
            p.velocity = Rotate(p.velocity, worldAngle);
        }
        p.startLifetime = m_Main.startLifetime;
        p.remainingLifetime = m_Main.startLifetime;
        p.startSize = m_Main.startSize;
        p.startColor = m_Main.startColor;
        if (p.remainingLifetime > LifetimeEpsilon)
        {
            m_Particles.push_back(p);
        }
    }
}

// Ends playback once emission is over and no particle is left. m_Playing is cleared before the
// callbacks, so a receiver that calls Play starts afresh and is noticed by the flag being set
// again.
void ParticleSystem::CheckStopped()
{
    if (!m_Playing || m_Emitting || !m_Particles.empty())
    {
        return;
    }
    m_Playing = false;
    SceneObject* object = GetSceneObject();
    if (object == nullptr)
    {
        return;
    }
    // Stays open to the end of the function, covering the receivers, the callback and the stop
    // action, which may change or destroy objects.
    World::DispatchScope scope(object->GetWorld());
    for (IParticleSystemStoppedReceiver* receiver : object->GetComponents<IParticleSystemStoppedReceiver>())
    {
        auto* component = dynamic_cast<Component*>(receiver);
        // The list was gathered beforehand, so an earlier receiver may have destroyed a later one.
        // Receivers that are not components are called without this check.
        if (component != nullptr && component->IsDestroyed())
        {
            continue;
        }
        receiver->OnParticleSystemStopped(*this);
    }
    if (m_OnStopped)
    {
        // Calling a copy lets the callback replace or clear m_OnStopped without destroying the
        // function that is running.
        const auto callback = m_OnStopped;
        callback(*this);
    }
    // A receiver may have played it again or taken the object away meanwhile.
    if (object->IsDestroyed() || m_Playing)
    {
        return;
    }
    // None and Callback need no branch: the receivers and m_OnStopped have run whichever action is
    // set.
    if (m_Main.stopAction == ParticleSystemStopAction::Disable)
    {
        object->SetActive(false);
    }
    else if (m_Main.stopAction == ParticleSystemStopAction::Destroy)
    {
        World::Destroy(object);
    }
}

int32_t ParticleSystem::GetParticles(std::vector<Particle>& out)
{
    SyncSpace();
    out.resize(m_Particles.size());
    std::copy(m_Particles.begin(), m_Particles.end(), out.begin());
    return static_cast<int32_t>(m_Particles.size());
}

// Replaces all particles, taking the values as being in the current simulation space. A negative
// size means the whole list. Expired entries do not use up the limit: with 5 given, size 4, a
// limit of 2 and the first expired, the second and third are kept.
void ParticleSystem::SetParticles(const std::vector<Particle>& particles, int32_t size)
{
    SyncSpace();
    size_t count = particles.size();
    if (size >= 0)
    {
        count = std::min(count, static_cast<size_t>(size));
    }
    const auto limit = static_cast<size_t>(std::max(0, m_Main.maxParticles));
    m_Particles.clear();
    for (size_t i = 0; i < count && m_Particles.size() < limit; ++i)
    {
        if (particles[i].remainingLifetime > LifetimeEpsilon)
        {
            m_Particles.push_back(particles[i]);
        }
    }
}

// Goes by m_Space, the space the particles are really stored in, because a const method cannot run
// SyncSpace and the setting may have changed since.
void ParticleSystem::GetWorldParticles(std::vector<Particle>& out) const
{
    out.clear();
    const Transform* t = GetTransform();
    // Size is a single number, so the x scale stands for all axes, made positive for mirrored
    // objects. It applies to world particles too, since Emit stores startSize unscaled.
    const float scale = t != nullptr ? std::fabs(t->lossyScale().x) : 1.0f;
    const bool local = m_Space == ParticleSystemSimulationSpace::Local && t != nullptr;
    for (const Particle& p : m_Particles)
    {
        Particle w = p;
        if (local)
        {
            w.position = t->TransformPoint(p.position);
            w.velocity = t->TransformPoint(p.position + p.velocity) - w.position;
        }
        w.startSize = p.startSize * scale;
        out.push_back(w);
    }
}

// Values are checked while they are read, so when this throws, the settings read before that point
// have already changed.
void ParticleSystem::Deserialize(const JsonValue& fields, TemplateReferences& refs)
{
    (void)refs;
    CheckKnownFields(fields,
                     {"duration", "looping", "startLifetime", "startSpeed", "startSize", "startColor",
                      "gravityModifier", "simulationSpace", "maxParticles", "playOnAwake", "stopAction",
                      "seed", "emission", "shape"},
                     "ParticleSystem");
    ReadMember(fields, "duration", m_Main.duration);
    ReadMember(fields, "looping", m_Main.looping);
    ReadMember(fields, "startLifetime", m_Main.startLifetime);
    ReadMember(fields, "startSpeed", m_Main.startSpeed);
    ReadMember(fields, "startSize", m_Main.startSize);
    ReadColorField(fields, "startColor", m_Main.startColor);
    ReadMember(fields, "gravityModifier", m_Main.gravityModifier);
    ReadNamedField(
        fields, "simulationSpace", m_Main.simulationSpace,
        {{"Local", ParticleSystemSimulationSpace::Local}, {"World", ParticleSystemSimulationSpace::World}});
    // Recorded directly so that the next SyncSpace sees no change and converts nothing.
    m_Space = m_Main.simulationSpace;
    ReadMember(fields, "maxParticles", m_Main.maxParticles);
    if (m_Main.maxParticles < 0)
    {
        throw JsonException("ParticleSystem 'maxParticles' must be at least 0.");
    }
    ReadMember(fields, "playOnAwake", m_Main.playOnAwake);
    ReadNamedField(fields, "stopAction", m_Main.stopAction,
                   {{"None", ParticleSystemStopAction::None},
                    {"Disable", ParticleSystemStopAction::Disable},
                    {"Destroy", ParticleSystemStopAction::Destroy},
                    {"Callback", ParticleSystemStopAction::Callback}});
    uint32_t seed = 0;
    ReadMember(fields, "seed", seed);
    if (seed != 0)
    {
        SetRandomSeed(seed);
    }

    if (const auto emission = fields.find("emission"); emission != fields.end() && !emission->is_null())
    {
        CheckKnownFields(*emission, {"enabled", "rateOverTime", "bursts"}, "ParticleSystem 'emission'");
        ReadMember(*emission, "enabled", m_Emission.enabled);
        ReadMember(*emission, "rateOverTime", m_Emission.rateOverTime);
        if (const auto bursts = emission->find("bursts"); bursts != emission->end() && !bursts->is_null())
        {
            if (!bursts->is_array())
            {
                throw JsonException("ParticleSystem 'bursts' must be a list.");
            }
            for (const JsonValue& b : *bursts)
            {
                CheckKnownFields(b, {"time", "count"}, "A ParticleSystem burst");
                ParticleBurst burst;
                ReadMember(b, "time", burst.time);
                ReadMember(b, "count", burst.count);
                // A negative time would lie in no emission range and never fire, so it is rejected
                // here.
                if (burst.time < 0.0f || burst.count < 0)
                {
                    throw JsonException("A ParticleSystem burst needs a time and a count of at least 0.");
                }
                // Order does not matter for timing: EmitOverCycle tests each burst on its own, so
                // the list need not be sorted.
                m_Emission.bursts.push_back(burst);
            }
        }
    }
    if (const auto shape = fields.find("shape"); shape != fields.end() && !shape->is_null())
    {
        CheckKnownFields(*shape, {"enabled", "type", "radius", "angle", "boxSize", "scale"},
                         "ParticleSystem 'shape'");
        ReadMember(*shape, "enabled", m_Shape.enabled);
        ReadNamedField(*shape, "type", m_Shape.shapeType,
                       {{"None", ParticleSystemShapeType::None},
                        {"Circle", ParticleSystemShapeType::Circle},
                        {"Box", ParticleSystemShapeType::Box},
                        {"Cone", ParticleSystemShapeType::Cone}});
        ReadMember(*shape, "radius", m_Shape.radius);
        ReadMember(*shape, "angle", m_Shape.angle);
        ReadVector3Field(*shape, "boxSize", m_Shape.boxSize);
        ReadVector3Field(*shape, "scale", m_Shape.scale);
    }
}

void RegisterParticleComponents()
{
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
}

} // namespace engine
