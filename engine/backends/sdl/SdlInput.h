#pragma once

#include "engine/app/IInputSource.h"
#include "engine/backends/sdl/MouseTouches.h"
#include "engine/input/Input.h"

#include <vector>

namespace engine::sdl
{

class SdlWindow;

// Reads the window's events at the start of each frame: the mouse as a touch, the wheel as a pinch,
// Escape as the back key, focus changes to the Application, and closing the window as quit.
class SdlInput final : public IInputSource
{
public:
    explicit SdlInput(SdlWindow& window) : m_Window(window) {}
    void Poll(Input& input) override;

private:
    SdlWindow& m_Window;
    MouseTouches m_Touches;
    // Keys released in the same poll as they were pressed stay down for that frame.
    std::vector<Key> m_ReleaseNextPoll;
};

} // namespace engine::sdl
