/*
 * Keeps one process-wide clock record that BeginFrame advances and the readers return unchanged,
 * so all reads between two BeginFrame calls agree. Nothing here asks the system for the time: the
 * clock moves only by the deltas handed in.
 */
#include "engine/core/Time.h"

#include <cmath>

namespace engine
{

namespace
{
struct TimeState
{
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double realtime = 0.0;
    float timeScale = 1.0f;
    int32_t frameCount = 0;
    int32_t targetFrameRate = -1;
};

TimeState& State()
{
    static TimeState s_State;
    return s_State;
}
} // namespace

float Time::deltaTime()
{
    return State().deltaTime;
}
float Time::unscaledDeltaTime()
{
    return State().unscaledDeltaTime;
}
float Time::time()
{
    return static_cast<float>(State().time);
}
double Time::timeAsDouble()
{
    return State().time;
}
float Time::unscaledTime()
{
    return static_cast<float>(State().unscaledTime);
}
double Time::unscaledTimeAsDouble()
{
    return State().unscaledTime;
}
double Time::realtimeSinceStartup()
{
    return State().realtime;
}
float Time::timeScale()
{
    return State().timeScale;
}
int32_t Time::frameCount()
{
    return State().frameCount;
}
int32_t Time::targetFrameRate()
{
    return State().targetFrameRate;
}

void Time::SetTimeScale(float scale)
{
    // NaN fails the comparison and lands on 0 too.
    State().timeScale = scale > 0.0f ? scale : 0.0f;
}

void Time::SetTargetFrameRate(int32_t rate)
{
    State().targetFrameRate = rate;
}

void Time::BeginFrame(float unscaledDelta)
{
    TimeState& s = State();
    // Infinity counts as 0 too, since once added it would stay in the running sums for good.
    const float delta = (unscaledDelta > 0.0f && std::isfinite(unscaledDelta)) ? unscaledDelta : 0.0f;
    s.unscaledDeltaTime = delta;
    // A 0.02 s frame at scale 0.5 adds 0.01 to time but 0.02 to unscaledTime and realtime. A new
    // scale takes effect from the next BeginFrame.
    s.deltaTime = delta * s.timeScale;
    s.time += s.deltaTime;
    s.unscaledTime += delta;
    s.realtime += delta;
    ++s.frameCount;
}

void Time::Reset()
{
    // This also puts the time scale back to 1 and the target frame rate to -1.
    State() = TimeState{};
}

} // namespace engine
