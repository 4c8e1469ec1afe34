/*
 * Starts SDL, SDL_ttf and SDL_image on demand and shuts them down at exit. Each start first brings
 * up the core, which registers the one exit handler. Flags record the core, fonts and images,
 * while SDL itself is asked about video and audio. A failed start sets no flag, so a later call
 * tries again.
 */
#include "engine/backends/sdl/SdlSystem.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <cstdlib>
#include <cstring>

#ifdef __SANITIZE_ADDRESS__
// SDL starts D-Bus with its core and never shuts it down, since other users of the library may still
// need it; with DISPLAY set, D-Bus keeps the buffer of its X11 autolaunch attempt until exit.
extern "C" const char* __lsan_default_suppressions()
{
    // The leak sanitizer finds this function by its name, hence the C linkage.
    return "leak:libdbus-1.so\n";
}
#endif

namespace engine::sdl
{

namespace
{
bool s_Core = false;
bool s_Fonts = false;
bool s_Images = false;

// Runs at exit. The add-on libraries quit before the SDL core they are built on, and only if they
// were started.
void QuitAll()
{
    if (s_Fonts)
    {
        TTF_Quit();
    }
    if (s_Images)
    {
        IMG_Quit();
    }
    SDL_Quit();
}

bool InitSubsystem(Uint32 flag, std::string& error)
{
    if (!SdlSystem::InitCore(error))
    {
        return false;
    }
    // SDL_WasInit returns the subsystems of the mask that are up, so the whole mask is compared:
    // with events running but not video, InitVideo still has work to do. Returning early also
    // keeps SDL's count of starts from growing with each call.
    if (SDL_WasInit(flag) == flag)
    {
        return true;
    }
    if (SDL_InitSubSystem(flag) != 0)
    {
        error = SDL_GetError();
        return false;
    }
    return true;
}
} // namespace

bool SdlSystem::InitCore(std::string& error)
{
    if (s_Core)
    {
        return true;
    }
    if (SDL_Init(0) != 0)
    {
        error = SDL_GetError();
        return false;
    }
    s_Core = true;
    // Reached only after the first successful start, so the handler is registered once.
    std::atexit(QuitAll);
    return true;
}

bool SdlSystem::InitVideo(std::string& error)
{
    return InitSubsystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS, error);
}

bool SdlSystem::InitAudio(std::string& error)
{
    return InitSubsystem(SDL_INIT_AUDIO, error);
}

bool SdlSystem::InitFonts(std::string& error)
{
    if (s_Fonts)
    {
        return true;
    }
    if (!InitCore(error))
    {
        return false;
    }
    if (TTF_Init() != 0)
    {
        error = TTF_GetError();
        return false;
    }
    s_Fonts = true;
    return true;
}

bool SdlSystem::InitImages(std::string& error)
{
    if (s_Images)
    {
        return true;
    }
    if (!InitCore(error))
    {
        return false;
    }
    // IMG_Init returns the formats it has ready, not an error code, so the PNG bit is tested.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
    {
        error = IMG_GetError();
        return false;
    }
    s_Images = true;
    return true;
}

// Cheap checks of the environment come first, then a real start of video. On success video stays
// running, and why is written only when the answer is false.
bool SdlSystem::HasDisplay(std::string& why)
{
    auto drawsNowhere = [](const char* driver) {
        return driver != nullptr &&
               (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
    };
    const char* forced = std::getenv("SDL_VIDEODRIVER");
    if (drawsNowhere(forced))
    {
        why = std::string("SDL_VIDEODRIVER=") + forced + " shows no window";
        return false;
    }
    // A forced driver gets past the next check even with both variables unset, since it may need
    // neither.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Without these the X11 and Wayland drivers cannot connect; asking SDL would only fail slower.
    if (x11 == nullptr && wayland == nullptr && forced == nullptr)
    {
        why = "there is no display (DISPLAY and WAYLAND_DISPLAY are not set)";
        return false;
    }
    // SDL falls back on its offscreen driver when no display answers.
    std::string error;
    const bool started = InitVideo(error);
    // Null when video did not start, so the next test covers both a failed start and a driver
    // without a screen.
    const char* driver = started ? SDL_GetCurrentVideoDriver() : nullptr;
    if (driver == nullptr || drawsNowhere(driver))
    {
        const char* named = x11 != nullptr ? x11 : wayland;
        why = (named != nullptr ? "the display '" + std::string(named) + "'" : std::string("no display")) +
              " cannot be reached (" +
              (started
                   ? std::string("SDL found only its ") + (driver != nullptr ? driver : "unnamed") + " driver"
                   : error) +
              ")";
        return false;
    }
    return true;
}

} // namespace engine::sdl
