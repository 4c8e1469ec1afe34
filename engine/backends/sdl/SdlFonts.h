#pragma once

#include "engine/ui/FontMetrics.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

struct _TTF_Font;

namespace engine::sdl
{

// A font file and the face inside it (collections such as .ttc hold several).
struct FontFace
{
    std::string File;
    int32_t Index = 0;
};

// The font the game's texts are drawn with, opened at each pixel size asked for. Chinese texts need
// a CJK font: the game's own font file comes first, else fontconfig is asked for
// "WenQuanYi Micro Hei", else for any font covering Chinese. Installed as the font metrics, it lays
// texts out with the widths they are drawn with.
class SdlFonts final : public IFontMetrics
{
public:
    SdlFonts() = default;
    ~SdlFonts() override;
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    // The first .ttf/.ttc/.otf file (any case) of the folder, by name; empty when there is none.
    static std::string FirstFontFileIn(const std::filesystem::path& folder);
    // Empty File when fontconfig knows no font with Chinese glyphs.
    static FontFace FindCjkFont();

    // Uses the preferred file when it is set and opens, else the fontconfig lookup. False with a
    // message when no font can be had; texts are then not drawn.
    bool Open(const std::string& preferredFile, std::string& error);
    bool IsOpen() const { return !m_Face.File.empty(); }
    const FontFace& Face() const { return m_Face; }

    // The font at that pixel size (at least 1); null when not open.
    _TTF_Font* Get(int32_t pixelSize);

    // The real font's metrics; without a font, the built-in approximation's.
    float Measure(std::string_view text, int32_t pixelSize) override;
    float LineHeight(int32_t pixelSize) override;

private:
    void CloseAll();

    FontFace m_Face;
    std::map<int32_t, _TTF_Font*> m_BySize;
};

} // namespace engine::sdl
