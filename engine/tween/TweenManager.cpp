/*
 * Keeps the list of tweens, steps it from Update and erases what has been killed. Create appends a
 * core to the list and, when there is an object, makes sure that object carries a link component
 * whose destructor drops its tweens. Killing only marks a core; Compact erases the marked ones,
 * and does nothing while m_Stepping is set. Callbacks can therefore make or kill tweens in the
 * middle of a walk without shifting the entries Update is indexing.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine
{

bool TweenManager::s_Alive = false;

// Rides on every object that has tweens: when the object's memory goes, so do its tweens, before a
// step could write into it.
class TweenTargetLink : public Component
{
public:
    ~TweenTargetLink() override
    {
        // Objects may outlive the manager at program exit. The flag is tested first because
        // calling Instance() then would reach a destroyed static.
        if (TweenManager::s_Alive)
        {
            TweenManager::Instance().DropObject(GetSceneObject());
        }
    }
};

TweenManager& TweenManager::Instance()
{
    static TweenManager s_Instance;
    s_Alive = true;
    return s_Instance;
}

TweenManager::~TweenManager()
{
    s_Alive = false;
}

Tween TweenManager::Create(std::unique_ptr<detail::TweenValue> value, float duration, const Component* target)
{
    return Create(std::move(value), duration, target, target ? target->GetSceneObject() : nullptr);
}

Tween TweenManager::Create(std::unique_ptr<detail::TweenValue> value, float duration, const void* target,
                           SceneObject* object)
{
    if (!value)
    {
        Log::Write(LogLevel::Error, "A tween needs a value to change.");
        return {};
    }
    if (object != nullptr)
    {
        if (object->IsDestroyed())
        {
            Log::Write(LogLevel::Warning,
                       "A tween was asked for on the destroyed scene object '" + object->name() + "'.");
            return {};
        }
        // One link per object is enough, since DropObject handles all tweens of the object at
        // once.
        if (object->GetComponent<TweenTargetLink>() == nullptr)
        {
            object->AddComponent<TweenTargetLink>();
        }
    }
    auto core = std::make_shared<detail::TweenCore>();
    core->Value = std::move(value);
    core->Target = target;
    core->Object = object;
    // Negative, NaN and infinite durations all become 0; NaN fails the first comparison already.
    core->Duration = (duration > 0.0f && std::isfinite(duration)) ? duration : 0.0f;
    // A tween made in frame 100 is skipped by Update in that frame and first advances in frame
    // 101.
    core->HoldFrame = Time::frameCount();
    m_Tweens.push_back(core);
    return Tween(core);
}

void TweenManager::Update()
{
    // A callback that calls Update again returns here, so no tween is stepped twice by nesting.
    if (m_Stepping)
    {
        return;
    }
    m_Stepping = true;
    std::optional<World::DispatchScope> scope;
    if (World::Current() != nullptr)
    {
        scope.emplace(World::Current());
    }
    const int32_t frame = Time::frameCount();
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    // Tweens made by callbacks during the walk are appended and wait for the next frame.
    const size_t count = m_Tweens.size();
    for (size_t i = 0; i < count; ++i)
    {
        // The list only grows during the walk (Compact waits for its end), so the core stays held
        // by its entry even when a callback appends and the list moves.
        detail::TweenCore* core = m_Tweens[i].get();
        if (core->Killed)
        {
            continue;
        }
        if (core->Object != nullptr && core->Object->IsDestroyed())
        {
            detail::KillCore(*core, false);
            continue;
        }
        if (core->HoldFrame == frame)
        {
            continue;
        }
        detail::AdvanceCore(*core, core->Unscaled ? unscaled : scaled);
    }
    // Closed while m_Stepping is still set: should closing it free objects, DropObject only marks
    // their tweens and the Compact below erases them.
    scope.reset();
    m_Stepping = false;
    Compact();
}

int32_t TweenManager::Kill(const void* target, bool complete)
{
    int32_t killed = 0;
    // Works on a copied list, because completion and kill callbacks may append to m_Tweens. The
    // result counts the tweens found before the first callback ran.
    for (const Tween& tween : TweensOf(target))
    {
        Tween copy = tween;
        copy.Kill(complete);
        ++killed;
    }
    Compact();
    return killed;
}

int32_t TweenManager::KillTweensOf(const SceneObject* object, bool complete)
{
    if (object == nullptr)
    {
        return 0;
    }
    std::vector<Tween> found;
    for (const auto& core : m_Tweens)
    {
        if (!core->Killed && core->Object == object)
        {
            found.push_back(Tween(core));
        }
    }
    for (Tween& tween : found)
    {
        tween.Kill(complete);
    }
    Compact();
    return static_cast<int32_t>(found.size());
}

int32_t TweenManager::KillAll(bool complete)
{
    std::vector<Tween> found;
    for (const auto& core : m_Tweens)
    {
        if (!core->Killed)
        {
            found.push_back(Tween(core));
        }
    }
    for (Tween& tween : found)
    {
        tween.Kill(complete);
    }
    Compact();
    return static_cast<int32_t>(found.size());
}

int32_t TweenManager::ActiveCount() const
{
    return static_cast<int32_t>(
        std::count_if(m_Tweens.begin(), m_Tweens.end(), [](const auto& core) { return !core->Killed; }));
}

std::vector<Tween> TweenManager::TweensOf(const void* target) const
{
    std::vector<Tween> out;
    // Tweens made without a target store null, so they can't be found this way; only their handle
    // or KillAll reaches them.
    if (target == nullptr)
    {
        return out;
    }
    for (const auto& core : m_Tweens)
    {
        if (!core->Killed && core->Target == target)
        {
            out.push_back(Tween(core));
        }
    }
    return out;
}

void TweenManager::DropObject(const SceneObject* object)
{
    // Walking the list directly is fine here: no callbacks run, so nothing can append to it
    // meanwhile.
    for (const auto& core : m_Tweens)
    {
        if (!core->Killed && core->Object == object)
        {
            detail::KillCore(*core, false);
        }
    }
    Compact();
}

void TweenManager::Compact()
{
    if (m_Stepping)
    {
        return;
    }
    // Keeps the order of the remaining tweens, which is the order they are stepped in.
    std::erase_if(m_Tweens, [](const auto& core) { return core->Killed; });
}

} // namespace engine
