#pragma once

#include "engine/animation/AnimationAsset.h"
#include "engine/animation/AnimationPose.h"
#include "engine/assets/TemplateReferences.h"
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

// What GetCurrentAnimatorStateInfo tells about a state being played.
struct AnimatorStateInfo
{
    // Empty when the animator plays nothing.
    std::string name;
    // Seconds played / the clip's length: 1 at the end of the first pass, more afterwards (also for
    // a clip that does not loop, which then stays on its end pose).
    float normalizedTime = 0.0f;
    // The clip's length in seconds.
    float length = 0.0f;
    float speed = 1.0f;
    bool loop = false;

    bool IsName(std::string_view stateName) const { return name == stateName; }
};

// Plays a state machine (AnimatorController): one state at a time, each playing one clip, moving to
// another state when a transition's boolean conditions (and exit time) hold, cross-fading over the
// transition's duration. Each update (game time): the playing state advances by the frame time times
// the animator's and the state's speed, the first transition of the current state that holds starts,
// the pose is applied and the clips' events are called (IAnimationEventReceiver). When the object is
// switched off and on again the animator starts over from the default state with the default
// parameter values, so a pooled object never resumes a stale state.
//
// Template type "Animator"; fields:
//     "asset"        an ".anim.json" file with an "animator" section, or
//     "controller"   the same object inline ({ "clips": [...], "animator": {...} })
//     "speed"        default 1
class Animator : public Component
{
public:
    Animator() = default;
    ~Animator() override;

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return m_Controller.get(); }

    float speed() const { return m_Speed; }
    void SetSpeed(float speed) { m_Speed = speed; }

    // An unknown parameter is logged as a warning (once per name) and ignored; GetBool then gives false.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    // Jumps to the state at its start (any cross-fade is dropped). False, with a warning, when there
    // is no such state.
    bool Play(std::string_view stateName);
    // The only layer is 0; another index gives an empty info.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int32_t layerIndex) const;
    // During a cross-fade, the state faded to; else an empty info.
    AnimatorStateInfo GetNextAnimatorStateInfo(int32_t layerIndex) const;
    bool IsInTransition(int32_t layerIndex) const;

    void Deserialize(const JsonValue& fields, TemplateReferences& refs);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Playing
    {
        const AnimatorStateDefinition* State = nullptr;
        std::shared_ptr<const AnimationClip> Clip;
        float Time = 0.0f;
        bool EventsFromStart = true;
    };

    void Advance(float seconds);
    void ResetToDefault();
    void Enter(Playing& slot, const AnimatorStateDefinition* state);
    bool ConditionsHold(const AnimatorTransition& transition) const;
    AnimatorStateInfo Info(const Playing& slot) const;
    void Step(Playing& slot, float seconds, std::vector<const AnimationEvent*>& events) const;
    int32_t ParameterIndex(std::string_view name) const;
    // The same, warning once per name about a parameter the controller does not have.
    int32_t KnownParameterIndex(std::string_view name) const;

    std::shared_ptr<const AnimatorController> m_Controller;
    std::vector<bool> m_Values;
    float m_Speed = 1.0f;
    Playing m_Current;
    Playing m_Next;
    bool m_InTransition = false;
    float m_TransitionLength = 0.0f;
    float m_TransitionElapsed = 0.0f;
    bool m_WasDisabled = false;
    AnimationPose m_Pose;
    AnimationEventDispatcher m_Dispatcher;
    mutable std::set<std::string, std::less<>> m_Warned;
    std::vector<const AnimationEvent*> m_EventBuffer;
    std::vector<const AnimationEvent*> m_IgnoredEvents;
    std::vector<PoseSample> m_Samples;
};

} // namespace engine
