/*
 * Runs an animator state machine frame by frame and hands the resulting clip samples to the pose
 * and the crossed events to the dispatcher. Advance drives it: playing slots are stepped,
 * transitions are tested against the parameter values, then the pose is applied and events go out
 * last. Slots point at state definitions owned by the controller, so changing the controller goes
 * through ResetToDefault, which rebuilds the values and both slots. Parameter values sit in a
 * vector parallel to the controller's parameter list, and a name lookup yields the index for both.
 */
#include "engine/animation/Animator.h"

#include "engine/assets/AssetFields.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace engine
{

Animator::~Animator() = default;

// A null controller is accepted: the reset then leaves no values and no state, and Advance returns
// early. The reset must follow the assignment, because the slots still point at states of the
// previous controller until it has cleared them.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller)
{
    m_Pose.ForgetAll();
    m_Controller = std::move(controller);
    ResetToDefault();
}

void Animator::ResetToDefault()
{
    m_Values.clear();
    m_InTransition = false;
    m_Current = Playing{};
    m_Next = Playing{};
    if (!m_Controller)
    {
        return;
    }
    // Pushed in declaration order, so the index from ParameterIndex fits m_Values too.
    for (const AnimatorParameter& p : m_Controller->Parameters)
    {
        m_Values.push_back(p.DefaultValue);
    }
    // An empty or unknown default state name falls back to the first state in the list; a
    // controller without states leaves the current slot empty.
    const AnimatorStateDefinition* first =
        m_Controller->DefaultState.empty() ? nullptr : m_Controller->FindState(m_Controller->DefaultState);
    if (first == nullptr && !m_Controller->States.empty())
    {
        first = &m_Controller->States.front();
    }
    if (first != nullptr)
    {
        Enter(m_Current, first);
    }
}

// Needs a non-null state and a set controller. Time restarts at zero even when the slot already
// plays this state.
void Animator::Enter(Playing& slot, const AnimatorStateDefinition* state)
{
    slot.State = state;
    slot.Clip = state->Clip.empty() ? nullptr : m_Controller->FindClip(state->Clip);
    slot.Time = 0.0f;
    slot.EventsFromStart = true;
}

int32_t Animator::ParameterIndex(std::string_view name) const
{
    if (!m_Controller)
    {
        return -1;
    }
    for (size_t i = 0; i < m_Controller->Parameters.size(); ++i)
    {
        if (m_Controller->Parameters[i].Name == name)
        {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

int32_t Animator::KnownParameterIndex(std::string_view name) const
{
    const int32_t index = ParameterIndex(name);
    // Emplace reports true just for a name not yet in the set, so a SetBool repeated every frame
    // logs once. The set is mutable because GetBool, which is const, comes through here as well.
    if (index < 0 && m_Warned.emplace(name).second)
    {
        const SceneObject* object = GetSceneObject();
        Log::Write(LogLevel::Warning, "Animator on '" + (object ? object->name() : std::string()) +
                                          "' has no parameter '" + std::string(name) + "'.");
    }
    return index;
}

void Animator::SetBool(std::string_view name, bool value)
{
    const int32_t index = KnownParameterIndex(name);
    if (index >= 0)
    {
        m_Values[static_cast<size_t>(index)] = value;
    }
}

bool Animator::GetBool(std::string_view name) const
{
    const int32_t index = KnownParameterIndex(name);
    return index >= 0 && m_Values[static_cast<size_t>(index)];
}

// Parameter values stay as they are, so a transition whose conditions already hold can leave this
// state on the next Advance. An unknown name changes nothing in playback.
bool Animator::Play(std::string_view stateName)
{
    const AnimatorStateDefinition* state = m_Controller ? m_Controller->FindState(stateName) : nullptr;
    if (state == nullptr)
    {
        const SceneObject* object = GetSceneObject();
        Log::Write(LogLevel::Warning, "Animator on '" + (object ? object->name() : std::string()) +
                                          "' has no state '" + std::string(stateName) + "'.");
        return false;
    }
    m_InTransition = false;
    m_Next = Playing{};
    Enter(m_Current, state);
    return true;
}

AnimatorStateInfo Animator::Info(const Playing& slot) const
{
    AnimatorStateInfo info;
    if (slot.State == nullptr)
    {
        return info;
    }
    info.name = slot.State->Name;
    info.length = slot.Clip ? slot.Clip->length() : 0.0f;
    info.speed = slot.State->Speed * m_Speed;
    info.loop =
        slot.Clip && (slot.Clip->wrapMode() == WrapMode::Loop || slot.Clip->wrapMode() == WrapMode::PingPong);
    // Time is not wrapped here: 3 seconds into a 2 second loop gives 1.5. A state without a clip,
    // or with one of zero length, has nothing to divide by; it counts as finished (1) as soon as
    // some time has passed, so an exit time of 1 can still be met.
    if (info.length > 0.0f)
    {
        info.normalizedTime = slot.Time / info.length;
    }
    else
    {
        info.normalizedTime = slot.Time > 0.0f ? 1.0f : 0.0f;
    }
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int32_t layerIndex) const
{
    return layerIndex == 0 ? Info(m_Current) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int32_t layerIndex) const
{
    return layerIndex == 0 && m_InTransition ? Info(m_Next) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int32_t layerIndex) const
{
    return layerIndex == 0 && m_InTransition;
}

// A transition without conditions holds at once. The lookup is the one that does not warn, since
// this runs during updates; an unknown parameter just keeps the transition from holding.
bool Animator::ConditionsHold(const AnimatorTransition& transition) const
{
    for (const AnimatorCondition& condition : transition.Conditions)
    {
        const int32_t index = ParameterIndex(condition.Parameter);
        if (index < 0 || m_Values[static_cast<size_t>(index)] != condition.Value)
        {
            return false;
        }
    }
    return true;
}

// The caller has already applied the animator's speed; the state's own speed is added here, which
// matches the product Info reports. Slot time keeps growing unwrapped, and the clip receives the
// interval from the previous to the new time together with its wrap mode to find the events in it.
void Animator::Step(Playing& slot, float seconds, std::vector<const AnimationEvent*>& events) const
{
    if (slot.State == nullptr)
    {
        return;
    }
    const float previous = slot.Time;
    slot.Time += seconds * slot.State->Speed;
    if (slot.Clip)
    {
        slot.Clip->CollectEvents(previous, slot.Time, slot.EventsFromStart, slot.Clip->wrapMode(), events);
    }
    // The flag is set for the first step after Enter and cleared from then on, even when the state
    // has no clip.
    slot.EventsFromStart = false;
}

void Animator::OnEnable()
{
    // The first enable skips the reset, so a state or parameter chosen before it is kept; just a
    // return from OnDisable starts over.
    if (m_WasDisabled)
    {
        m_WasDisabled = false;
        ResetToDefault();
    }
}

void Animator::OnDisable()
{
    m_WasDisabled = true;
}

void Animator::Update()
{
    Advance(Time::deltaTime());
}

void Animator::Advance(float seconds)
{
    // Zero seconds passes this check, so a frame without time still tests transitions and applies
    // the pose.
    if (!std::isfinite(seconds) || seconds < 0.0f || !m_Controller || m_Current.State == nullptr ||
        GetSceneObject() == nullptr)
    {
        return;
    }
    const float scaled = seconds * m_Speed;
    m_EventBuffer.clear();
    if (m_InTransition)
    {
        // The state being left only finishes its pose; its events are over.
        std::vector<const AnimationEvent*>& ignored = m_IgnoredEvents;
        ignored.clear();
        Step(m_Current, scaled, ignored);
        Step(m_Next, scaled, m_EventBuffer);
        // Measured in animator-scaled time: at animator speed 2 a 0.5 second fade takes 0.25
        // seconds of game time. The speeds of the two states do not affect it.
        m_TransitionElapsed += scaled;
        if (m_TransitionElapsed >= m_TransitionLength)
        {
            // The target keeps the time it gained while fading in, so its clip continues without a
            // jump. No transition out of it is tested until the next Advance.
            m_Current = m_Next;
            m_Next = Playing{};
            m_InTransition = false;
        }
    }
    else
    {
        Step(m_Current, scaled, m_EventBuffer);
        const float normalized = Info(m_Current).normalizedTime;
        // List order is priority: the first transition that passes every test wins. The conditions
        // are tested after the step, so the exit time sees this frame's progress.
        for (const AnimatorTransition& transition : m_Controller->Transitions)
        {
            if (transition.From != m_Current.State->Name || !ConditionsHold(transition))
            {
                continue;
            }
            // Because the normalized time is unwrapped, an exit time stays passed in later loops.
            // With a 2 second clip and an exit time of 0.75, the test passes from 1.5 seconds on.
            if (transition.ExitTime && normalized < *transition.ExitTime)
            {
                continue;
            }
            const AnimatorStateDefinition* to = m_Controller->FindState(transition.To);
            // A target the controller does not have is skipped, which lets a later transition be
            // taken instead.
            if (to == nullptr)
            {
                continue;
            }
            // A timed fade starts at weight 0 for the target, so this frame still shows the old
            // state. With no duration the switch is immediate and this frame shows the new state
            // at time 0; events already collected from the old state are still dispatched.
            if (transition.Duration > 0.0f)
            {
                Enter(m_Next, to);
                m_InTransition = true;
                m_TransitionLength = transition.Duration;
                m_TransitionElapsed = 0.0f;
            }
            else
            {
                Enter(m_Current, to);
            }
            // One transition per Advance. Going on would compare the remaining entries with a
            // current state that may just have changed.
            break;
        }
    }

    m_Samples.clear();
    // The sample carries a raw clip pointer, kept valid by the shared pointer in the slot.
    // Wrapping happens here, on the way to the pose, so slot time stays continuous for events and
    // exit times.
    const auto sampleOf = [](const Playing& slot, float weight)
    {
        return PoseSample{slot.Clip.get(),
                          slot.Clip ? slot.Clip->WrapTime(slot.Time, slot.Clip->wrapMode()) : 0.0f, weight};
    };
    if (m_InTransition)
    {
        // The two weights add up to 1: 0.1 seconds into a 0.4 second fade, the old state gets 0.75
        // and the new one 0.25.
        const float w = m_TransitionLength > 0.0f
                            ? std::clamp(m_TransitionElapsed / m_TransitionLength, 0.0f, 1.0f)
                            : 1.0f;
        m_Samples.push_back(sampleOf(m_Current, 1.0f - w));
        m_Samples.push_back(sampleOf(m_Next, w));
    }
    else
    {
        m_Samples.push_back(sampleOf(m_Current, 1.0f));
    }
    m_Pose.Apply(*GetSceneObject(), m_Samples);
    if (!m_EventBuffer.empty())
    {
        // Taken while in use; the clips belong to the controller, which this animator holds.
        std::vector<const AnimationEvent*> events = std::move(m_EventBuffer);
        m_Dispatcher.Dispatch(*GetSceneObject(), events);
        events.clear();
        // Hands the emptied vector back so its capacity can be reused in later frames.
        m_EventBuffer = std::move(events);
    }
}

// A non-empty "asset" takes precedence over an inline "controller". With neither, the present
// controller stays. SetController comes last, so an exception on the way leaves playback
// untouched, though the speed may already have been read.
void Animator::Deserialize(const JsonValue& fields, TemplateReferences& refs)
{
    CheckKnownFields(fields, {"asset", "controller", "speed"}, "Animator");
    ReadMember(fields, "speed", m_Speed);
    std::string assetName;
    ReadMember(fields, "asset", assetName);
    std::shared_ptr<const AnimatorController> controller;
    if (!assetName.empty())
    {
        controller = AnimationAssets::Get(assetName)->Controller();
        if (!controller)
        {
            throw JsonException("Animator asset '" + assetName + "' has no 'animator' section.");
        }
    }
    else if (const auto inline_ = fields.find("controller"); inline_ != fields.end() && !inline_->is_null())
    {
        controller = AnimationAsset::FromJson(*inline_, refs.TemplateName()).Controller();
        if (!controller)
        {
            throw JsonException("Animator 'controller' has no 'animator' section.");
        }
    }
    if (controller)
    {
        SetController(std::move(controller));
    }
}

} // namespace engine
