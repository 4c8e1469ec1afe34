/*
 * Gives text layout one shared source of text sizes: the installed metrics, or a built-in estimate
 * while none are installed.
 */
#include "engine/ui/FontMetrics.h"

#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8.h"

namespace engine
{

namespace
{
// Not owned: replacing it does not delete the old metrics.
IFontMetrics* s_Installed = nullptr;
} // namespace

IFontMetrics& IFontMetrics::Current()
{
    return s_Installed != nullptr ? *s_Installed : ApproximateFontMetrics::Instance();
}

void IFontMetrics::Install(IFontMetrics* metrics)
{
    s_Installed = metrics;
}

float ApproximateFontMetrics::Measure(std::string_view text, int32_t size)
{
    const float em = static_cast<float>(size < 1 ? 1 : size);
    float width = 0.0f;
    for (size_t i = 0; i < text.size();)
    {
        // DecodeUtf8 moves i forward; the loop has no step of its own.
        const char32_t c = ui::DecodeUtf8(text, i);
        if (c == U'\n' || c == U'\r')
        {
            continue;
        }
        // At size 20 a wide character adds 20 and another 11.
        width += TextLayout::IsWideCharacter(c) ? em : em * 0.55f;
    }
    return width;
}

float ApproximateFontMetrics::LineHeight(int32_t size)
{
    return static_cast<float>(size < 1 ? 1 : size) * 1.2f;
}

ApproximateFontMetrics& ApproximateFontMetrics::Instance()
{
    static ApproximateFontMetrics s_Instance;
    return s_Instance;
}

} // namespace engine
