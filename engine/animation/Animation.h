#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationPose.h"
#include "engine/assets/TemplateReferences.h"
#include "engine/camera/Bounds.h"
#include "engine/scene/Component.h"
#include "engine/text/Json.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class Animation;

// Whether an Animation poses its object while nobody can see it.
enum class AnimationCullingType
{
    AlwaysAnimate,
    // Outside the main camera's view (its local bounds, placed by its transform) the clips go on
    // playing (time, fades, events) but the pose is not written; it is written again in the first
    // frame the bounds are back in view. For figures whose pose is only looked at.
    BasedOnBounds,
};

// The playback of one clip in an Animation.
class AnimationState
{
public:
    AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip);

    const std::string& name() const { return m_Name; }
    const AnimationClip& clip() const { return *m_Clip; }
    // The clip's length in seconds.
    float length() const { return m_Clip->length(); }

    // Multiplies the frame time; 0 freezes the clip where it is.
    float speed() const { return m_Speed; }
    void SetSpeed(float speed) { m_Speed = speed; }
    // Seconds played; grows past the length for a looping clip.
    float time() const { return m_Time; }
    // Moves the playback without calling the events in between.
    void SetTime(float time);
    // time / length (0 for a clip of no length).
    float normalizedTime() const;
    void SetNormalizedTime(float value);
    // Its share of the blended pose, 0..1 (changes during a cross-fade).
    float weight() const { return m_Weight; }
    void SetWeight(float weight);
    WrapMode wrapMode() const { return m_WrapMode; }
    void SetWrapMode(WrapMode mode) { m_WrapMode = mode; }
    // An enabled state is playing.
    bool enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    bool isPlaying() const { return m_Enabled; }

private:
    friend class Animation;

    void Start();
    void Halt();
    void FadeTo(float target, float seconds);
    void SetPlaying(bool playing);

    // The animation that holds it and its place there (the states' order), so that the animation
    // keeps its list of playing states.
    Animation* m_Owner = nullptr;
    size_t m_Index = 0;
    std::string m_Name;
    std::shared_ptr<const AnimationClip> m_Clip;
    float m_Speed = 1.0f;
    float m_Time = 0.0f;
    float m_Weight = 0.0f;
    WrapMode m_WrapMode = WrapMode::Once;
    bool m_Enabled = false;
    // The next step also calls the events at exactly the current time.
    bool m_EventsFromStart = true;
    // A running cross-fade: the weight moves from m_FadeFrom to m_FadeTo over m_FadeLength seconds.
    bool m_Fading = false;
    float m_FadeFrom = 0.0f;
    float m_FadeTo = 0.0f;
    float m_FadeLength = 0.0f;
    float m_FadeElapsed = 0.0f;
};

// Plays named clips on its object: one at a time, or blending two during a cross-fade. Each update
// (game time) the playing states advance by the frame time times their speed, the blended pose is
// applied to the object and its children (AnimationPose: curves set their properties, and what no
// playing clip keys goes back to its rest value, so a clip that plays once shows its end pose for
// one frame; ClampForever keeps it), and the events the playback passed are called on the object
// (IAnimationEventReceiver). An inactive object's animations do not advance.
//
// Template type "Animation"; fields:
//     "clips"              inline clips (see AnimationClip), or
//     "asset"              an ".anim.json" file whose clips it takes ("Assets/Game/Animations/X.anim.json");
//                          both may be given, the inline clips added last
//     "clip"               the default clip's name (default: the first clip)
//     "playAutomatically"  plays the default clip whenever the object becomes active; default true
//     "cullingType"        "AlwaysAnimate" (default) or "BasedOnBounds" (AnimationCullingType)
//     "localBounds"        {"center": [x, y], "size": [w, h]}: the box, in the object's own space, that
//                          holds everything its clips may show; read by "BasedOnBounds"
class Animation : public Component
{
public:
    Animation() = default;
    ~Animation() override;

