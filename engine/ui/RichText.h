#pragma once

#include "engine/core/Vector.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// A run of shown text in one colour: a byte range of RichTextParse::plain.
struct RichTextSpan
{
    size_t begin = 0;
    size_t end = 0;
    Color color;
};

// A text with its markup taken out: what is shown, and the coloured runs of it.
struct RichTextParse
{
    std::string plain;
    // In order and not overlapping; text outside every span has the component's own colour.
    std::vector<RichTextSpan> spans;
};

// Colour markup in texts: "<color=#RRGGBB>" or "<color=#RRGGBBAA>" up to "</color>", nestable. Anything
// else between "<" and ">" (a closing tag with nothing open, an unknown tag, a bad colour) is shown
// as written, so a text that merely contains "<" is never damaged.
class RichText
{
public:
    static RichTextParse Parse(std::string_view text);
    // The number of characters shown (code points outside the tags).
    static size_t VisibleLength(std::string_view text);
    // The text cut after its first `count` shown characters, tags kept whole: a tag that opens
    // before the cut comes with it and gets its closing tag, so the cut text shows the same colours.
    static std::string VisiblePrefix(std::string_view text, size_t count);
};

} // namespace engine
