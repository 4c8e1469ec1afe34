#pragma once

#include <cstdint>
#include <functional>

namespace engine
{

class Application;

// Steps an Application with fixed frames of 1/30 s as fast as it can, until a frame limit or a limit of
// unscaled game time is reached or quit is requested.
class HeadlessDriver
{
public:
    static constexpr float FrameSeconds = 1.0f / 30.0f;
    // The longest run the options and scripts ask for: a year of game time, which keeps the frame
    // counter (32 bits) clear of overflow at 30 and at 60 frames a second.
    static constexpr double MaxSeconds = 365.0 * 24.0 * 3600.0;
    static constexpr int64_t MaxFrames = 365LL * 24 * 3600 * 30;
    // Called before each frame; may request quit, in which case that frame is not run.
    using FrameCallback = std::function<void(Application&)>;

    explicit HeadlessDriver(Application& application) : m_Application(application) {}

    // 0 (or less) means no limit.
    void SetFrameLimit(int64_t frames) { m_FrameLimit = frames; }
    void SetTimeLimit(double seconds) { m_TimeLimit = seconds; }
    void SetFrameCallback(FrameCallback callback) { m_Callback = std::move(callback); }

    // Runs until a limit or quit; returns the frames stepped. Without limits it runs until quit.
    int64_t Run();
    double ElapsedSeconds() const { return m_Elapsed; }

private:
    Application& m_Application;
    FrameCallback m_Callback;
    int64_t m_FrameLimit = 0;
    double m_TimeLimit = 0.0;
    double m_Elapsed = 0.0;
};

} // namespace engine
