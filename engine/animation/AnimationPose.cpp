/*
 * Turns weighted clip samples into writes on an object tree, and hands clip events to the
 * components of an object. Apply makes sure targets are current, binds each clip's curves to
 * shared channels, sums the samples per channel, then restores channels that dropped out and
 * writes the rest. When one full-weight clip repeats on an unchanged tree, it takes the shorter
 * ApplySteady path instead. Channel indices stay valid because channels are added but never
 * removed, so bindings and touched lists can store plain numbers. The driven count must match the
 * channels' Driven flags, which is why capturing, restoring and retargeting all adjust it.
 */
#include "engine/animation/AnimationPose.h"

#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine
{
namespace
{
// The result refers into the caller's vector, so it serves for both reading and assigning one
// component. Whatever is not an x or y property falls through to z, so callers check for a
// position or scale first.
float& Axis(Vector3& v, AnimatedProperty p)
{
    switch (p)
    {
    case AnimatedProperty::PositionX:
    case AnimatedProperty::ScaleX:
        return v.x;
    case AnimatedProperty::PositionY:
    case AnimatedProperty::ScaleY:
        return v.y;
    default:
        return v.z;
    }
}

bool IsPosition(AnimatedProperty p)
{
    return p == AnimatedProperty::PositionX || p == AnimatedProperty::PositionY ||
           p == AnimatedProperty::PositionZ;
}

bool IsScale(AnimatedProperty p)
{
    return p == AnimatedProperty::ScaleX || p == AnimatedProperty::ScaleY || p == AnimatedProperty::ScaleZ;
}

// The numeric properties' current value; false where the object has nothing to animate.
bool ReadNumeric(Transform& target, const detail::AnimatedDrawable& drawable, AnimatedProperty p, float& out)
{
    if (IsPosition(p))
    {
        Vector3 position = target.localPosition();
        out = Axis(position, p);
    }
    else if (IsScale(p))
    {
        Vector3 scale = target.localScale();
        out = Axis(scale, p);
    }
    else if (p == AnimatedProperty::RotationZ)
    {
        out = target.localEulerAngles().z;
    }
    else
    {
        // The last branch takes everything left over as alpha, so callers must keep Sprite
        // channels away from here.
        return detail::ReadAnimatedAlpha(drawable, out);
    }
    return true;
}

void WriteNumeric(Transform& target, const detail::AnimatedDrawable& drawable, AnimatedProperty p,
                  float value)
{
    if (IsPosition(p))
    {
        // Reads the whole vector back and replaces one component, so the other axes keep what
        // other channels or the game gave them.
        Vector3 position = target.localPosition();
        Axis(position, p) = value;
        target.SetLocalPosition(position);
    }
    else if (IsScale(p))
    {
        Vector3 scale = target.localScale();
        Axis(scale, p) = value;
        target.SetLocalScale(scale);
    }
    else if (p == AnimatedProperty::RotationZ)
    {
        Vector3 angles = target.localEulerAngles();
        angles.z = value;
        target.SetLocalEulerAngles(angles);
    }
    else
    {
        detail::ApplyAnimatedAlpha(drawable, value);
    }
}
} // namespace

// Finds the channel by property and path, so two clips keying the same property of the same object
// share one blend and one rest value. The linear search runs only while a clip is being bound.
uint32_t AnimationPose::ChannelFor(const AnimationCurveBinding& curve)
{
    for (size_t i = 0; i < m_Channels.size(); ++i)
    {
        if (m_Channels[i].Property == curve.Property && m_Info[i].Path == curve.Path)
        {
            return static_cast<uint32_t>(i);
        }
    }
    // Both arrays must grow before FindTarget runs, since it reads the same index in each.
    m_Channels.emplace_back().Property = curve.Property;
    m_Info.emplace_back().Path = curve.Path;
    FindTarget(m_Channels.size() - 1);
    return static_cast<uint32_t>(m_Channels.size() - 1);
}

// Returns an index into m_Clips, building the binding on first use. Clips are recognised by
// address alone, and new channels look up their targets under m_Root, so the root must be set
// before this is called.
size_t AnimationPose::Bind(const AnimationClip& clip)
{
    // Mostly the clip of the last frame: asked first, before the figure's other bound clips.
    if (m_BindHint < m_Clips.size() && m_Clips[m_BindHint].Clip == &clip)
    {
        return m_BindHint;
    }
    for (size_t i = 0; i < m_Clips.size(); ++i)
    {
        if (m_Clips[i].Clip == &clip)
        {
            m_BindHint = i;
            return i;
        }
    }
    ClipBinding binding;
    binding.Clip = &clip;
    binding.Channels.reserve(clip.Curves().size());
    for (const AnimationCurveBinding& curve : clip.Curves())
    {
        binding.Channels.push_back(ChannelFor(curve));
        const std::vector<Keyframe>& keys = curve.Curve.Keys();
        // An empty key list also counts as still: all_of is true without calling the lambda, so
        // front() is not reached, and such a curve reads as 0 throughout.
        const bool still =
            curve.Property != AnimatedProperty::Sprite &&
            std::all_of(keys.begin(), keys.end(),
                        [&keys](const Keyframe& key) { return key.Value == keys.front().Value; });
        if (!still)
        {
            binding.Moving.push_back(static_cast<uint32_t>(binding.Channels.size() - 1));
        }
    }
    // Sorts a copy, because Channels must stay in curve order. For channels 4, 7, 4 the copy
    // becomes 4, 4, 7, the equal neighbours are found and the clip may not hold still.
    std::vector<uint32_t> channels = binding.Channels;
    std::sort(channels.begin(), channels.end());
    binding.CanHoldStill = std::adjacent_find(channels.begin(), channels.end()) == channels.end();
    m_Clips.push_back(std::move(binding));
    m_BindHint = m_Clips.size() - 1;
    return m_BindHint;
}

// Looks the target up again and refreshes the drawable even when the target is the same, as its
// components may have changed. Needs m_Root to be set.
void AnimationPose::FindTarget(size_t index)
{
    Channel& channel = m_Channels[index];
    const std::string& path = m_Info[index].Path;
    Transform* root = m_Root->GetTransform();
    Transform* target = path.empty() ? root : root->Find(path);
    // Compared before channel.Target is overwritten. Clearing Driven makes the next write capture
    // a fresh rest value from the new object.
    if (target != channel.Target && channel.Driven)
    {
        // The object it set is gone or another took its place; its rest belongs to the old one.
        channel.Driven = false;
        --m_DrivenCount;
    }
    channel.Target = target;
    const bool drawn =
        channel.Property == AnimatedProperty::Sprite || channel.Property == AnimatedProperty::ColorA;
    channel.Drawable = target != nullptr && drawn ? detail::FindAnimatedDrawable(*target->GetSceneObject())
                                                  : detail::AnimatedDrawable{};
    // The set is consulted only for a missing target, so each path is logged once in the life of
    // this pose, however often the tree changes.
    if (target == nullptr && m_WarnedPaths.insert(path).second)
    {
        Log::Write(LogLevel::Warning, "Animation on '" + m_Root->name() + "' animates '" + path +
                                          "', which is not below it; that curve is skipped.");
    }
}

bool AnimationPose::FindTargets()
{
    const uint64_t version = m_Root->GetTransform()->TreeVersion();
    if (version == m_TreeVersion)
    {
        return false;
    }
    m_TreeVersion = version;
    for (size_t i = 0; i < m_Channels.size(); ++i)
    {
        FindTarget(i);
    }
    return true;
}

// Call only for a channel that has a target and is not driven; a second capture would store an
// animated value as the rest and count the channel twice. When there is nothing to read, the
// channel stays undriven and callers skip the write.
bool AnimationPose::CaptureRest(size_t index)
{
    Channel& channel = m_Channels[index];
    bool read = false;
    if (channel.Property == AnimatedProperty::Sprite)
    {
        ChannelInfo& info = m_Info[index];
        read = detail::ReadAnimatedSprite(channel.Drawable, info.RestAtlas, info.RestSprite);
    }
    else
    {
        read = ReadNumeric(*channel.Target, channel.Drawable, channel.Property, channel.Rest);
    }
    if (read)
    {
        channel.Driven = true;
        ++m_DrivenCount;
    }
    return read;
}

// Call only for a driven channel with a target: the count is unsigned and would wrap below zero.
// Afterwards the next clip to key the channel captures its rest anew.
void AnimationPose::WriteRest(size_t index)
{
    Channel& channel = m_Channels[index];
    if (channel.Property == AnimatedProperty::Sprite)
    {
        const ChannelInfo& info = m_Info[index];
        detail::ApplyAnimatedSprite(channel.Drawable, info.RestAtlas, info.RestSprite);
    }
    else
    {
        WriteNumeric(*channel.Target, channel.Drawable, channel.Property, channel.Rest);
    }
    channel.Driven = false;
    --m_DrivenCount;
}

void AnimationPose::Apply(SceneObject& root, const std::vector<PoseSample>& samples)
{
    if (m_Root != &root)
    {
        // Another tree: nothing of the old one is restored, every target is found anew.
        m_Root = &root;
        m_SteadyClip = nullptr;
        for (Channel& channel : m_Channels)
        {
            channel.Driven = false;
            channel.Target = nullptr;
        }
        m_DrivenCount = 0;
        m_TreeVersion = root.GetTransform()->TreeVersion();
        for (size_t i = 0; i < m_Channels.size(); ++i)
        {
            FindTarget(i);
        }
    }
    // With no samples but some channels still driven, the work goes on, because the pass over the
    // last touched channels is what returns them to rest.
    if (samples.empty() && m_DrivenCount == 0)
    {
        return;
    }
    const bool retargeted = FindTargets();

    // The one sample that counts, when only one does.
    const PoseSample* alone = nullptr;
    // Samples without a clip or with no weight do not count: weights 1 and 0 leave one clip alone,
    // while a single sample at 0.6 does not qualify because it must still mix with the rest
    // values.
    size_t counted = 0;
    for (const PoseSample& sample : samples)
    {
        if (sample.Clip != nullptr && sample.Weight > 0.0f)
        {
            alone = &sample;
            ++counted;
        }
    }
    if (counted != 1 || alone->Weight < 1.0f)
    {
        alone = nullptr;
    }
    if (alone == nullptr)
    {
        m_SteadyClip = nullptr;
    }
    else
    {
        const ClipBinding& binding = m_Clips[Bind(*alone->Clip)];
        // A changed tree forces the full path, since a new target has not yet received the values
        // of the still curves.
        if (alone->Clip == m_SteadyClip && !retargeted)
        {
            ApplySteady(binding, *alone);
            return;
        }
        // Set only ahead of a full Apply, so the still curves are written once before any later
        // frame skips them.
        m_SteadyClip = binding.CanHoldStill ? alone->Clip : nullptr;
    }

    // Swapping keeps both lists' storage. Steady frames leave m_Touched alone, so it still names
    // the channels of the last full Apply when the pose changes. The stamp rises before use, so a
    // new channel with stamp 0 counts as untouched.
    m_LastTouched.swap(m_Touched);
    m_Touched.clear();
    ++m_Stamp;
    for (const PoseSample& sample : samples)
    {
        if (sample.Clip == nullptr || sample.Weight <= 0.0f)
        {
            continue;
        }
        // Fetched after Bind returns and again for each sample, because binding another clip can
        // grow m_Clips and move its elements.
        const ClipBinding& binding = m_Clips[Bind(*sample.Clip)];
        const std::vector<AnimationCurveBinding>& curves = sample.Clip->Curves();
        for (size_t i = 0; i < curves.size(); ++i)
        {
            const AnimationCurveBinding& curve = curves[i];
            const uint32_t index = binding.Channels[i];
            Channel& channel = m_Channels[index];
            const bool sprite = curve.Property == AnimatedProperty::Sprite;
            if (channel.Stamp != m_Stamp)
            {
                // The first clip this Apply that keys it: its blend starts afresh.
                channel.Stamp = m_Stamp;
                channel.Sum = 0.0f;
                channel.Weight = 0.0f;
                if (sprite)
                {
                    ChannelInfo& info = m_Info[index];
                    info.SpriteCurve = nullptr;
                    info.Sprite = nullptr;
                    info.SpriteWeight = -1.0f;
                }
                m_Touched.push_back(index);
            }
            if (sprite)
            {
                ChannelInfo& info = m_Info[index];
                const std::string& shown = curve.SpriteAt(sample.Time);
                // Starting from -1, the first sample with a sprite wins over nothing; the strict
                // comparison lets the earlier sample keep a tie. The stored pointers are used only
                // within this Apply.
                if (!shown.empty() && sample.Weight > info.SpriteWeight)
                {
                    info.SpriteCurve = &curve;
                    info.Sprite = &shown;
                    info.SpriteWeight = sample.Weight;
                }
            }
            else
            {
                channel.Sum += curve.Curve.Evaluate(sample.Time) * sample.Weight;
                channel.Weight += sample.Weight;
            }
        }
    }

    // What no playing clip keys any more goes back to rest.
    for (const uint32_t index : m_LastTouched)
    {
        const Channel& channel = m_Channels[index];
        if (channel.Stamp != m_Stamp && channel.Driven && channel.Target != nullptr)
        {
            WriteRest(index);
        }
    }
    for (const uint32_t index : m_Touched)
    {
        Channel& channel = m_Channels[index];
        if (channel.Target == nullptr)
        {
            continue;
        }
        const bool sprite = channel.Property == AnimatedProperty::Sprite;
        // A sprite channel can be touched yet have nothing to show, when each clip is still before
        // its first sprite key; it then returns to rest.
        const bool keyed = sprite ? m_Info[index].Sprite != nullptr : channel.Weight > 0.0f;
        if (!keyed)
        {
            if (channel.Driven)
            {
                WriteRest(index);
            }
            continue;
        }
        if (!channel.Driven && !CaptureRest(index))
        {
            continue;
        }
        if (sprite)
        {
            const ChannelInfo& info = m_Info[index];
            detail::ApplyAnimatedSprite(channel.Drawable, info.SpriteCurve->Atlas, *info.Sprite);
            continue;
        }
        // Sum already holds value times weight. A clip at 0.25 with value 8 over a rest of 4 gives
        // 2 + 4 * 0.75 = 5. Values 2 and 6 at weight 0.75 each give 6 / 1.5 = 4, with no share for
        // the rest.
        const float value = channel.Weight >= 1.0f ? channel.Sum / channel.Weight
                                                   : channel.Sum + channel.Rest * (1.0f - channel.Weight);
        WriteNumeric(*channel.Target, channel.Drawable, channel.Property, value);
    }
}

// Entries of Moving are curve indices, valid for both the clip's curves and the binding's
// Channels. Relies on the preceding full Apply having written the still curves on this same tree.
void AnimationPose::ApplySteady(const ClipBinding& binding, const PoseSample& sample)
{
    const std::vector<AnimationCurveBinding>& curves = sample.Clip->Curves();
    for (const uint32_t i : binding.Moving)
    {
        const AnimationCurveBinding& curve = curves[i];
        const uint32_t index = binding.Channels[i];
        Channel& channel = m_Channels[index];
        if (channel.Target == nullptr)
        {
            continue;
        }
        if (curve.Property == AnimatedProperty::Sprite)
        {
            const std::string& shown = curve.SpriteAt(sample.Time);
            // Reached again when a loop wraps to before the first sprite key; the rest sprite
            // returns and is captured anew once a key shows.
            if (shown.empty())
            {
                if (channel.Driven)
                {
                    WriteRest(index);
                }
                continue;
            }
            if (channel.Driven || CaptureRest(index))
            {
                detail::ApplyAnimatedSprite(channel.Drawable, curve.Atlas, shown);
            }
            continue;
        }
        if (!channel.Driven && !CaptureRest(index))
        {
            continue;
        }
        // The same sums as a full Apply makes, so both write the very same value.
        channel.Sum = curve.Curve.Evaluate(sample.Time) * sample.Weight;
        channel.Weight = sample.Weight;
        WriteNumeric(*channel.Target, channel.Drawable, channel.Property, channel.Sum / channel.Weight);
    }
}

// Clearing the steady clip makes the next Apply a full one, so still curves are written again.
// Channels and bindings are kept, so replaying needs no new binding.
void AnimationPose::Restore()
{
    m_SteadyClip = nullptr;
    if (m_Root == nullptr || m_DrivenCount == 0)
    {
        return;
    }
    // Targets are refreshed before writing, so a changed tree is not written through old pointers.
    FindTargets();
    for (size_t i = 0; i < m_Channels.size(); ++i)
    {
        if (m_Channels[i].Driven && m_Channels[i].Target != nullptr)
        {
            WriteRest(i);
        }
    }
}

// Must run before the clip's address can be reused, or a new clip there would match the old
// curves. Erasing shifts later bindings, which the check of m_BindHint in Bind allows for.
void AnimationPose::Forget(const AnimationClip* clip)
{
    if (m_SteadyClip == clip)
    {
        m_SteadyClip = nullptr;
    }
    std::erase_if(m_Clips, [clip](const ClipBinding& binding) { return binding.Clip == clip; });
}

// Channels and their rest values survive, so the next Apply can still restore what the dropped
// clips had set.
void AnimationPose::ForgetAll()
{
    m_SteadyClip = nullptr;
    m_Clips.clear();
}

void AnimationEventDispatcher::Dispatch(SceneObject& object, const std::vector<const AnimationEvent*>& events)
{
    if (events.empty())
    {
        return;
    }
    // Receivers may destroy the object or change its components; keep what they see valid.
    World::DispatchScope scope(object.GetWorld());
    // Taken while in use.
    std::vector<IAnimationEventReceiver*> receivers = std::move(m_Receivers);
    // The destructor hands the storage back on every way out, including the early return for a
    // destroyed object.
    struct GiveBack
    {
        std::vector<IAnimationEventReceiver*>& Receivers;
        std::vector<IAnimationEventReceiver*>& Kept;
        ~GiveBack() { Kept = std::move(Receivers); }
    } giveBack{receivers, m_Receivers};
    for (const AnimationEvent* each : events)
    {
        const AnimationEvent& event = *each;
        // Checked before each event, so once a receiver destroys the object the remaining events
        // are dropped.
        if (object.IsDestroyed())
        {
            return;
        }
        bool handled = false;
        // Asked anew for each event, as the previous one may have added or removed components.
        object.GetComponents<IAnimationEventReceiver>(receivers);
        for (IAnimationEventReceiver* receiver : receivers)
        {
            auto* component = dynamic_cast<Component*>(receiver);
            if (component != nullptr && component->IsDestroyed())
            {
                continue;
            }
            // The call stands left of the ||, so later receivers still get the event after one has
            // handled it; the other order would skip them.
            handled = receiver->OnAnimationEvent(event) || handled;
        }
        if (!handled && m_Unhandled.insert(event.FunctionName).second)
        {
            Log::Write(LogLevel::Debug, "Animation event '" + event.FunctionName + "' on '" + object.name() +
                                            "' has no receiver.");
        }
    }
}

} // namespace engine
