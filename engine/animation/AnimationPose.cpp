#include "engine/animation/AnimationPose.h"

#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine
{
namespace
{
bool IsOffset(AnimatedProperty p)
{
    return p == AnimatedProperty::PositionX || p == AnimatedProperty::PositionY ||
           p == AnimatedProperty::PositionZ;
}

// Into a buffer kept by the caller: the pose is applied every frame, and a fresh key string for each
// curve would allocate each time.
void AssignKey(std::string& key, const AnimationCurveBinding& binding)
{
    key.assign(binding.Path);
    key += '\n';
    key += AnimatedPropertyName(binding.Property);
}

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
} // namespace

void AnimationPose::Apply(SceneObject& root, const std::vector<PoseSample>& samples)
{
    for (auto& [key, acc] : m_Scratch)
        acc = Accumulated{};
    for (const PoseSample& sample : samples)
    {
        if (sample.Clip == nullptr || sample.Weight <= 0.0f)
            continue;
        for (const AnimationCurveBinding& binding : sample.Clip->Curves())
        {
            AssignKey(m_Key, binding);
            Accumulated& acc = m_Scratch[m_Key];
            acc.Binding = &binding;
            if (binding.Property == AnimatedProperty::Sprite)
            {
                const std::string& sprite = binding.SpriteAt(sample.Time);
                if (!sprite.empty() && sample.Weight > acc.SpriteWeight)
                {
                    acc.Sprite = &sprite;
                    acc.SpriteWeight = sample.Weight;
                }
            }
            else
            {
                acc.Sum += binding.Curve.Evaluate(sample.Time) * sample.Weight;
                acc.Weight += sample.Weight;
            }
        }
    }

    Transform* rootTransform = root.GetTransform();
    for (auto& [key, acc] : m_Scratch)
    {
        if (acc.Binding == nullptr)
            continue;
        const AnimationCurveBinding& binding = *acc.Binding;
        Transform* target = binding.Path.empty() ? rootTransform : rootTransform->Find(binding.Path);
        if (target == nullptr)
        {
            if (m_WarnedPaths.insert(binding.Path).second)
            {
                Log::Write(LogLevel::Warning, "Animation on '" + root.name() + "' animates '" + binding.Path +
                                                  "', which is not below it; that curve is skipped.");
            }
            continue;
        }
        const AnimatedProperty p = binding.Property;
        if (p == AnimatedProperty::Sprite)
        {
            if (acc.Sprite != nullptr)
                detail::ApplyAnimatedSprite(*target->GetSceneObject(), binding.Atlas, *acc.Sprite);
            continue;
        }
        if (acc.Weight <= 0.0f)
            continue;
        const float value = acc.Sum / acc.Weight;
        if (IsOffset(p))
        {
            float& applied = m_AppliedOffsets[key];
            Vector3 position = target->localPosition();
            Axis(position, p) += value - applied;
            applied = value;
            target->SetLocalPosition(position);
        }
        else if (p == AnimatedProperty::RotationZ)
        {
            Vector3 angles = target->localEulerAngles();
            angles.z = value;
            target->SetLocalEulerAngles(angles);
        }
        else if (p == AnimatedProperty::ColorA)
        {
            detail::ApplyAnimatedAlpha(*target->GetSceneObject(), value);
        }
        else
        {
            Vector3 scale = target->localScale();
            Axis(scale, p) = value;
            target->SetLocalScale(scale);
        }
    }
}

void AnimationEventDispatcher::Dispatch(SceneObject& object, const std::vector<AnimationEvent>& events)
{
    if (events.empty())
        return;
    // Receivers may destroy the object or change its components; keep what they see valid.
    World::DispatchScope scope(object.GetWorld());
    for (const AnimationEvent& event : events)
    {
        if (object.IsDestroyed())
            return;
        bool handled = false;
        for (IAnimationEventReceiver* receiver : object.GetComponents<IAnimationEventReceiver>())
        {
            auto* component = dynamic_cast<Component*>(receiver);
            if (component != nullptr && component->IsDestroyed())
                continue;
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
