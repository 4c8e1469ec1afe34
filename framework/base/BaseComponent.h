#pragma once

#include "framework/core/FrameworkComponent.h"

namespace framework
{

// Core settings of the run: the target frame rate and the game speed (the engine's time scale).
class BaseComponent : public FrameworkComponent
{
public:
    int FrameRate() const;
    void SetFrameRate(int frameRate);

    float GameSpeed() const;
    // A negative speed counts as 0 (paused).
    void SetGameSpeed(float gameSpeed);

    bool IsGamePaused() const;
    // Stops game time and remembers the speed, so ResumeGame can bring it back.
    void PauseGame();
    void ResumeGame();

    bool IsNormalGameSpeed() const;
    void ResetNormalGameSpeed();

private:
    float m_GameSpeedBeforePause = 1.0f;
};

} // namespace framework
