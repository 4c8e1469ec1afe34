#pragma once

#include <cstdint>

namespace engine
{

// The frame's clock. The Application advances it once per frame; everything else only reads it.
// Times are accumulated in double so long sessions keep their precision; the float readers are what
// game code uses.
class Time
{
public:
    // Seconds of the current frame, scaled by the time scale (the game speed).
    static float deltaTime();
    static float unscaledDeltaTime();
    // Scaled seconds since start.
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    // Seconds since start regardless of the time scale; advances with the frames' unscaled deltas so a
    // headless run is reproducible.
    static double realtimeSinceStartup();
    static float timeScale();
    // Frames begun since start (the first frame reads 1).
    static int32_t frameCount();
    // -1 means "as fast as the platform likes".
    static int32_t targetFrameRate();

    // A negative (or NaN) scale is clamped to 0.
    static void SetTimeScale(float scale);
    static void SetTargetFrameRate(int32_t rate);

    // Starts a new frame that lasted unscaledDelta seconds (negative or NaN counts as 0).
    static void BeginFrame(float unscaledDelta);
    // Back to the state at start-up (for tests).
    static void Reset();
};

} // namespace engine
