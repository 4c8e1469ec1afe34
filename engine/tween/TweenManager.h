#pragma once

#include "engine/tween/Tween.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{

class Component;
class SceneObject;

// Owns the live tweens and steps them. The Application calls Update once per frame, after the
// components' Update and before the timed sequences, so a sequence waiting on a tween resumes in the
// frame the tween completes. Tweens are stepped in the order they were made; tweens made while
// stepping wait for the next frame.
class TweenManager
{
public:
    static TweenManager& Instance();

    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    void Update();

    // A new playing tween of value over duration seconds (negative or NaN counts as 0). target is what
    // Kill(target) finds; its object, when it has one, ties the tween's life to that object's.
    Tween Create(std::unique_ptr<detail::TweenValue> value, float duration, const Component* target);
    // The same with no component; object may be null (a tween of no object).
    Tween Create(std::unique_ptr<detail::TweenValue> value, float duration, const void* target,
                 SceneObject* object);

    // Kill the tweens made with that target (complete: jump to the end first); gives how many.
    int32_t Kill(const void* target, bool complete = false);
    // Kill every tween whose target belongs to that object.
    int32_t KillTweensOf(const SceneObject* object, bool complete = false);
    int32_t KillAll(bool complete = false);
    // Live tweens (not killed).
    int32_t ActiveCount() const;
    // The live tweens of that target, in the order they were made.
    std::vector<Tween> TweensOf(const void* target) const;

private:
    friend class TweenTargetLink;

    TweenManager() = default;

    // The object is being freed: its tweens go without callbacks.
    void DropObject(const SceneObject* object);
    void Compact();

    std::vector<std::shared_ptr<detail::TweenCore>> m_Tweens;
    bool m_Stepping = false;
    static bool s_Alive;
};

} // namespace engine
