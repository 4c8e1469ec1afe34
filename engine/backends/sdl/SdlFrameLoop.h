#pragma once

#include <functional>

namespace engine
{
class Application;
}

namespace engine::sdl
{

// Runs the application's frames in real time, at Time::targetFrameRate() (60 when it is not set),
// until quit is asked. The callback runs before each frame with the seconds the previous frame took
// (0 before the first) and may ask for quit, in which case that frame is not run.
using BeforeFrame = std::function<void(Application&, float previousDelta)>;
void RunFrameLoop(Application& application, const BeforeFrame& beforeFrame);

} // namespace engine::sdl
