/*
 * Owns the desktop window together with its renderer and tells where the reference screen lies in
 * it. Create starts video, sets the hints, then makes the window and the renderer, undoing the
 * window if the renderer fails. The viewports are computed from the current size on each call, so
 * a resize needs no bookkeeping here.
 */
#include "engine/backends/sdl/SdlWindow.h"

#include "engine/backends/sdl/SdlSystem.h"

#include <SDL.h>

namespace engine::sdl
{

std::unique_ptr<SdlWindow> SdlWindow::Create(const std::string& title, int32_t width, int32_t height,
                                             std::string& error)
{
    if (!SdlSystem::InitVideo(error))
    {
        return nullptr;
    }
    // SDL reads this hint when a texture is created, so it is set before any exists; "1" asks for
    // linear filtering.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Mouse presses arrive as mouse events only; the input source makes the touches itself.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    // Each side falls back on its own: 800 x 0 opens as 800 x 960.
    SDL_Window* window = SDL_CreateWindow(
        title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width > 0 ? width : DefaultWidth,
        height > 0 ? height : DefaultHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr)
    {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // The software fallback asks for no vsync, so presenting may not pace the frames there.
    if (renderer == nullptr)
    {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr)
    {
        error = SDL_GetError();
        // No SdlWindow owns the window yet, so it is released by hand.
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return std::unique_ptr<SdlWindow>(new SdlWindow(window, renderer));
}

SdlWindow::~SdlWindow()
{
    // The renderer draws into the window and so goes first.
    SDL_DestroyRenderer(m_Renderer);
    SDL_DestroyWindow(m_Window);
}

ReferenceViewport SdlWindow::WindowViewport() const
{
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(m_Window, &w, &h);
    return ReferenceViewport::Fit(w, h);
}

ReferenceViewport SdlWindow::OutputViewport() const
{
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(m_Renderer, &w, &h) != 0)
    {
        SDL_GetWindowSize(m_Window, &w, &h);
    }
    return ReferenceViewport::Fit(w, h);
}

} // namespace engine::sdl
