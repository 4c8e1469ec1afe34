/*
 * Calls Application::Step in a loop with a constant frame time, testing the limits and the quit
 * state before each frame.
 */
#include "engine/app/HeadlessDriver.h"

#include "engine/app/Application.h"

namespace engine
{

// Both counters restart with each call, so the limits apply per run. A frame refused by the
// callback is not counted.
int64_t HeadlessDriver::Run()
{
    int64_t frames = 0;
    m_Elapsed = 0.0;
    for (;;)
    {
        if (m_FrameLimit > 0 && frames >= m_FrameLimit)
        {
            break;
        }
        // The same tolerance as timed waits: 30 frames of 1/30 s are one second.
        if (m_TimeLimit > 0.0 && m_Elapsed + 1e-6 >= m_TimeLimit)
        {
            break;
        }
        if (m_Application.IsQuitRequested() || m_Application.IsShutDown())
        {
            break;
        }
        if (m_Callback)
        {
            m_Callback(m_Application);
            if (m_Application.IsQuitRequested())
            {
                break;
            }
        }
        m_Application.Step(FrameSeconds);
        m_Elapsed += FrameSeconds;
        ++frames;
    }
    return frames;
}

} // namespace engine
