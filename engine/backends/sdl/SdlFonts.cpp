/*
 * Finds a font file that covers Chinese and serves it at each pixel size asked for, to drawing and
 * measuring alike. Open settles on one face by opening it at 32 pixels, the preferred file before
 * fontconfig's answer. Get then opens further sizes of that face on demand and keeps them in
 * m_BySize until the next Open or the destructor. Measure and LineHeight go through Get and use
 * the approximate metrics when it gives null.
 */
#include "engine/backends/sdl/SdlFonts.h"

#include "engine/backends/sdl/SdlSystem.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <cctype>
#include <fontconfig/fontconfig.h>
#include <string>
#include <system_error>
#include <vector>

namespace engine::sdl
{

namespace
{
bool IsFontFileName(const std::filesystem::path& path)
{
    std::string ext = path.extension().string();
    // Taken as unsigned char because tolower is undefined for the negative values a plain char may
    // hold.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".ttf" || ext == ".ttc" || ext == ".otf";
}

// The best match for the pattern, kept only when it really covers Chinese (fontconfig always
// answers with something).
FontFace MatchChinese(const char* patternText)
{
    FontFace face;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(patternText));
    if (pattern == nullptr)
    {
        return face;
    }
    // fontconfig wants both substitutions made on a pattern before it is matched.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match != nullptr)
    {
        FcChar8* file = nullptr;
        FcLangSet* langs = nullptr;
        int index = 0;
        // Anything but FcLangDifferentLang is accepted, so a font listed for Chinese of another
        // territory passes as well.
        const bool hasChinese =
            FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
            FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("zh-cn")) != FcLangDifferentLang;
        if (hasChinese && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
        {
            // The string belongs to the match, so it is copied out before the match is destroyed.
            face.File = reinterpret_cast<const char*>(file);
            if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch)
            {
                face.Index = index;
            }
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return face;
}
} // namespace

SdlFonts::~SdlFonts()
{
    CloseAll();
}

std::string SdlFonts::FirstFontFileIn(const std::filesystem::path& folder)
{
    std::error_code ec;
    std::vector<std::string> found;
    // With the error code nothing is thrown here: a missing folder gives an empty result, and a
    // failed step ends the walk with the files found so far.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    {
        if (it->is_regular_file(ec) && IsFontFileName(it->path()))
        {
            found.push_back(it->path().string());
        }
    }
    // Directory order is unspecified; sorting makes the choice the same on each run.
    std::sort(found.begin(), found.end());
    return found.empty() ? std::string() : found.front();
}

FontFace SdlFonts::FindCjkFont()
{
    if (!FcInit())
    {
        return {};
    }
    FontFace face = MatchChinese("WenQuanYi Micro Hei");
    if (face.File.empty())
    {
        face = MatchChinese(":lang=zh-cn");
    }
    if (face.File.empty())
    {
        face = MatchChinese(":lang=zh-tw");
    }
    // Nothing else in the program uses fontconfig and the answer is copied out: its configuration and
    // caches go now rather than stay until exit.
    FcFini();
    return face;
}

bool SdlFonts::Open(const std::string& preferredFile, std::string& error)
{
    CloseAll();
    // Emptied first, so that IsOpen is false after a failed Open even if an earlier one succeeded.
    m_Face = {};
    if (!SdlSystem::InitFonts(error))
    {
        return false;
    }
    std::vector<FontFace> candidates;
    if (!preferredFile.empty())
    {
        candidates.push_back({preferredFile, 0});
    }
    FontFace system = FindCjkFont();
    if (!system.File.empty())
    {
        candidates.push_back(system);
    }
    std::string reasons;
    for (const FontFace& candidate : candidates)
    {
        TTF_Font* probe = TTF_OpenFontIndex(candidate.File.c_str(), 32, candidate.Index);
        if (probe != nullptr)
        {
            m_Face = candidate;
            // The font opened as a test is kept as the 32 pixel size, so Get does not open it a
            // second time.
            m_BySize[32] = probe;
            return true;
        }
        reasons += (reasons.empty() ? "" : "; ") + candidate.File + ": " + TTF_GetError();
    }
    error = candidates.empty() ? "no font with Chinese glyphs was found (is fonts-wqy-microhei installed?)"
                               : "no font could be opened (" + reasons + ")";
    return false;
}

TTF_Font* SdlFonts::Get(int32_t pixelSize)
{
    if (!IsOpen())
    {
        return nullptr;
    }
    // 0 becomes 1 and 5000 becomes 1000, for the cache key and for SDL_ttf alike.
    pixelSize = std::clamp(pixelSize, 1, 1000);
    auto it = m_BySize.find(pixelSize);
    if (it != m_BySize.end())
    {
        return it->second;
    }
    TTF_Font* font = TTF_OpenFontIndex(m_Face.File.c_str(), pixelSize, m_Face.Index);
    // A failed size is stored as null too, so it is not tried again until the next Open; CloseAll
    // skips such entries.
    m_BySize[pixelSize] = font;
    return font;
}

float SdlFonts::Measure(std::string_view text, int32_t pixelSize)
{
    TTF_Font* font = Get(pixelSize);
    if (font == nullptr)
    {
        return ApproximateFontMetrics::Instance().Measure(text, pixelSize);
    }
    if (text.empty())
    {
        return 0.0f;
    }
    // TTF_SizeUTF8 needs a terminating zero, which a string_view does not promise.
    const std::string line(text);
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0)
    {
        return 0.0f;
    }
    return static_cast<float>(w);
}

float SdlFonts::LineHeight(int32_t pixelSize)
{
    TTF_Font* font = Get(pixelSize);
    return font == nullptr ? ApproximateFontMetrics::Instance().LineHeight(pixelSize)
                           : static_cast<float>(TTF_FontLineSkip(font));
}

void SdlFonts::CloseAll()
{
    for (auto& [size, font] : m_BySize)
    {
        if (font != nullptr)
        {
            TTF_CloseFont(font);
        }
    }
    m_BySize.clear();
}

} // namespace engine::sdl
