/*
 * Builds ready-made tweens for common properties of transforms, UI parts and world renderers. Each
 * DO function that makes a tween checks its arguments, wraps a getter and a setter around the
 * target in a value object and passes that to TweenManager::Create, which starts it and ties it to
 * the target's scene object. Bad arguments are logged and give an empty Tween. The DOKill
 * overloads go the other way and forward to the manager's kill functions.
 */
#include "engine/tween/TweenShortcuts.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenValues.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace engine
{
namespace
{
// Returns true when the caller must stop; the operation name only serves the log message.
bool Missing(const void* target, const char* operation)
{
    if (target != nullptr)
    {
        return false;
    }
    Log::Write(LogLevel::Error, std::string(operation) + " was given no target; no tween was made.");
    return true;
}

// Callers name T explicitly, because a lambda can't be deduced as a std::function. The lambdas
// hold a bare pointer to the target, so they depend on the manager dropping the tween when the
// target's object is freed.
template <class T>
Tween Make(const Component* target, float duration, std::function<T()> get, std::function<void(const T&)> set,
           T to)
{
    return TweenManager::Instance().Create(
        std::make_unique<detail::ValueTween<T>>(std::move(get), std::move(set), to), duration, target);
}

// Axis 0 is x and any other value is y; z has no shortcut here.
Tween MoveAxis(Transform* transform, float to, float duration, int axis, const char* operation)
{
    if (Missing(transform, operation))
    {
        return {};
    }
    return Make<float>(
        transform, duration,
        [transform, axis]
        {
            const Vector3 p = transform->localPosition();
            return axis == 0 ? p.x : p.y;
        },
        [transform, axis](const float& v)
        {
            // The position is read afresh at each step and only one axis replaced, so an x tween
            // and a y tween can run together. With the position at (3, 4, 5), axis 0 and v = 10,
            // the result is (10, 4, 5).
            Vector3 p = transform->localPosition();
            (axis == 0 ? p.x : p.y) = v;
            transform->SetLocalPosition(p);
        },
        to);
}
} // namespace

// Writes all three axes at each step. If DOLocalMoveX runs on the same transform, the tween made
// later writes x last in each frame and wins, since tweens are stepped in the order they were
// made.
Tween DOLocalMove(Transform* transform, const Vector3& to, float duration)
{
    if (Missing(transform, "DOLocalMove"))
    {
        return {};
    }
    return Make<Vector3>(
        transform, duration, [transform] { return transform->localPosition(); },
        [transform](const Vector3& v) { transform->SetLocalPosition(v); }, to);
}

Tween DOLocalMoveX(Transform* transform, float to, float duration)
{
    return MoveAxis(transform, to, duration, 0, "DOLocalMoveX");
}

Tween DOLocalMoveY(Transform* transform, float to, float duration)
{
    return MoveAxis(transform, to, duration, 1, "DOLocalMoveY");
}

Tween DOScale(Transform* transform, const Vector3& to, float duration)
{
    if (Missing(transform, "DOScale"))
    {
        return {};
    }
    return Make<Vector3>(
        transform, duration, [transform] { return transform->localScale(); },
        [transform](const Vector3& v) { transform->SetLocalScale(v); }, to);
}

Tween DOLocalPath(Transform* transform, std::vector<Vector3> path, float duration)
{
    if (Missing(transform, "DOLocalPath"))
    {
        return {};
    }
    // Goes to Create directly, because Make only builds a ValueTween with a single end value,
    // while a path carries a list of points.
    return TweenManager::Instance().Create(
        std::make_unique<detail::PathTween>([transform] { return transform->localPosition(); },
                                            [transform](const Vector3& v) { transform->SetLocalPosition(v); },
                                            std::move(path)),
        duration, transform);
}

Tween DOScale(Transform* transform, float to, float duration)
{
    // The same end value for all axes: 2 becomes (2, 2, 2), so a non-uniform scale ends up
    // uniform.
    return DOScale(transform, Vector3{to, to, to}, duration);
}

Tween DOLocalRotateZ(Transform* transform, float to, float duration)
{
    if (Missing(transform, "DOLocalRotateZ"))
    {
        return {};
    }
    return Make<float>(
        transform, duration, [transform] { return transform->localEulerAngles().z; },
        [transform](const float& v)
        {
            // Reads the current angles back so that x and y keep what other code has set while the
            // tween runs.
            Vector3 angles = transform->localEulerAngles();
            angles.z = v;
            transform->SetLocalEulerAngles(angles);
        },
        to);
}

Tween DOFillAmount(Image* image, float to, float duration)
{
    if (Missing(image, "DOFillAmount"))
    {
        return {};
    }
    return Make<float>(
        image, duration, [image] { return image->fillAmount(); },
        [image](const float& v) { image->SetFillAmount(v); }, to);
}

// The end colour includes alpha, so this also changes transparency and competes with a DOFade on
// the same graphic.
Tween DOColor(Graphic* graphic, const Color& to, float duration)
{
    if (Missing(graphic, "DOColor"))
    {
        return {};
    }
    return Make<Color>(
        graphic, duration, [graphic] { return graphic->color(); },
        [graphic](const Color& c) { graphic->SetColor(c); }, to);
}

Tween DOFade(Graphic* graphic, float to, float duration)
{
    if (Missing(graphic, "DOFade"))
    {
        return {};
    }
    return Make<float>(
        graphic, duration, [graphic] { return graphic->color().a; },
        [graphic](const float& a)
        {
            // Takes the colour as it is now rather than as it was at the start, so changes made to
            // red, green and blue during the fade survive.
            Color c = graphic->color();
            c.a = a;
            graphic->SetColor(c);
        },
        to);
}

Tween DOFade(CanvasGroup* group, float to, float duration)
{
    if (Missing(group, "DOFade"))
    {
        return {};
    }
    return Make<float>(
        group, duration, [group] { return group->alpha(); }, [group](const float& a) { group->SetAlpha(a); },
        to);
}

namespace
{
// Anything with color() / SetColor(): the world renderers.
template <class T> Tween ColorOf(T* target, const Color& to, float duration, const char* name)
{
    if (Missing(target, name))
    {
        return {};
    }
    return Make<Color>(
        target, duration, [target] { return target->color(); },
        [target](const Color& c) { target->SetColor(c); }, to);
}

// The counterpart of the Graphic fade for world renderers: alpha is replaced in the colour read at
// that step, and the other channels stay.
template <class T> Tween AlphaOf(T* target, float to, float duration, const char* name)
{
    if (Missing(target, name))
    {
        return {};
    }
    return Make<float>(
        target, duration, [target] { return target->color().a; },
        [target](const float& a)
        {
            Color c = target->color();
            c.a = a;
            target->SetColor(c);
        },
        to);
}
} // namespace

Tween DOColor(SpriteRenderer* renderer, const Color& to, float duration)
{
    return ColorOf(renderer, to, duration, "DOColor");
}

Tween DOFade(SpriteRenderer* renderer, float to, float duration)
{
    return AlphaOf(renderer, to, duration, "DOFade");
}

Tween DOColor(TextMesh* text, const Color& to, float duration)
{
    return ColorOf(text, to, duration, "DOColor");
}

Tween DOFade(TextMesh* text, float to, float duration)
{
    return AlphaOf(text, to, duration, "DOFade");
}

Tween DOText(Text* text, std::string to, float duration)
{
    if (Missing(text, "DOText"))
    {
        return {};
    }
    // The end text is moved into its own value type; the duration covers the whole text, not each
    // character.
    return TweenManager::Instance().Create(
        std::make_unique<detail::TypedTextTween>([text] { return text->text(); },
                                                 [text](const std::string& s) { text->SetText(s); },
                                                 std::move(to)),
        duration, text);
}

Tween DOValue(std::function<float()> getter, std::function<void(float)> setter, float to, float duration,
              const Component* owner)
{
    // Calling an empty std::function throws, so both are checked here instead of failing later
    // inside a step.
    if (!getter || !setter)
    {
        Log::Write(LogLevel::Error, "DOValue needs both a getter and a setter; no tween was made.");
        return {};
    }
    // The setter takes a float by value while the value object passes a const reference; the
    // lambda bridges the two.
    auto value = std::make_unique<detail::ValueTween<float>>(
        std::move(getter), [set = std::move(setter)](const float& v) { set(v); }, to);
    if (owner != nullptr)
    {
        return TweenManager::Instance().Create(std::move(value), duration, owner);
    }
    // Without an owner no object ends this tween, so whatever the getter and setter capture must
    // stay valid until it completes or is killed. DOKill can't find it either, which leaves the
    // returned handle or KillAll.
    return TweenManager::Instance().Create(std::move(value), duration, nullptr, nullptr);
}

int32_t DOKill(const Component* target, bool complete)
{
    // Matches only tweens made for this very component: killing those of an Image leaves a move on
    // the Transform of the same object running.
    return TweenManager::Instance().Kill(target, complete);
}

int32_t DOKill(const SceneObject* object, bool complete)
{
    // Matches by object instead, so tweens of all its components are killed, but not those of its
    // children.
    return TweenManager::Instance().KillTweensOf(object, complete);
}

} // namespace engine
