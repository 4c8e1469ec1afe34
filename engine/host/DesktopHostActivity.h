#pragma once

#include "engine/host/StandInHostActivity.h"

namespace engine
{

class World;
class DesktopHostDriver;

// The host stand-in of the desktop window: a rewarded video is a short full-screen countdown that
// answers "completed" (Escape answers "failed"), and the seconds the window spent without focus are
// reported when it comes back.
class DesktopHostActivity final : public StandInHostActivity
{
public:
    // Puts a driver object ("HostActivity") into the world for the countdown and the focus changes.
    DesktopHostActivity(World& world, std::filesystem::path analyticsFile, float videoSeconds = 3.0f);
    ~DesktopHostActivity() override;
    DesktopHostActivity(const DesktopHostActivity&) = delete;
    DesktopHostActivity& operator=(const DesktopHostActivity&) = delete;

    float VideoSeconds() const { return m_VideoSeconds; }
    // Seconds left of the video on show; 0 when none is.
    float VideoSecondsLeft() const;

protected:
    void OnVideoStarted() override;
    void OnVideoEnded() override;

private:
    friend class DesktopHostDriver;

    float m_VideoSeconds;
    DesktopHostDriver* m_Driver = nullptr;
};

} // namespace engine
