/*
 * Forwards the engine's frame and application callbacks to the static FrameworkEntry and keeps no
 * state; scaled seconds go first and unscaled second, both floats, so swapping them would still
 * compile.
 */
#include "framework/core/FrameworkDriver.h"

#include "engine/core/Time.h"
#include "framework/core/FrameworkEntry.h"

namespace framework
{

void FrameworkDriver::Update()
{
    FrameworkEntry::Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
}

void FrameworkDriver::OnApplicationFocus(bool hasFocus)
{
    FrameworkEntry::OnApplicationFocus(hasFocus);
}

void FrameworkDriver::OnApplicationPause(bool paused)
{
    FrameworkEntry::OnApplicationPause(paused);
}

void FrameworkDriver::OnApplicationQuit()
{
    FrameworkEntry::OnApplicationQuit();
}

} // namespace framework
