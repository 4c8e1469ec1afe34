/*
 * Draws a world's frame into the window or into a PNG, both through SdlPainter. The window path
 * keeps one painter, paints and then presents. The screenshot path builds a software renderer over
 * a surface in memory, paints once, saves the surface, then releases painter, renderer and surface
 * in that order.
 */
#include "engine/backends/sdl/SdlRenderer.h"

#include "engine/backends/sdl/SdlSystem.h"
#include "engine/backends/sdl/SdlWindow.h"

#include <SDL.h>
#include <SDL_image.h>
#include <system_error>

namespace engine::sdl
{

// The window must outlive this object, as both the reference and the painter's textures depend on
// its renderer.
SdlRenderer::SdlRenderer(SdlWindow& window, SdlFonts& fonts, const std::filesystem::path& assetsFolder)
    : m_Window(window), m_Painter(window.Renderer(), fonts, assetsFolder)
{
}

void SdlRenderer::Render(World& world)
{
    m_Painter.Paint(world, m_Window.OutputViewport());
    SDL_RenderPresent(m_Window.Renderer());
}

bool WriteScreenshot(World& world, const std::filesystem::path& file, SdlFonts& fonts,
                     const std::filesystem::path& assetsFolder, std::string& error, int32_t width,
                     int32_t height)
{
    // Checked before anything is allocated: at four bytes a pixel, 8192 x 8192 already takes 256
    // MiB.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
    {
        error = "a screenshot needs a size from 1 to 8192 pixels";
        return false;
    }
    if (!SdlSystem::InitImages(error))
    {
        return false;
    }
    if (file.has_parent_path())
    {
        // The error code keeps create_directories from throwing; a folder that could not be made
        // shows up later as a failed save.
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr)
    {
        error = SDL_GetError();
        return false;
    }
    bool written = false;
    if (SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface))
    {
        {
            // The painter's textures belong to this renderer and go before it does.
            SdlPainter painter(renderer, fonts, assetsFolder);
            painter.Paint(world, ReferenceViewport::Fit(width, height));
        }
        // SDL may queue draw calls, so they must reach the surface before its pixels are saved.
        SDL_RenderFlush(renderer);
        written = IMG_SavePNG(surface, file.string().c_str()) == 0;
        if (!written)
        {
            error = "cannot write " + file.string() + ": " + IMG_GetError();
        }
        SDL_DestroyRenderer(renderer);
    }
    else
    {
        error = SDL_GetError();
    }
    SDL_FreeSurface(surface);
    return written;
}

} // namespace engine::sdl
