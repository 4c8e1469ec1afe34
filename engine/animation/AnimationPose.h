#pragma once

#include "engine/animation/AnimationClip.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace engine
{

class IAnimationEventReceiver;
class Image;
class SceneObject;
class SpriteRenderer;
class Transform;

namespace detail
{
// The component an animated sprite or alpha goes to, found when the channel finds its target (an object
// that gains a component changes its tree's version, so it is found again then).
struct AnimatedDrawable
{
    SpriteRenderer* Renderer = nullptr;
    Image* Picture = nullptr;
};
} // namespace detail

// One clip's contribution to a blended pose.
struct PoseSample
{
    const AnimationClip* Clip = nullptr;
    // Seconds into the clip (already wrapped).
    float Time = 0.0f;
    float Weight = 1.0f;
};

// Writes blended clip values onto an object tree. A curve sets the property it names. Where the
// clips' weights on a property add up to less than 1 (a clip fading in or out alone), the rest is
// made up by the property's rest value, so a cross-fade between clips that key different properties
// moves each smoothly to or from its rest. A property no clip of the pose keys any more goes back to
// its rest value: the value it had when a clip first took it over. Numeric properties are the
// weighted mean; a sprite comes from the heaviest clip that has one.
//
// Each clip's curves are bound to their targets the first time the clip is applied; the targets are
// found again only when the tree below the animated object changed (Transform::TreeVersion).
//
// Most curves of a figure's clips hold one value (a prop kept hidden, a limb kept still). While one
// clip plays alone at full weight, frame after frame, the values of those curves are already where the
// last Apply put them, so only the curves that move are evaluated and written. Whatever else sets a
// property a playing clip holds still is therefore overwritten only when the pose changes (another
// clip, a fade, a restore or a changed tree); the clips are the only writers of what they key.
class AnimationPose
{
public:
    void Apply(SceneObject& root, const std::vector<PoseSample>& samples);
    // Puts back the rest values of every property a clip set (Stop).
    void Restore();
    // Drops the binding of a clip about to be freed (a clip replaced under its name); what it set
    // stays until the next Apply, which restores it if no other clip keys it.
    void Forget(const AnimationClip* clip);
    void ForgetAll();

private:
    // One animated property of one object, shared by every clip that keys it. A frame touches every
    // channel its clips key, so what it reads and writes is kept small and the channels of one figure
    // lie together (a few cache lines for a whole figure); names and rest sprites are in ChannelInfo.
    struct Channel
    {
        // The Apply that last blended it.
        uint64_t Stamp = 0;
        Transform* Target = nullptr;
        detail::AnimatedDrawable Drawable;
        float Rest = 0.0f;
        // This frame's blend.
        float Sum = 0.0f;
        float Weight = 0.0f;
        AnimatedProperty Property = AnimatedProperty::PositionX;
        // A clip set it and its rest value is held.
        bool Driven = false;
    };
    // What a channel needs only when it is bound, or when it animates a sprite.
    struct ChannelInfo
    {
        std::string Path;
        std::string RestAtlas;
        std::string RestSprite;
        // This frame's sprite: from the heaviest clip that has one.
        float SpriteWeight = -1.0f;
        const AnimationCurveBinding* SpriteCurve = nullptr;
        const std::string* Sprite = nullptr;
    };
    struct ClipBinding
    {
        const AnimationClip* Clip = nullptr;
        // Per curve of the clip, its channel.
        std::vector<uint32_t> Channels;
        // The curves whose value changes over the clip (numeric ones with keys of more than one
        // value, and every sprite curve).
        std::vector<uint32_t> Moving;
        // No two curves key one channel (they would be blended together), so playing alone it can
        // write just the moving ones.
        bool CanHoldStill = true;
    };

    size_t Bind(const AnimationClip& clip);
    uint32_t ChannelFor(const AnimationCurveBinding& curve);
    // Writes only the moving curves of the clip that alone set the pose in the last Apply.
    void ApplySteady(const ClipBinding& binding, const PoseSample& sample);
    // True when the tree changed and the targets were found anew.
    bool FindTargets();
    void FindTarget(size_t index);
    bool CaptureRest(size_t index);
    void WriteRest(size_t index);

    SceneObject* m_Root = nullptr;
    uint64_t m_TreeVersion = 0;
    // Side by side: m_Info[i] belongs to m_Channels[i].
    std::vector<Channel> m_Channels;
    std::vector<ChannelInfo> m_Info;
    std::vector<ClipBinding> m_Clips;
    // The binding Bind found last (checked before it is trusted).
    size_t m_BindHint = 0;
    size_t m_DrivenCount = 0;
    std::set<std::string> m_WarnedPaths;
    // The channels the playing clips key, this Apply's and the last one's: only they are blended
    // and written, and every channel a clip still drives is among the last ones.
    uint64_t m_Stamp = 0;
    std::vector<uint32_t> m_Touched;
    std::vector<uint32_t> m_LastTouched;
    // The clip that alone, at full weight, set every channel it keys in the last Apply; null when the
    // last pose was anything else or something may have changed what it wrote.
    const AnimationClip* m_SteadyClip = nullptr;
};

// Calls clip events on the components of an object; an event nobody handles is logged once per name
// at debug level.
class AnimationEventDispatcher
{
public:
    void Dispatch(SceneObject& object, const std::vector<const AnimationEvent*>& events);

private:
    std::set<std::string, std::less<>> m_Unhandled;
    // Kept between calls so that a frame allocates nothing.
    std::vector<IAnimationEventReceiver*> m_Receivers;
};

namespace detail
{
// The one place that knows which components draw a sprite; the write and read answer false when the
// object has none.
AnimatedDrawable FindAnimatedDrawable(const SceneObject& object);
bool ApplyAnimatedSprite(const AnimatedDrawable& drawable, const std::string& atlas,
                         const std::string& sprite);
bool ApplyAnimatedAlpha(const AnimatedDrawable& drawable, float alpha);
bool ReadAnimatedSprite(const AnimatedDrawable& drawable, std::string& atlas, std::string& sprite);
bool ReadAnimatedAlpha(const AnimatedDrawable& drawable, float& alpha);
} // namespace detail

} // namespace engine
