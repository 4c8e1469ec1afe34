/*
 * Advances named clips by game time, blends their poses onto the object and delivers the events
 * they pass. Play and CrossFade only change the states' flags, times and weights; Advance does the
 * work each frame: fades, time and events for the playing states, then one pose for them together,
 * then the halting of finished states, and event receivers last. The animation and its states
 * share m_Playing, the enabled states sorted by index, so enabling or disabling has to go through
 * SetPlaying. Deserialize fills the clips and settings from a template.
 */
#include "engine/animation/Animation.h"

#include "engine/animation/AnimationAsset.h"
#include "engine/animation/Animator.h"
#include "engine/assets/AssetFields.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace engine
{
namespace
{
// A template's inline clips; those before a broken one, and what was wrong with it.
struct ParsedClips
{
    std::vector<std::shared_ptr<const AnimationClip>> Clips;
    std::optional<std::string> Error;
};

// Keeps a parse error as text instead of letting it escape, so that the shared result can hold the
// good clips and each instance can report the same error.
std::shared_ptr<const ParsedClips> ParseClips(const JsonValue& clips)
{
    auto parsed = std::make_shared<ParsedClips>();
    try
    {
        for (const JsonValue& c : clips)
        {
            parsed->Clips.push_back(std::make_shared<const AnimationClip>(AnimationClip::FromJson(c)));
        }
    }
    catch (const std::exception& e)
    {
        parsed->Error = e.what();
    }
    return parsed;
}
} // namespace

// The clip must not be null: the wrap mode is read from m_Clip, which is already set because it is
// declared before m_WrapMode.
AnimationState::AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip)
    : m_Name(std::move(name)), m_Clip(std::move(clip)), m_WrapMode(m_Clip->wrapMode())
{
}

// A time that is not finite becomes 0, since it would otherwise stay in m_Time through the
// following steps.
void AnimationState::SetTime(float time)
{
    m_Time = std::isfinite(time) ? time : 0.0f;
    m_EventsFromStart = true;
}

// Goes past 1 for a looping clip: 3 seconds of a 2-second clip give 1.5.
float AnimationState::normalizedTime() const
{
    const float len = length();
    return len > 0.0f ? m_Time / len : 0.0f;
}

void AnimationState::SetNormalizedTime(float value)
{
    SetTime(value * length());
}

// Ends a running fade, which would overwrite the weight in the next step.
void AnimationState::SetWeight(float weight)
{
    m_Weight = std::clamp(std::isfinite(weight) ? weight : 0.0f, 0.0f, 1.0f);
    m_Fading = false;
}

// A state without an owner only keeps the flag; Adopt puts it on the playing list later.
void AnimationState::SetPlaying(bool playing)
{
    if (m_Enabled == playing)
    {
        return;
    }
    m_Enabled = playing;
    if (m_Owner != nullptr)
    {
        m_Owner->SetPlaying(*this, playing);
    }
}

// Unlike Start and Halt, this leaves time and weight alone, so a disabled state resumes where it
// was, and one never played still has weight 0.
void AnimationState::SetEnabled(bool enabled)
{
    if (enabled && !m_Enabled)
    {
        m_EventsFromStart = true;
    }
    SetPlaying(enabled);
    if (!enabled)
    {
        m_Fading = false;
    }
}

void AnimationState::Start()
{
    SetPlaying(true);
    m_Time = 0.0f;
    m_Weight = 1.0f;
    m_Fading = false;
    m_EventsFromStart = true;
}

void AnimationState::Halt()
{
    SetPlaying(false);
    m_Time = 0.0f;
    m_Weight = 0.0f;
    m_Fading = false;
}

// Starts from the current weight, so a fade that interrupts another makes no jump: at weight 0.4,
// a fade to 1 runs from 0.4.
void AnimationState::FadeTo(float target, float seconds)
{
    m_Fading = true;
    m_FadeFrom = m_Weight;
    m_FadeTo = target;
    m_FadeLength = seconds;
    m_FadeElapsed = 0.0f;
}

Animation::~Animation() = default;

// The index has to be set before SetPlaying, which uses it to find the state's place.
void Animation::Adopt(AnimationState& state, size_t index)
{
    state.m_Owner = this;
    state.m_Index = index;
    if (state.m_Enabled)
    {
        SetPlaying(state, true);
    }
}

