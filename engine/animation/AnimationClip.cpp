/*
 * Reads animation clips from JSON and answers what a clip shows, and which events it calls, at a
 * given time. FromJson checks the entries, orders the events and settles the length. WrapTime then
 * maps running time into the clip, Evaluate and SpriteAt sample curves at the mapped time, while
 * CollectEvents takes the unwrapped ends of a step and does its own splitting into rounds. The
 * lookups depend on keys and events being in time order, so code that fills them has to keep it.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/assets/AssetFields.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace engine
{
namespace
{
// Two names lead to RotationZ; the first, 'eulerAngles.z', is the one AnimatedPropertyName gives
// back, so the order matters. The array size must match the list: with a larger one the spare
// entries would have an empty text, which an empty property name would match.
constexpr std::array<std::pair<std::string_view, AnimatedProperty>, 10> PropertyNames{{
    {"localPosition.x", AnimatedProperty::PositionX},
    {"localPosition.y", AnimatedProperty::PositionY},
    {"localPosition.z", AnimatedProperty::PositionZ},
    {"localScale.x", AnimatedProperty::ScaleX},
    {"localScale.y", AnimatedProperty::ScaleY},
    {"localScale.z", AnimatedProperty::ScaleZ},
    {"eulerAngles.z", AnimatedProperty::RotationZ},
    {"localEulerAngles.z", AnimatedProperty::RotationZ},
    {"color.a", AnimatedProperty::ColorA},
    {"sprite", AnimatedProperty::Sprite},
}};

// A loop longer than this many rounds in one step only calls the events of its last rounds.
constexpr int64_t MaxRoundsPerStep = 64;

float ReadTime(const JsonValue& value, const std::string& what)
{
    if (!value.is_number())
    {
        throw JsonException(what + ": a time must be a number.");
    }
    const float t = value.get<float>();
    // The finite test also stops a number too large for a float, which would otherwise pass as
    // infinity and spoil the clip's length.
    if (!std::isfinite(t) || t < 0.0f)
    {
        throw JsonException(what + ": a time must be a number of seconds of at least 0.");
    }
    return t;
}

// Fills SpriteKeys for a sprite curve and Curve for the others, leaving the unused one empty.
// lastTime is shared by the curves of a clip and only ever raised, so it ends as the latest key of
// them all.
AnimationCurveBinding ReadCurve(const JsonValue& object, const std::string& clipName, float& lastTime)
{
    const std::string what = "Clip '" + clipName + "', curve";
    if (!object.is_object())
    {
        throw JsonException(what + " must be an object.");
    }
    CheckKnownFields(object, {"path", "property", "keys", "atlas"}, what);
    AnimationCurveBinding curve;
    ReadMember(object, "path", curve.Path);
    std::string property;
    ReadMember(object, "property", property);
    if (!TryParseAnimatedProperty(property, curve.Property))
    {
        throw JsonException(what + " animates '" + property +
                            "', which is not a property clips can animate.");
    }
    ReadMember(object, "atlas", curve.Atlas);
    const auto keys = object.find("keys");
    if (keys == object.end() || !keys->is_array() || keys->empty())
    {
        throw JsonException(what + " '" + property + "' needs a list of keys [time, value].");
    }
    // Below any time ReadTime lets through, so a first key at 0 passes the growing check.
    float previous = -1.0f;
    std::vector<Keyframe> numeric;
    for (const JsonValue& key : *keys)
    {
        if (!key.is_array() || key.size() != 2)
        {
            throw JsonException(what + " '" + property + "': each key is [time, value].");
        }
        const float t = ReadTime(key[0], what + " '" + property + "'");
        // Strict growth rules out two keys at one time and gives SpriteKeys the order SpriteAt
        // needs, since those keys are not sorted later.
        if (t <= previous)
        {
            throw JsonException(what + " '" + property + "': key times must grow.");
        }
        previous = t;
        lastTime = std::max(lastTime, t);
        if (curve.Property == AnimatedProperty::Sprite)
        {
            if (!key[1].is_string())
            {
                throw JsonException(what + " 'sprite': each key's value is a sprite name.");
            }
            curve.SpriteKeys.push_back(SpriteKeyframe{t, key[1].get<std::string>()});
        }
        else
        {
            if (!key[1].is_number())
            {
                throw JsonException(what + " '" + property + "': each key's value is a number.");
            }
            numeric.push_back(Keyframe{t, key[1].get<float>()});
        }
    }
    curve.Curve = AnimationCurve(std::move(numeric));
    return curve;
}
} // namespace

// On false, out is left unchanged.
bool TryParseAnimatedProperty(std::string_view name, AnimatedProperty& out)
{
    for (const auto& [text, property] : PropertyNames)
    {
        if (text == name)
        {
            out = property;
            return true;
        }
    }
    return false;
}

// The view points at literal text in the table and stays valid; a property not listed gives an
// empty view.
std::string_view AnimatedPropertyName(AnimatedProperty property)
{
    for (const auto& [text, p] : PropertyNames)
    {
        if (p == property)
        {
            return text;
        }
    }
    return {};
}

// Sorted stably, so keys with equal times stay in the order given, the same order AddKey produces.
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_Keys(std::move(keys))
{
    std::stable_sort(m_Keys.begin(), m_Keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.Time < b.Time; });
}

// upper_bound puts the new key behind those with the same time, so between the ends of the curve
// Evaluate takes the key added last at exactly that time.
void AnimationCurve::AddKey(float time, float value)
{
    const auto at = std::upper_bound(m_Keys.begin(), m_Keys.end(), time,
                                     [](float t, const Keyframe& k) { return t < k.Time; });
    m_Keys.insert(at, Keyframe{time, value});
}

// Holds the first value before the first key and the last value after the last key, with straight
// lines between; a curve without keys gives 0.
float AnimationCurve::Evaluate(float time) const
{
    if (m_Keys.empty())
    {
        return 0.0f;
    }
    if (time <= m_Keys.front().Time)
    {
        return m_Keys.front().Value;
    }
    if (time >= m_Keys.back().Time)
    {
        return m_Keys.back().Value;
    }
    // The two returns above leave only times between the first and last key, so next is neither
    // the begin nor the end and both neighbours exist.
    const auto next = std::upper_bound(m_Keys.begin(), m_Keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.Time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float span = b.Time - a.Time;
    if (span <= 0.0f)
    {
        return b.Value;
    }
    // With keys (0, 0) and (2, 10), time 0.5 is a quarter of the span and gives 2.5.
    return a.Value + (b.Value - a.Value) * ((time - a.Time) / span);
}

// Sprites switch without blending: the last key at or before time counts, and before the first key
// the name is empty. The reference leads into SpriteKeys or to the static string, so it must not
// outlive a change to the keys.
const std::string& AnimationCurveBinding::SpriteAt(float time) const
{
    static const std::string None;
    const std::string* shown = &None;
    for (const SpriteKeyframe& key : SpriteKeys)
    {
        if (key.Time > time)
        {
            break;
        }
        shown = &key.Sprite;
    }
    return *shown;
}

// Inserts behind events of the same time, so forward play calls those in the order they were
// added.
void AnimationClip::AddEvent(AnimationEvent event)
{
    const auto at = std::upper_bound(m_Events.begin(), m_Events.end(), event.Time,
                                     [](float t, const AnimationEvent& e) { return t < e.Time; });
    m_Events.insert(at, std::move(event));
}

AnimationClip AnimationClip::FromJson(const JsonValue& object)
{
    if (!object.is_object())
    {
        throw JsonException("A clip must be an object.");
    }
    AnimationClip clip;
    // Read ahead of the other fields so that their messages can name the clip.
    ReadMember(object, "name", clip.m_Name);
    if (clip.m_Name.empty())
    {
        throw JsonException("A clip needs a 'name'.");
    }
    const std::string what = "Clip '" + clip.m_Name + "'";
    CheckKnownFields(object, {"name", "length", "frameRate", "wrapMode", "curves", "events"}, what);
    ReadNamedField(object, "wrapMode", clip.m_WrapMode,
                   {{"Once", WrapMode::Once},
                    {"Loop", WrapMode::Loop},
                    {"PingPong", WrapMode::PingPong},
                    {"ClampForever", WrapMode::ClampForever}});
    // Key and event times are already seconds, so the rate does not scale them here.
    ReadMember(object, "frameRate", clip.m_FrameRate);
    if (!std::isfinite(clip.m_FrameRate) || clip.m_FrameRate <= 0.0f)
    {
        throw JsonException(what + ": 'frameRate' must be above 0.");
    }

    float lastTime = 0.0f;
    if (const auto curves = object.find("curves"); curves != object.end() && !curves->is_null())
    {
        if (!curves->is_array())
        {
            throw JsonException(what + ": 'curves' must be a list.");
        }
        for (const JsonValue& curve : *curves)
        {
            clip.m_Curves.push_back(ReadCurve(curve, clip.m_Name, lastTime));
        }
    }
    if (const auto events = object.find("events"); events != object.end() && !events->is_null())
    {
        if (!events->is_array())
        {
            throw JsonException(what + ": 'events' must be a list.");
        }
        for (const JsonValue& e : *events)
        {
            if (!e.is_object())
            {
                throw JsonException(what + ": an event must be an object.");
            }
            CheckKnownFields(e, {"time", "function", "string", "float", "int"}, what + ", event");
            AnimationEvent event;
            const auto time = e.find("time");
            // A missing time means 0, but a null one is handed to ReadTime and rejected.
            event.Time = time == e.end() ? 0.0f : ReadTime(*time, what + ", event");
            ReadMember(e, "function", event.FunctionName);
            if (event.FunctionName.empty())
            {
                throw JsonException(what + ": an event needs a 'function'.");
            }
            ReadMember(e, "string", event.StringParameter);
            ReadMember(e, "float", event.FloatParameter);
            ReadMember(e, "int", event.IntParameter);
            lastTime = std::max(lastTime, event.Time);
            clip.AddEvent(std::move(event));
        }
    }
    // The length defaults to the latest key or event. With keys up to 1.5 and an event at 2 it is
    // 2; a given 'length' of 1.8 is refused, because that event would lie past the end, while 3 is
    // accepted.
    clip.m_Length = lastTime;
    if (const auto length = object.find("length"); length != object.end() && !length->is_null())
    {
        clip.m_Length = ReadTime(*length, what + " 'length'");
        if (clip.m_Length < lastTime)
        {
            throw JsonException(what + ": 'length' is shorter than its last key or event.");
        }
    }
    return clip;
}

// Maps running time to a clip time from 0 to the length. The mode is the caller's argument, not
// the clip's own m_WrapMode.
float AnimationClip::WrapTime(float time, WrapMode mode) const
{
    const float length = m_Length;
    // Has to come before the fmod calls, which give NaN for a length of 0.
    if (length <= 0.0f)
    {
        return 0.0f;
    }
    switch (mode)
    {
    case WrapMode::Once:
    case WrapMode::ClampForever:
        return std::clamp(time, 0.0f, length);
    case WrapMode::Loop:
    {
        // fmod keeps the sign of time, hence the correction: with length 1, 2.5 gives 0.5 and
        // -0.25 gives 0.75.
        float t = std::fmod(time, length);
        if (t < 0.0f)
        {
            t += length;
        }
        // The exact end of a round shows the end pose, not the start of the next.
        if (t == 0.0f && time > 0.0f)
        {
            return length;
        }
        return t;
    }
    case WrapMode::PingPong:
    {
        // One cycle is there and back, twice the length. With length 1, time 1.5 is on the way
        // back and gives 0.5.
        float t = std::fmod(time, 2.0f * length);
        if (t < 0.0f)
        {
            t += 2.0f * length;
        }
        return t <= length ? t : 2.0f * length - t;
    }
    }
    return 0.0f;
}

// Appends the events passed between from and to, in the order they are reached. The start is left
// out unless includeFrom is set and the end counts, so steps that join up do not call an event
// twice. The pointers lead into m_Events and last until that list changes; a looping step over
// several rounds can add the same event more than once.
void AnimationClip::CollectEvents(float from, float to, bool includeFrom, WrapMode mode,
                                  std::vector<const AnimationEvent*>& out) const
{
    // A step of no length counts only with includeFrom, which lets an event at 0 be called when
    // from and to are both 0.
    if (m_Events.empty() || to < from || (to == from && !includeFrom))
    {
        return;
    }
    const auto inWindow = [](float t, float lo, float hi, bool includeLo)
    { return (t > lo || (includeLo && t == lo)) && t <= hi; };
    const auto collect = [&](float lo, float hi, bool includeLo, bool backwards)
    {
        // backwards: the window is walked from hi down to lo (the return half of a ping-pong).
        if (!backwards)
        {
            for (const AnimationEvent& e : m_Events)
            {
                if (inWindow(e.Time, lo, hi, includeLo))
                {
                    out.push_back(&e);
                }
            }
        }
        else
        {
            for (auto it = m_Events.rbegin(); it != m_Events.rend(); ++it)
            {
                const float t = it->Time;
                // Walking down, the step enters at hi, so hi is the end left out unless includeLo
                // is set, and lo counts.
                if ((t < hi || (includeLo && t == hi)) && t >= lo)
                {
                    out.push_back(&*it);
                }
            }
        }
    };

    const float length = m_Length;
    if (length <= 0.0f || mode == WrapMode::Once || mode == WrapMode::ClampForever)
    {
        // With length 1, a step from 0.9 to 1.3 is cut to 0.9 to 1, and the next one, starting at
        // 1.3, calls nothing. Length 0 is handled here too, which keeps it out of the divisions
        // below.
        const float hi = std::min(to, length);
        if (from > length)
        {
            return;
        }
        collect(from, hi, includeFrom, false);
        return;
    }

    // Loop and ping-pong: rounds of one length each; a ping-pong round of odd index runs backwards.
    const auto first = static_cast<int64_t>(std::floor(from / length));
    auto last = static_cast<int64_t>(std::floor(to / length));
    // A step that ends exactly on a round's end belongs to that round.
    if (last > first && to == static_cast<float>(last) * length)
    {
        --last;
    }
    int64_t start = first;
    // With first 0 and last 100, start becomes 36 and rounds 36 to 100 are walked. None of them is
    // first then, so each begins at 0.
    if (last - first > MaxRoundsPerStep)
    {
        start = last - MaxRoundsPerStep;
    }
    for (int64_t round = start; round <= last; ++round)
    {
        // With length 2, a step from 1.5 to 4.5 has rounds 0 to 2, covering 1.5 to 2, then 0 to 2,
        // then 0 to 0.5.
        const float base = static_cast<float>(round) * length;
        const float lo = round == first ? from - base : 0.0f;
        const float hi = round == last ? std::min(to - base, length) : length;
        const bool backwards = mode == WrapMode::PingPong && (round % 2) != 0;
        // A loop starts each round afresh: its events at 0 belong to the new round, also when the
        // step before ended exactly on the turn. A ping-pong's turning point was passed at the end
        // of the round before, so it is not called twice.
        bool includeLo = includeFrom;
        if (mode == WrapMode::Loop)
        {
            // With length 1, a step from 1 to 1.2 lies in round 1 with lo 0 and calls the event at
            // 0 without includeFrom. At from 0 no round has ended before, so includeFrom alone
            // decides.
            includeLo = round == first ? includeFrom || (lo == 0.0f && from > 0.0f) : true;
        }
        else if (round != first)
        {
            // With length 1, a step from 0.5 to 1.5 calls an event at 1 in round 0, and round 1
            // leaves it out on the way back.
            includeLo = false;
        }
        if (!backwards)
        {
            collect(lo, hi, includeLo, false);
        }
        else
        {
            // Turns distance into the round into clip time: with length 1, a step from 1.2 to 1.5
            // has lo 0.2 and hi 0.5 and runs from 0.8 down to 0.5.
            collect(length - hi, length - lo, includeLo, true);
        }
    }
}

} // namespace engine