    // Adds a clip under its own name, or under `name`; a clip of a name already there replaces it.
    void AddClip(std::shared_ptr<const AnimationClip> clip);
    void AddClip(std::shared_ptr<const AnimationClip> clip, std::string name);
    int32_t GetClipCount() const { return static_cast<int32_t>(m_States.size()); }

    // The default clip, played by Play() and on activation.
    const AnimationClip* clip() const;
    void SetClip(std::string name) { m_DefaultClip = std::move(name); }
    bool playAutomatically() const { return m_PlayAutomatically; }
    void SetPlayAutomatically(bool value) { m_PlayAutomatically = value; }
    AnimationCullingType cullingType() const { return m_CullingType; }
    void SetCullingType(AnimationCullingType type) { m_CullingType = type; }
    const Bounds& localBounds() const { return m_LocalBounds; }
    void SetLocalBounds(const Bounds& bounds) { m_LocalBounds = bounds; }
    // The local bounds in world units: an axis-aligned box around them as the transform places them.
    Bounds WorldBounds() const;

    // Plays the clip from its start at full weight and stops every other. False (with a warning once
    // per name) when there is no such clip.
    bool Play(std::string_view name);
    bool Play();
    // Fades the clip in over fadeLength seconds (from its start unless it is already playing) and
    // every other playing clip out; a faded-out clip stops. fadeLength <= 0 is Play.
    bool CrossFade(std::string_view name, float fadeLength = 0.3f);
    // Stops every clip and rewinds it; what the clips set goes back to its rest values.
    void Stop();

    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;

    // Null when there is no such clip.
    AnimationState* GetState(std::string_view name) const;
    AnimationState* operator[](std::string_view name) const { return GetState(name); }

    // Iterates the states in the order their clips were added.
    class Iterator
    {
    public:
        using Inner = std::vector<std::unique_ptr<AnimationState>>::const_iterator;
        explicit Iterator(Inner it) : m_It(it) {}
        AnimationState& operator*() const { return **m_It; }
        AnimationState* operator->() const { return m_It->get(); }
        Iterator& operator++()
        {
            ++m_It;
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_It == other.m_It; }

    private:
        Inner m_It;
    };
    Iterator begin() const { return Iterator(m_States.begin()); }
    Iterator end() const { return Iterator(m_States.end()); }

    void Deserialize(const JsonValue& fields, TemplateReferences& refs);

protected:
    void OnEnable() override;
    void Update() override;

private:
    friend class AnimationState;

    void Advance(float seconds);
    // Culled by its bounds and outside the main camera's view (never without a camera).
    bool IsOutOfView() const;
    void WarnMissing(std::string_view name) const;
    void Adopt(AnimationState& state, size_t index);
    // Keeps m_Playing, in the states' order, in step with the states' enabled flags.
    void SetPlaying(AnimationState& state, bool playing);

    std::vector<std::unique_ptr<AnimationState>> m_States;
    std::string m_DefaultClip;
    bool m_PlayAutomatically = true;
    AnimationCullingType m_CullingType = AnimationCullingType::AlwaysAnimate;
    Bounds m_LocalBounds;
    // Its object's world (an object never changes worlds), kept from OnEnable so the culling test
    // does not go through the object every frame.
    const World* m_World = nullptr;
    AnimationPose m_Pose;
    AnimationEventDispatcher m_Dispatcher;
    mutable std::set<std::string, std::less<>> m_WarnedMissing;
    std::vector<const AnimationEvent*> m_EventBuffer;
    // The clips the buffer's events belong to, held while they are delivered (a receiver may
    // replace a clip).
    std::vector<std::shared_ptr<const AnimationClip>> m_EventClips;
    std::vector<PoseSample> m_Samples;
    std::vector<AnimationState*> m_Finished;
    // The enabled states, which are all a frame advances.
    std::vector<AnimationState*> m_Playing;
    std::vector<AnimationState*> m_FadedOut;
};

// Registers "Animation" and "Animator" with the ComponentRegistry (calling it again changes nothing).
void RegisterAnimationComponents();

} // namespace engine