// A binary search by index keeps the list sorted: with states 0 and 3 playing, state 2 goes
// between them. Repeating a call with the same value changes nothing.
void Animation::SetPlaying(AnimationState& state, bool playing)
{
    const auto place =
        std::lower_bound(m_Playing.begin(), m_Playing.end(), state.m_Index,
                         [](const AnimationState* s, size_t index) { return s->m_Index < index; });
    const bool listed = place != m_Playing.end() && *place == &state;
    if (playing && !listed)
    {
        m_Playing.insert(place, &state);
    }
    else if (!playing && listed)
    {
        m_Playing.erase(place);
    }
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip)
{
    if (!clip)
    {
        Log::Write(LogLevel::Warning, "Animation.AddClip was given no clip.");
        return;
    }
    // The name is copied out before the clip is moved away.
    std::string name = clip->name();
    AddClip(std::move(clip), std::move(name));
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name)
{
    if (!clip)
    {
        Log::Write(LogLevel::Warning, "Animation.AddClip was given no clip for '" + name + "'.");
        return;
    }
    for (size_t i = 0; i < m_States.size(); ++i)
    {
        auto& state = m_States[i];
        if (state->name() == name)
        {
            // The old state must leave m_Playing before it is destroyed, as the list holds plain
            // pointers, and the pose is told while the old clip can still be named. The new state
            // takes over the index, so the order stays, but it starts out stopped.
            m_Pose.Forget(&state->clip());
            SetPlaying(*state, false);
            state = std::make_unique<AnimationState>(std::move(name), std::move(clip));
            Adopt(*state, i);
            return;
        }
    }
    m_States.push_back(std::make_unique<AnimationState>(std::move(name), std::move(clip)));
    Adopt(*m_States.back(), m_States.size() - 1);
}

const AnimationClip* Animation::clip() const
{
    if (m_DefaultClip.empty())
    {
        return m_States.empty() ? nullptr : &m_States.front()->clip();
    }
    AnimationState* state = GetState(m_DefaultClip);
    return state != nullptr ? &state->clip() : nullptr;
}

AnimationState* Animation::GetState(std::string_view name) const
{
    for (const auto& state : m_States)
    {
        if (state->name() == name)
        {
            return state.get();
        }
    }
    return nullptr;
}

void Animation::WarnMissing(std::string_view name) const
{
    if (m_WarnedMissing.emplace(name).second)
    {
        const SceneObject* object = GetSceneObject();
        Log::Write(LogLevel::Warning, "Animation on '" + (object ? object->name() : std::string()) +
                                          "' has no clip '" + std::string(name) + "'.");
    }
}

bool Animation::Play(std::string_view name)
{
    AnimationState* target = GetState(name);
    if (target == nullptr)
    {
        WarnMissing(name);
        return false;
    }
    // The pose is not touched here: the next applied pose has no samples from the halted states,
    // which is when the values they had set go back to rest.
    for (auto& state : m_States)
    {
        if (state.get() != target)
        {
            state->Halt();
        }
    }
    target->Start();
    return true;
}

bool Animation::Play()
{
    if (m_States.empty())
    {
        return false;
    }
    return Play(m_DefaultClip.empty() ? m_States.front()->name() : std::string_view(m_DefaultClip));
}

bool Animation::CrossFade(std::string_view name, float fadeLength)
{
    // Written this way round so that NaN also counts as no fade.
    if (!(fadeLength > 0.0f))
    {
        return Play(name);
    }
    AnimationState* target = GetState(name);
    if (target == nullptr)
    {
        WarnMissing(name);
        return false;
    }
    for (auto& state : m_States)
    {
        if (state.get() != target && state->enabled())
        {
            state->FadeTo(0.0f, fadeLength);
        }
    }
    // Start sets full weight, so it is put back to 0 for the fade-in. A target already playing
    // keeps its time and weight.
    if (!target->enabled())
    {
        target->Start();
        target->m_Weight = 0.0f;
    }
    target->FadeTo(1.0f, fadeLength);
    return true;
}

void Animation::Stop()
{
    for (auto& state : m_States)
    {
        state->Halt();
    }
    // Puts the rest values back at once, without waiting for the next Advance.
    m_Pose.Restore();
}

bool Animation::IsPlaying(std::string_view name) const
{
    const AnimationState* state = GetState(name);
    return state != nullptr && state->enabled();
}

bool Animation::isPlaying() const
{
    return !m_Playing.empty();
}

void Animation::OnEnable()
{
    m_World = GetSceneObject()->GetWorld();
    // Checking clip() first keeps a default name without a clip from causing a warning on
    // activation.
    if (m_PlayAutomatically && clip() != nullptr)
    {
        Play();
    }
}

