#pragma once

#include "engine/backends/sdl/ReferenceViewport.h"

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace engine::sdl
{

// The game's desktop window: portrait, resizable, showing the whole reference screen scaled to fit.
class SdlWindow
{
public:
    static constexpr int32_t DefaultWidth = 540;
    static constexpr int32_t DefaultHeight = 960;

    // Null with SDL's message when there is no display or the window cannot be made.
    static std::unique_ptr<SdlWindow> Create(const std::string& title, int32_t width, int32_t height,
                                             std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* Window() const { return m_Window; }
    SDL_Renderer* Renderer() const { return m_Renderer; }
    // Where the reference screen lies in the window's own (event) coordinates.
    ReferenceViewport WindowViewport() const;
    // The same in the renderer's pixels (they differ on high-density screens).
    ReferenceViewport OutputViewport() const;

private:
    SdlWindow(SDL_Window* window, SDL_Renderer* renderer) : m_Window(window), m_Renderer(renderer) {}

    SDL_Window* m_Window = nullptr;
    SDL_Renderer* m_Renderer = nullptr;
};

} // namespace engine::sdl
