#pragma once

#include "engine/animation/AnimationClip.h"

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine
{

class SceneObject;

// One clip's contribution to a blended pose.
struct PoseSample
{
    const AnimationClip* Clip = nullptr;
    // Seconds into the clip (already wrapped).
    float Time = 0.0f;
    float Weight = 1.0f;
};

// Writes blended clip values onto an object tree. Numeric properties are the weighted mean of the
// clips that animate them; a sprite comes from the heaviest clip that has one. Position offsets are
// applied as the change from the offset applied last, so code that moves the same object keeps
// its say.
class AnimationPose
{
public:
    void Apply(SceneObject& root, const std::vector<PoseSample>& samples);
    // Forgets the offsets applied so far (they stay on the objects).
    void Reset() { m_AppliedOffsets.clear(); }

private:
    struct Accumulated
    {
        const AnimationCurveBinding* Binding = nullptr;
        float Sum = 0.0f;
        float Weight = 0.0f;
        // The sprite property: the heaviest clip's sprite.
        const std::string* Sprite = nullptr;
        float SpriteWeight = -1.0f;
    };

    std::unordered_map<std::string, float> m_AppliedOffsets;
    std::unordered_map<std::string, Accumulated> m_Scratch;
    std::string m_Key;
    std::set<std::string> m_WarnedPaths;
};

// Calls clip events on the components of an object; an event nobody handles is logged once per name
// at debug level.
class AnimationEventDispatcher
{
public:
    void Dispatch(SceneObject& object, const std::vector<AnimationEvent>& events);

private:
    std::set<std::string, std::less<>> m_Unhandled;
};

namespace detail
{
// The one place that knows which components draw a sprite; false when the object has none.
bool ApplyAnimatedSprite(SceneObject& object, const std::string& atlas, const std::string& sprite);
bool ApplyAnimatedAlpha(SceneObject& object, float alpha);
} // namespace detail

} // namespace engine
