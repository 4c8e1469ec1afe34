#pragma once

#include "engine/text/Json.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// What happens when a clip's time runs past its length.
enum class WrapMode
{
    // Plays to the end, shows the end pose and stops.
    Once,
    Loop,
    // Forth and back.
    PingPong,
    // Plays to the end and keeps showing the end pose, still playing.
    ClampForever,
};

// The properties a clip can animate on an object or one of its children; a curve sets the value it
// names (never an offset to the object's own value). The names in files:
//     "localPosition.x" / ".y" / ".z"   the local position
//     "localScale.x" / ".y" / ".z"      the local scale
//     "eulerAngles.z"                   the local z rotation in degrees
//     "color.a"                         the alpha of the object's sprite renderer or image
//     "sprite"                          the sprite of the object's sprite renderer or image
// The colour and the sprite are only applied where the object has such a component.
enum class AnimatedProperty
{
    PositionX,
    PositionY,
    PositionZ,
    ScaleX,
    ScaleY,
    ScaleZ,
    RotationZ,
    ColorA,
    Sprite,
};

// The property of that file name, or false when there is none.
bool TryParseAnimatedProperty(std::string_view name, AnimatedProperty& out);
std::string_view AnimatedPropertyName(AnimatedProperty property);

struct Keyframe
{
    float Time = 0.0f;
    float Value = 0.0f;
};

// Values over time, straight lines between keys (sorted by time), the first and last value held
// outside them. No keys reads as 0.
class AnimationCurve
{
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    float Evaluate(float time) const;
    const std::vector<Keyframe>& Keys() const { return m_Keys; }
    void AddKey(float time, float value);

private:
    std::vector<Keyframe> m_Keys;
};

// A sprite shown from its time on, until the next key.
struct SpriteKeyframe
{
    float Time = 0.0f;
    std::string Sprite;
};

// One animated property of one object of the tree.
struct AnimationCurveBinding
{
    // Below the animated object, "Body/Arm"; empty for the object itself.
    std::string Path;
    AnimatedProperty Property = AnimatedProperty::PositionX;
    // Numeric properties.
    AnimationCurve Curve;
    // The sprite property: the atlas (empty: the one the target already shows from) and the keys.
    std::string Atlas;
    std::vector<SpriteKeyframe> SpriteKeys;

    // The sprite shown at that time; empty before the first key.
    const std::string& SpriteAt(float time) const;
};

// A named operation a clip calls on its object when its playback passes the time.
struct AnimationEvent
{
    float Time = 0.0f;
    std::string FunctionName;
    std::string StringParameter;
    float FloatParameter = 0.0f;
    int32_t IntParameter = 0;
};

// A named clip: curves over a length of time, and events at marked times.
//
// In a file (".anim.json", or inline in a template):
//     { "name": "Walk",
//       "length": 0.6,                      optional, default the last key or event time
//       "frameRate": 30,                    optional, default 30
//       "wrapMode": "Loop",                 "Once" (default), "Loop", "PingPong", "ClampForever"
//       "curves": [
//           { "path": "Body", "property": "localPosition.y", "keys": [[0, 0.5], [0.3, 0.56], [0.6, 0.5]] },
//           { "path": "Body", "property": "sprite", "atlas": "Role", "keys": [[0, "Walk1"], [0.3, "Walk2"]] }
//       ],
//       "events": [ { "time": 0.3, "function": "AnimationEventMu", "string": "", "float": 0, "int": 0 } ] }
class AnimationClip
{
public:
    AnimationClip() = default;
    explicit AnimationClip(std::string name) : m_Name(std::move(name)) {}

    // Raises JsonException naming what is wrong (an unknown key or property, a key out of order, a
    // negative time).
    static AnimationClip FromJson(const JsonValue& object);

    const std::string& name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    // Seconds; never negative.
    float length() const { return m_Length; }
    void SetLength(float length) { m_Length = length > 0.0f ? length : 0.0f; }
    float frameRate() const { return m_FrameRate; }
    void SetFrameRate(float rate) { m_FrameRate = rate; }
    WrapMode wrapMode() const { return m_WrapMode; }
    void SetWrapMode(WrapMode mode) { m_WrapMode = mode; }

    const std::vector<AnimationCurveBinding>& Curves() const { return m_Curves; }
    void AddCurve(AnimationCurveBinding curve) { m_Curves.push_back(std::move(curve)); }
    // Sorted by time.
    const std::vector<AnimationEvent>& Events() const { return m_Events; }
    void AddEvent(AnimationEvent event);

    // Where in the clip an unbounded playing time falls under the wrap mode (0..length).
    float WrapTime(float time, WrapMode mode) const;
    // The events a playback passes when its unbounded time goes from `from` to `to` (to >= from), in
    // order; once per pass, so a loop calls them again each round. `includeFrom` counts events at
    // exactly `from` (the first step after a start). Nothing is collected when time goes backwards.
    // The events are the clip's own, valid while it lives.
    void CollectEvents(float from, float to, bool includeFrom, WrapMode mode,
                       std::vector<const AnimationEvent*>& out) const;

private:
    std::string m_Name;
    float m_Length = 0.0f;
    float m_FrameRate = 30.0f;
    WrapMode m_WrapMode = WrapMode::Once;
    std::vector<AnimationCurveBinding> m_Curves;
    std::vector<AnimationEvent> m_Events;
};

} // namespace engine
