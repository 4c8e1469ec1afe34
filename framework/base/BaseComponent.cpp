/*
 * Passes frame rate and game speed through to the engine's Time, which holds the current values;
 * the one thing kept here is the speed to return to after a pause.
 */
#include "framework/base/BaseComponent.h"

#include "engine/core/Time.h"

namespace framework
{

int BaseComponent::FrameRate() const
{
    return engine::Time::targetFrameRate();
}

void BaseComponent::SetFrameRate(int frameRate)
{
    engine::Time::SetTargetFrameRate(frameRate);
}

float BaseComponent::GameSpeed() const
{
    return engine::Time::timeScale();
}

void BaseComponent::SetGameSpeed(float gameSpeed)
{
    engine::Time::SetTimeScale(gameSpeed < 0.0f ? 0.0f : gameSpeed);
}

bool BaseComponent::IsGamePaused() const
{
    return GameSpeed() <= 0.0f;
}

void BaseComponent::PauseGame()
{
    // A second pause must not store 0 as the speed to return to. Pausing at speed 2, twice, still
    // resumes at 2.
    if (IsGamePaused())
    {
        return;
    }
    m_GameSpeedBeforePause = GameSpeed();
    SetGameSpeed(0.0f);
}

void BaseComponent::ResumeGame()
{
    if (!IsGamePaused())
    {
        return;
    }
    SetGameSpeed(m_GameSpeedBeforePause);
}

bool BaseComponent::IsNormalGameSpeed() const
{
    return GameSpeed() == 1.0f;
}

void BaseComponent::ResetNormalGameSpeed()
{
    SetGameSpeed(1.0f);
}

} // namespace framework
