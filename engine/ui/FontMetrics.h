#pragma once

#include <cstdint>
#include <string_view>

namespace engine
{

// How wide texts are, for laying them out. The window's renderer installs the metrics of the font it
// draws with; headless runs and tests use the built-in approximation.
class IFontMetrics
{
public:
    virtual ~IFontMetrics() = default;
    // Width in pixels of one line of UTF-8 text at that pixel size.
    virtual float Measure(std::string_view text, int32_t size) = 0;
    // Height in pixels of one line at that pixel size.
    virtual float LineHeight(int32_t size) = 0;

    // The installed metrics (the approximation unless something else was installed).
    static IFontMetrics& Current();
    // Null goes back to the approximation. The caller keeps metrics alive while installed.
    static void Install(IFontMetrics* metrics);
};

// Chinese, Japanese and Korean characters take a full em, everything else 0.55 em; a line is
// 1.2 em high. Bytes that are not valid UTF-8 count as one character each.
class ApproximateFontMetrics : public IFontMetrics
{
public:
    float Measure(std::string_view text, int32_t size) override;
    float LineHeight(int32_t size) override;

    static ApproximateFontMetrics& Instance();
};

} // namespace engine
