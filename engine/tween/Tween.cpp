/*
 * Steps, finishes and kills tweens, and gives the handle through which callers steer them. Handles
 * share one TweenCore, so a change made through one copy shows in the others. AdvanceCore uses up
 * the delay, lets StartupCore read the start value once, then writes a value through ApplyAt or,
 * at the end, through Finish. Callbacks run after the state they may look at has been updated,
 * because they can restart or kill the same tween.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"

#include <cmath>
#include <exception>
#include <string>

namespace engine
{
namespace detail
{

// An exception from the callback is logged and stops here, so the step or kill that ran it still
// carries on.
void RunCallback(const std::function<void()>& action, const char* which)
{
    if (!action)
    {
        return;
    }
    // A copy, so a callback that replaces itself (or kills its tween) does not destroy the running one.
    const std::function<void()> call = action;
    try
    {
        call();
    }
    catch (const std::exception& e)
    {
        Log::Write(LogLevel::Error, std::string("A tween's ") + which + " callback failed: " + e.what());
    }
    catch (...)
    {
        Log::Write(LogLevel::Error,
                   std::string("A tween's ") + which + " callback failed: unknown exception");
    }
}

// Runs the value's Startup at most once per core. Started is not cleared by a restart, so later
// runs begin from the first start value even if the target has moved since.
void StartupCore(TweenCore& core)
{
    if (core.Started || !core.Value)
    {
        return;
    }
    core.Started = true;
    core.Value->Startup(core.Relative);
}

namespace
{
// Writes the value for a place within the loops (not the end).
void ApplyAt(TweenCore& core, float position)
{
    int32_t lap = 0;
    float t = 1.0f;
    if (core.Duration > 0.0f)
    {
        // With a duration of 2 and a position of 5, lap is 2 and t is (5 - 4) / 2 = 0.5.
        lap = static_cast<int32_t>(std::floor(position / core.Duration));
        t = (position - static_cast<float>(lap) * core.Duration) / core.Duration;
    }
    core.CompletedLoops = lap;
    switch (core.Loop)
    {
    case LoopType::Restart:
        core.Value->Apply(EaseValue(core.EaseType, t), 0);
        break;
    case LoopType::Yoyo:
        // Odd laps mirror t before easing, so the way back retraces the same curve in reverse.
        core.Value->Apply(EaseValue(core.EaseType, lap % 2 == 0 ? t : 1.0f - t), 0);
        break;
    case LoopType::Incremental:
        core.Value->Apply(EaseValue(core.EaseType, t), lap);
        break;
    }
}

void ApplyEnd(TweenCore& core)
{
    const int32_t loops = core.LoopCount();
    switch (core.Loop)
    {
    case LoopType::Restart:
        core.Value->Apply(1.0f, 0);
        break;
    case LoopType::Yoyo:
        // An even number of passes ends on the way back, so two loops finish at 0 and three at 1.
        core.Value->Apply(loops % 2 == 0 ? 0.0f : 1.0f, 0);
        break;
    case LoopType::Incremental:
        // The laps before the last are passed on as whole steps: three loops give progress 1 and 2
        // laps, three times the distance.
        core.Value->Apply(1.0f, loops - 1);
        break;
    }
}

// The final position, value and flags are set before the callbacks, so OnUpdate and OnComplete
// already see a finished tween. A kill inside OnUpdate suppresses OnComplete.
void Finish(TweenCore& core)
{
    core.Position = core.FullDuration();
    core.CompletedLoops = core.LoopCount();
    ApplyEnd(core);
    core.Complete = true;
    core.Playing = false;
    RunCallback(core.OnUpdate, "OnUpdate");
    if (core.Killed)
    {
        return;
    }
    RunCallback(core.OnComplete, "OnComplete");
    // OnComplete may have restarted the tween, which clears Complete. Without that check the new
    // run would be killed at once.
    if (core.AutoKill && !core.Killed && core.Complete)
    {
        KillCore(core, true);
    }
}
} // namespace

void AdvanceCore(TweenCore& core, float seconds)
{
    if (core.Killed || !core.Playing || core.Complete || !core.Value)
    {
        return;
    }
    if (core.DelayElapsed < core.Delay)
    {
        // With a delay of 0.5, 0.375 already waited and a step of 0.25, the sum is 0.625, and
        // 0.125 is left to move the tween.
        core.DelayElapsed += seconds;
        if (core.DelayElapsed < core.Delay)
        {
            return;
        }
        // What is left of this frame after the delay moves the tween already.
        seconds = core.DelayElapsed - core.Delay;
        core.DelayElapsed = core.Delay;
    }
    StartupCore(core);
    core.Position += seconds;
    // The negated comparison makes landing exactly on the full duration count as finished.
    if (!core.Infinite() && !(core.Position < core.FullDuration()))
    {
        Finish(core);
        return;
    }
    // An endless tween without a duration has no laps to count, so it holds its full value.
    if (core.Infinite() && core.Duration <= 0.0f)
    {
        core.Value->Apply(1.0f, 0);
    }
    else
    {
        ApplyAt(core, core.Position);
    }
    RunCallback(core.OnUpdate, "OnUpdate");
}

void CompleteCore(TweenCore& core)
{
    if (core.Killed || core.Complete || core.Infinite() || !core.Value)
    {
        return;
    }
    // A tween completed before its first step has not worked out its end yet, so this must come
    // before Finish writes it.
    StartupCore(core);
    core.DelayElapsed = core.Delay;
    Finish(core);
}

void KillCore(TweenCore& core, bool callbacks)
{
    if (core.Killed)
    {
        return;
    }
    // Set before OnKill runs, so a callback that kills the tween again returns early and OnKill
    // does not run twice. Complete is left as it was, so a finished tween still reads as complete.
    core.Killed = true;
    core.Playing = false;
    core.Object = nullptr;
    if (callbacks)
    {
        RunCallback(core.OnKill, "OnKill");
    }
}

} // namespace detail

using detail::TweenCore;

bool Tween::IsActive() const
{
    return m_Core && !m_Core->Killed;
}

bool Tween::IsPlaying() const
{
    return m_Core && !m_Core->Killed && m_Core->Playing && !m_Core->Complete;
}

bool Tween::IsComplete() const
{
    return m_Core && m_Core->Complete;
}

float Tween::Duration() const
{
    return m_Core ? m_Core->Duration : 0.0f;
}

int32_t Tween::Loops() const
{
    return m_Core ? m_Core->Loops : 0;
}

int32_t Tween::CompletedLoops() const
{
    return m_Core ? m_Core->CompletedLoops : 0;
}

float Tween::Elapsed() const
{
    return m_Core ? m_Core->Position : 0.0f;
}

Tween& Tween::SetEase(Ease ease)
{
    if (m_Core)
    {
        m_Core->EaseType = ease;
    }
    return *this;
}

Tween& Tween::SetLoops(int32_t loops, LoopType type)
{
    if (m_Core)
    {
        // -3 becomes -1 and 0 becomes 1.
        m_Core->Loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        m_Core->Loop = type;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds)
{
    if (m_Core)
    {
        // NaN and infinity also become 0; an infinite delay would never run out.
        m_Core->Delay = (seconds > 0.0f && std::isfinite(seconds)) ? seconds : 0.0f;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime)
{
    if (m_Core)
    {
        m_Core->Unscaled = unscaledTime;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative)
{
    if (m_Core)
    {
        // Startup has already used the flag by then. A restart or rewind with a fixed start also
        // triggers Startup, so this must be set before either.
        if (m_Core->Started && m_Core->Relative != relative)
        {
            Log::Write(LogLevel::Warning, "SetRelative on a tween that has already started changes nothing.");
        }
        else
        {
            m_Core->Relative = relative;
        }
    }
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill)
{
    if (m_Core)
    {
        m_Core->AutoKill = autoKill;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> action)
{
    if (m_Core)
    {
        m_Core->OnComplete = std::move(action);
    }
    return *this;
}

Tween& Tween::OnKill(std::function<void()> action)
{
    if (m_Core)
    {
        m_Core->OnKill = std::move(action);
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> action)
{
    if (m_Core)
    {
        m_Core->OnUpdate = std::move(action);
    }
    return *this;
}

void Tween::Play()
{
    // A completed tween ignores Play; it takes a Restart to run again.
    if (m_Core && !m_Core->Killed && !m_Core->Complete)
    {
        m_Core->Playing = true;
    }
}

void Tween::Pause()
{
    if (m_Core && !m_Core->Killed)
    {
        m_Core->Playing = false;
    }
}

namespace
{
// Shared by Restart and Rewind. A tween that has not started and has no fixed start gets nothing
// written: its start is still to be read when it first moves.
void GoToStart(TweenCore& core, bool includeDelay, bool play)
{
    core.Position = 0.0f;
    core.CompletedLoops = 0;
    // Skipping the delay marks it as fully waited, so the next step goes straight to moving.
    core.DelayElapsed = includeDelay ? 0.0f : core.Delay;
    core.Complete = false;
    core.Playing = play;
    core.HoldFrame = Time::frameCount();
    if (!core.Started && core.Value && core.Value->HasFixedStart())
    {
        detail::StartupCore(core);
    }
    if (core.Started)
    {
        core.Value->ApplyStart();
    }
}
} // namespace

void Tween::Restart(bool includeDelay)
{
    if (m_Core && !m_Core->Killed)
    {
        GoToStart(*m_Core, includeDelay, true);
    }
}

void Tween::Rewind()
{
    if (m_Core && !m_Core->Killed)
    {
        GoToStart(*m_Core, true, false);
    }
}

void Tween::Complete()
{
    if (m_Core)
    {
        detail::CompleteCore(*m_Core);
    }
}

void Tween::Kill(bool complete)
{
    if (!m_Core || m_Core->Killed)
    {
        return;
    }
    if (complete)
    {
        detail::CompleteCore(*m_Core);
    }
    // If the completion already killed the tween through AutoKill, this call does nothing, so
    // OnKill still runs once.
    detail::KillCore(*m_Core, true);
}

WaitUntil Tween::WaitForCompletion() const
{
    // The condition holds the core itself, so the wait outlives this handle. An empty handle
    // counts as done at once, and a kill ends the wait too, which is the one way out for endless
    // loops.
    std::shared_ptr<TweenCore> core = m_Core;
    return WaitUntil([core] { return !core || core->Killed || core->Complete; });
}

} // namespace engine
