#pragma once

#include <string>

namespace engine::sdl
{

// Starts the SDL libraries once for the program, on first use; they stay up until exit.
// Each answers false with SDL's message when the library cannot start.
class SdlSystem
{
public:
    // The core library with no subsystem: enough for software surfaces and PNG files.
    static bool InitCore(std::string& error);
    static bool InitVideo(std::string& error);
    static bool InitAudio(std::string& error);
    static bool InitFonts(std::string& error);
    static bool InitImages(std::string& error);
    // Whether a window can be shown: a video driver starts and it is not one that draws nowhere
    // (dummy, offscreen). False with the reason when not.
    static bool HasDisplay(std::string& why);
};

} // namespace engine::sdl
