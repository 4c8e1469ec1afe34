#pragma once

#include "engine/sequence/Sequence.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace engine
{

class Component;
class SceneObject;
class TweenManager;

namespace detail
{
// What a tween changes: reads the start value when the tween first moves (after its delay) and
// writes the value for a progress. Made by the shortcut functions (TweenShortcuts.h).
class TweenValue
{
public:
    virtual ~TweenValue() = default;
    // Reads the start from the target (unless a start was fixed) and works out the end.
    virtual void Startup(bool relative) = 0;
    // Writes start + (end - start) * (laps + progress); laps counts the finished incremental loops.
    virtual void Apply(float progress, int32_t laps) = 0;
    // Puts the value the tween started from back (only called after Startup or with a fixed start).
    virtual void ApplyStart() = 0;
    // True when the start was given up front (so it is shown at once, before the tween moves).
    virtual bool HasFixedStart() const = 0;
};

struct TweenCore;
} // namespace detail

// A handle to a tween: a value of a target eased from its start to an end over a duration, stepped
// by the TweenManager once per frame. Made by the shortcut functions (DOLocalMove, DOFade, ...), which
// return the tween playing; the setters chain:
//
//     DOLocalMoveY(transform, 0.6f, 0.4f).SetEase(Ease::OutQuad).SetRelative().OnComplete([this] { ... });
//
// Timing: a tween does not move in the frame it is made or restarted in; from the next frame it
// advances by the frame's scaled delta time (unscaled with SetUpdate(true)), first through its delay,
// then through its loops. The start value is read when the delay is over; the last step writes the
// exact end value (for a Yoyo tween with an even number of loops that is the start value).
//
// Defaults: ease OutQuad, one loop, no delay, scaled time, killed when finished.
//
// A finished tween is killed unless SetAutoKill(false) kept it for Restart and Rewind. A tween whose
// target object is destroyed is dropped without running its callbacks (they would reach into the
// destroyed object). A default handle, or one whose tween was killed, does nothing and reads as not
// playing.
class Tween
{
public:
    Tween() = default;

    // Made and not killed yet.
    bool IsActive() const;
    bool IsPlaying() const;
    // Reached its end (also after a kill that followed the completion).
    bool IsComplete() const;
    // One loop's duration in seconds.
    float Duration() const;
    // Loops set (-1: without end).
    int32_t Loops() const;
    int32_t CompletedLoops() const;
    // Seconds into the loops (the delay not counted).
    float Elapsed() const;

    Tween& SetEase(Ease ease);
    // loops: how many times it plays; -1 for ever; 0 counts as 1.
    Tween& SetLoops(int32_t loops, LoopType type = LoopType::Restart);
    // Seconds before it starts moving; negative counts as 0. Applies again on Restart.
    Tween& SetDelay(float seconds);
    // true: real time, whatever the game speed (Time::timeScale).
    Tween& SetUpdate(bool unscaledTime);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // false keeps the tween after it completes, so it can be restarted or rewound.
    Tween& SetAutoKill(bool autoKill);
    // Each replaces the callback set before; an empty function clears it. OnComplete runs once each time
    // the tween reaches its end, OnKill once when it is killed, OnUpdate after every step that moved it.
    Tween& OnComplete(std::function<void()> action);
    Tween& OnKill(std::function<void()> action);
    Tween& OnUpdate(std::function<void()> action);

    void Play();
    void Pause();
    // From the start (the start value written at once), playing; includeDelay false skips the delay.
    void Restart(bool includeDelay = true);
    // Back to the start value, delay included, and paused.
    void Rewind();
    // Jumps to the end value and completes (OnComplete runs). Ignored for loops without end.
    void Complete();
    // Stops it for good; complete first jumps to the end (OnComplete runs), then OnKill runs.
    void Kill(bool complete = false);

    // For engine sequences: resumes in the first frame step that finds the tween complete or killed
    // (co_await tween.WaitForCompletion()).
    WaitUntil WaitForCompletion() const;

    bool operator==(const Tween& other) const { return m_Core == other.m_Core; }

private:
    friend class TweenManager;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : m_Core(std::move(core)) {}

    std::shared_ptr<detail::TweenCore> m_Core;
};

} // namespace engine
