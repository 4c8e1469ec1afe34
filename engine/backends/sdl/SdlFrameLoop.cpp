/*
 * Steps the application in real time: each pass runs the callback, steps by the time since the
 * last frame began, and sleeps for what is left of the frame's budget.
 */
#include "engine/backends/sdl/SdlFrameLoop.h"

#include "engine/app/Application.h"
#include "engine/core/Time.h"

#include <SDL.h>
#include <algorithm>

namespace engine::sdl
{

void RunFrameLoop(Application& application, const BeforeFrame& beforeFrame)
{
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    float previousDelta = 0.0f;
    while (!application.IsQuitRequested() && !application.IsShutDown())
    {
        if (beforeFrame)
        {
            beforeFrame(application, previousDelta);
        }
        if (application.IsQuitRequested())
        {
            break;
        }
        // Measured from start to start, so the delta also holds the last frame's sleep and the
        // callback's own time.
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        // A long stall (a dragged window, a debugger) counts as one long frame, not a leap in time.
        const float delta =
            std::min(0.25f, static_cast<float>(static_cast<double>(frameStart - last) / frequency));
        last = frameStart;
        application.Step(delta);
        previousDelta = delta;

        const int32_t rate = Time::targetFrameRate() > 0 ? Time::targetFrameRate() : 60;
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
        const double budget = 1.0 / static_cast<double>(rate);
        if (spent < budget)
        {
            // At a rate of 60 the budget is 16.67 ms; with 4 ms spent, 12.67 are left and the cast
            // cuts them to a delay of 12.
            SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
    }
}

} // namespace engine::sdl