void Animation::Update()
{
    Advance(Time::deltaTime());
}

void Animation::Advance(float seconds)
{
    // A step of 0 is let through and still applies the pose.
    if (!std::isfinite(seconds) || seconds < 0.0f || GetSceneObject() == nullptr)
    {
        return;
    }
    m_EventBuffer.clear();
    m_EventClips.clear();
    m_Samples.clear();
    // Kept between frames; taken while in use, as a clip's end may run code that advances again.
    std::vector<AnimationState*> finished = std::move(m_Finished);
    finished.clear();
    // The loop walks m_Playing itself: nothing in it calls out, and the states that fade out are
    // stopped (leaving m_Playing) after it.
    std::vector<AnimationState*> fadedOut = std::move(m_FadedOut);
    fadedOut.clear();
    for (AnimationState* playing : m_Playing)
    {
        AnimationState& state = *playing;
        if (!state.m_Enabled)
        {
            continue;
        }
        if (state.m_Fading)
        {
            // The weight is worked out from the fade's start and not from the last frame, so
            // rounding does not build up: from 1 to 0 over 0.3 seconds, 0.15 seconds in, t is 0.5
            // and so is the weight.
            state.m_FadeElapsed += seconds;
            const float t =
                state.m_FadeLength > 0.0f ? std::min(1.0f, state.m_FadeElapsed / state.m_FadeLength) : 1.0f;
            state.m_Weight = state.m_FadeFrom + (state.m_FadeTo - state.m_FadeFrom) * t;
            if (t >= 1.0f)
            {
                state.m_Fading = false;
                state.m_Weight = state.m_FadeTo;
                if (state.m_Weight <= 0.0f)
                {
                    fadedOut.push_back(&state);
                    // Without a sample, the state is already missing from this frame's pose.
                    continue;
                }
            }
        }
        // A state on its way to zero still adds to the pose but calls no events.
        const bool fadingOut = state.m_Fading && state.m_FadeTo <= 0.0f;
        const float previous = state.m_Time;
        state.m_Time += seconds * state.m_Speed;
        if (!fadingOut)
        {
            const size_t before = m_EventBuffer.size();
            state.clip().CollectEvents(previous, state.m_Time, state.m_EventsFromStart, state.m_WrapMode,
                                       m_EventBuffer);
            if (m_EventBuffer.size() != before)
            {
                m_EventClips.push_back(state.m_Clip);
            }
        }
        state.m_EventsFromStart = false;
        // Clamping comes after the events were collected, so those were looked up with the full
        // step. A 1-second clip at 1.2 is set back to 1.0, and one of no length ends in its first
        // step.
        const float length = state.length();
        if (state.m_WrapMode == WrapMode::Once && (state.m_Time >= length || state.m_Time < 0.0f))
        {
            // The last frame of a clip that plays once shows exactly its end (or start, played backwards).
            state.m_Time = state.m_Time < 0.0f ? 0.0f : length;
            finished.push_back(&state);
        }
        m_Samples.push_back(
            PoseSample{&state.clip(), state.clip().WrapTime(state.m_Time, state.m_WrapMode), state.m_Weight});
    }
    for (AnimationState* state : fadedOut)
    {
        state->Halt();
    }
    m_FadedOut = std::move(fadedOut);
    // Also with nothing playing: what the clips that stopped had set goes back to rest.
    if (!IsOutOfView())
    {
        m_Pose.Apply(*GetSceneObject(), m_Samples);
    }
    // Halted after the pose, which had to show the end frame, and before the events, so that a
    // receiver playing the same clip again does not see it stopped afterwards.
    for (AnimationState* state : finished)
    {
        state->Halt();
    }
    m_Finished = std::move(finished);
    if (!m_EventBuffer.empty())
    {
        // Receivers may play other clips or add some; the lists are taken while in use.
        std::vector<const AnimationEvent*> events = std::move(m_EventBuffer);
        std::vector<std::shared_ptr<const AnimationClip>> clips = std::move(m_EventClips);
        m_Dispatcher.Dispatch(*GetSceneObject(), events);
        // The lists go back empty but keep their capacity; the clips are let go only now, after
        // delivery.
        events.clear();
        clips.clear();
        m_EventBuffer = std::move(events);
        m_EventClips = std::move(clips);
    }
}

