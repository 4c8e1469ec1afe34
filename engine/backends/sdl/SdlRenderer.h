#pragma once

#include "engine/app/IRenderer.h"
#include "engine/backends/sdl/SdlPainter.h"

#include <filesystem>

namespace engine::sdl
{

class SdlFonts;
class SdlWindow;

// Draws each frame into the window, letterboxed, and shows it.
class SdlRenderer final : public IRenderer
{
public:
    SdlRenderer(SdlWindow& window, SdlFonts& fonts, const std::filesystem::path& assetsFolder);
    void Render(World& world) override;

private:
    SdlWindow& m_Window;
    SdlPainter m_Painter;
};

// Renders the world as it stands with SDL's software renderer and writes it as a PNG of the given
// size (the reference screen by default). Needs no display. False with a message when the file
// cannot be written.
bool WriteScreenshot(World& world, const std::filesystem::path& file, SdlFonts& fonts,
                     const std::filesystem::path& assetsFolder, std::string& error, int32_t width = 1080,
                     int32_t height = 1920);

} // namespace engine::sdl
