#pragma once

#include "engine/core/Vector.h"
#include "engine/ui/FontMetrics.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// Where a text sits in its rectangle.
enum class TextAnchor
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// One laid-out line: its text, its width, and where it sits in the rectangle, measured from the
// rectangle's top-left corner (x to the right, top downward to the top of the line).
struct TextLine
{
    std::string text;
    float width = 0.0f;
    float x = 0.0f;
    float top = 0.0f;
};

struct TextLayoutSettings
{
    int32_t fontSize = 32;
    // Multiplies the distance between the tops of two lines.
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // The rectangle's size.
    Vector2 size;
    // Break lines that are wider than the rectangle (else only at new lines).
    bool wrap = true;
    // Drop the lines that do not fit in the rectangle's height; the first line always stays.
    bool truncate = true;
};

struct TextLayoutResult
{
    std::vector<TextLine> lines;
    float lineHeight = 0.0f;
    // Of the kept lines: the widest line, and from the first line's top to the last line's bottom.
    float width = 0.0f;
    float height = 0.0f;
    bool truncated = false;
};

// Breaks texts into lines. A new line ("\n", "\r\n") always breaks. Latin text breaks at spaces
// (which the break swallows); Chinese and Japanese may break between any two characters, except that
// closing punctuation ("，", "。", "）", …) never starts a line and opening punctuation never ends one.
// A word wider than the whole line is broken between characters.
class TextLayout
{
public:
    // maxWidth <= 0: break at new lines only.
    static std::vector<std::string> BreakLines(std::string_view text, int32_t fontSize, float maxWidth,
                                               IFontMetrics& metrics);
    static TextLayoutResult Layout(std::string_view text, const TextLayoutSettings& settings,
                                   IFontMetrics& metrics);

    // A character that lays out as a full-width CJK character (and may break on either side).
    static bool IsWideCharacter(char32_t c);
};

} // namespace engine