Bounds Animation::WorldBounds() const
{
    // One walk up the parents, carrying the box's centre and half size through each level's scale,
    // turn and offset (the box around a turned box).
    Vector3 center = m_LocalBounds.center;
    Vector3 half = m_LocalBounds.extents();
    // Goes from the object outwards, and at each level scales, then turns, then offsets. Absolute
    // values keep the half size from going negative when a scale mirrors the box; a half size of 2
    // by 1 turned by 90 degrees becomes 1 by 2.
    for (const Transform* t = GetTransform(); t != nullptr; t = t->Parent())
    {
        const Vector3 scale = t->localScale();
        center = {center.x * scale.x, center.y * scale.y, center.z * scale.z};
        half = {std::abs(half.x * scale.x), std::abs(half.y * scale.y), std::abs(half.z * scale.z)};
        if (const float degrees = t->localEulerAngles().z; degrees != 0.0f)
        {
            const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
            const float c = std::cos(radians);
            const float s = std::sin(radians);
            center = {center.x * c - center.y * s, center.x * s + center.y * c, center.z};
            half = {std::abs(c) * half.x + std::abs(s) * half.y, std::abs(s) * half.x + std::abs(c) * half.y,
                    half.z};
        }
        center = center + t->localPosition();
    }
    return Bounds(center, half * 2.0f);
}

bool Animation::IsOutOfView() const
{
    if (m_CullingType != AnimationCullingType::BasedOnBounds)
    {
        return false;
    }
    // Until OnEnable has set m_World there is no camera to ask, which counts as in view.
    const Camera* camera = m_World != nullptr ? Camera::Main(*m_World) : nullptr;
    return camera != nullptr && !camera->IsVisible(WorldBounds());
}

void Animation::Deserialize(const JsonValue& fields, TemplateReferences& refs)
{
    CheckKnownFields(fields, {"clips", "asset", "clip", "playAutomatically", "cullingType", "localBounds"},
                     "Animation");
    std::string assetName;
    ReadMember(fields, "asset", assetName);
    if (!assetName.empty())
    {
        for (const auto& c : AnimationAssets::Get(assetName)->Clips())
        {
            AddClip(c);
        }
    }
    // Coming after the asset's clips, an inline clip replaces one of the same name.
    if (const auto clips = fields.find("clips"); clips != fields.end() && !clips->is_null())
    {
        if (!clips->is_array())
        {
            throw JsonException("Animation 'clips' must be a list.");
        }
        // Every instance of a template plays the same clips: parsed once.
        const auto parsed = refs.Shared<ParsedClips>(*clips, [&clips] { return ParseClips(*clips); });
        for (const auto& c : parsed->Clips)
        {
            AddClip(c);
        }
        // Thrown after the clips before the broken one were added, so the animation already holds
        // those when the error leaves.
        if (parsed->Error)
        {
            throw JsonException(*parsed->Error);
        }
    }
    ReadMember(fields, "clip", m_DefaultClip);
    // Checked once both clip sources are in, so the name may come from either. A wrong name given
    // to SetClip instead shows up only when it is played.
    if (!m_DefaultClip.empty() && GetState(m_DefaultClip) == nullptr)
    {
        throw JsonException("Animation's default clip '" + m_DefaultClip + "' is not one of its clips.");
    }
    ReadMember(fields, "playAutomatically", m_PlayAutomatically);
    ReadNamedField(fields, "cullingType", m_CullingType,
                   {{"AlwaysAnimate", AnimationCullingType::AlwaysAnimate},
                    {"BasedOnBounds", AnimationCullingType::BasedOnBounds}});
    if (const auto bounds = fields.find("localBounds"); bounds != fields.end() && !bounds->is_null())
    {
        if (!bounds->is_object())
        {
            throw JsonException("Animation 'localBounds' must be an object.");
        }
        CheckKnownFields(*bounds, {"center", "size"}, "Animation 'localBounds'");
        ReadVector3Field(*bounds, "center", m_LocalBounds.center);
        ReadVector3Field(*bounds, "size", m_LocalBounds.size);
        // A missing side keeps its earlier value; zero is accepted and gives a flat box.
        if (m_LocalBounds.size.x < 0.0f || m_LocalBounds.size.y < 0.0f || m_LocalBounds.size.z < 0.0f)
        {
            throw JsonException("Animation 'localBounds' needs a size of no negative side.");
        }
    }
}

void RegisterAnimationComponents()
{
    ComponentRegistry::Register<Animation>("Animation");
    ComponentRegistry::Register<Animator>("Animator");
}

} // namespace engine
