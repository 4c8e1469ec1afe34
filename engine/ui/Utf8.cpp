/*
 * Reads one code point from UTF-8 text and moves the caller's index on, by a single byte when the
 * sequence is cut short or broken.
 */
#include "engine/ui/Utf8.h"

namespace engine::ui
{

// The index must be below text.size(), as the first byte is read unchecked. For E2 82 AC the lead
// byte gives 2, then (2 << 6) | 0x02 = 0x82, then (0x82 << 6) | 0x2C = 0x20AC, and index moves by
// 3.
char32_t DecodeUtf8(std::string_view text, size_t& index)
{
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char first = byte(index);
    size_t length = 1;
    char32_t c = first;
    if (first >= 0xF0 && first < 0xF8)
    {
        length = 4;
        c = first & 0x07;
    }
    else if (first >= 0xE0)
    {
        length = first < 0xF0 ? 3 : 1;
        c = first & 0x0F;
    }
    else if (first >= 0xC2)
    {
        length = 2;
        c = first & 0x1F;
    }
    if (length == 1 || index + length > text.size())
    {
        ++index;
        return first;
    }
    for (size_t k = 1; k < length; ++k)
    {
        const unsigned char next = byte(index + k);
        if ((next & 0xC0) != 0x80)
        {
            ++index;
            return first;
        }
        c = (c << 6) | (next & 0x3F);
    }
    index += length;
    return c;
}

} // namespace engine::ui
