/*
 * Splits text into lines that fit a width and places them in a rectangle. Layout calls BreakLines,
 * which cuts at new lines and hands each non-empty paragraph to BreakParagraph when a width limit
 * applies. The lines are then cut to the height, measured and aligned, in that order, since the
 * vertical position depends on how many lines remain. Widths come from the metrics passed in, so
 * results hold only for that font and size.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Utf8.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
bool IsSpace(char32_t c)
{
    return c == U' ' || c == U'\t';
}

// Never the first character of a line.
bool IsClosing(char32_t c)
{
    switch (c)
    {
    case U',':
    case U'.':
    case U'!':
    case U'?':
    case U';':
    case U':':
    case U')':
    case U']':
    case U'}':
    case U'%':
    case U'\u3001':
    case U'\u3002':
    case U'\uFF0C':
    case U'\uFF0E':
    case U'\uFF1A':
    case U'\uFF1B':
    case U'\uFF01':
    case U'\uFF1F':
    case U'\uFF09':
    case U'\u3009':
    case U'\u300B':
    case U'\u300D':
    case U'\u300F':
    case U'\u3011':
    case U'\u3015':
    case U'\u3017':
    case U'\uFF3D':
    case U'\uFF5D':
    case U'\u2019':
    case U'\u201D':
    case U'\u2026':
    case U'\uFF05':
        return true;
    default:
        return false;
    }
}

// Never the last character of a line.
bool IsOpening(char32_t c)
{
    switch (c)
    {
    case U'(':
    case U'[':
    case U'{':
    case U'\uFF08':
    case U'\u3008':
    case U'\u300A':
    case U'\u300C':
    case U'\u300E':
    case U'\u3010':
    case U'\u3014':
    case U'\u3016':
    case U'\uFF3B':
    case U'\uFF5B':
    case U'\u2018':
    case U'\u201C':
        return true;
    default:
        return false;
    }
}

bool CanBreakBetween(char32_t before, char32_t after)
{
    // The refusals come first because much CJK punctuation also counts as wide and would otherwise
    // allow a break. Refusing a break before a space puts it after the last space of a run: "a  b"
    // may break only before the b.
    if (IsClosing(after) || IsSpace(after) || IsOpening(before))
    {
        return false;
    }
    if (IsSpace(before))
    {
        return true;
    }
    return TextLayout::IsWideCharacter(before) || TextLayout::IsWideCharacter(after);
}

std::string_view TrimRight(std::string_view text)
{
    // Comparing bytes is enough, as a space or tab byte never occurs inside a multi-byte UTF-8
    // character.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    {
        text.remove_suffix(1);
    }
    return text;
}

// Greedy: each line takes characters until the next would overflow, then goes back to the last
// allowed break. With characters 10 wide and a limit of 50, "aa bbb" overflows at the last b (60)
// and is cut before the first, giving "aa" and "bbb". The caller passes a non-empty paragraph and
// a positive width.
void BreakParagraph(std::string_view paragraph, int32_t fontSize, float maxWidth, IFontMetrics& metrics,
                    std::vector<std::string>& out)
{
    std::vector<char32_t> chars;
    std::vector<size_t> offsets;
    for (size_t i = 0; i < paragraph.size();)
    {
        offsets.push_back(i);
        chars.push_back(ui::DecodeUtf8(paragraph, i));
    }
    // One extra offset marks the end, so a slice may run up to count.
    offsets.push_back(paragraph.size());
    const size_t count = chars.size();
    const auto slice = [&](size_t from, size_t to)
    { return paragraph.substr(offsets[from], offsets[to] - offsets[from]); };

    size_t start = 0;
    do
    {
        size_t lastBreak = start;
        size_t cut = count;
        for (size_t i = start; i < count; ++i)
        {
            // Noted before measuring, so a break directly in front of the overflowing character
            // can still be used.
            if (i > start && CanBreakBetween(chars[i - 1], chars[i]))
            {
                lastBreak = i;
            }
            // The first character of a line always stays on it, however wide.
            if (i > start && metrics.Measure(TrimRight(slice(start, i + 1)), fontSize) > maxWidth)
            {
                // Without an allowed break the cut falls before the overflowing character. As i is
                // past start, every line takes at least one character and the loop moves on.
                cut = lastBreak > start ? lastBreak : i;
                break;
            }
        }
        if (cut == count)
        {
            out.emplace_back(slice(start, count));
            break;
        }
        out.emplace_back(TrimRight(slice(start, cut)));
        start = cut;
        // When a line's first character alone is too wide, the cut can fall right before a space;
        // skipping it keeps the next line from starting blank.
        while (start < count && IsSpace(chars[start]))
        {
            ++start;
        }
    } while (start < count);
}
} // namespace

bool TextLayout::IsWideCharacter(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x2FFFD) ||
           (c >= 0x30000 && c <= 0x3FFFD);
}

std::vector<std::string> TextLayout::BreakLines(std::string_view text, int32_t fontSize, float maxWidth,
                                                IFontMetrics& metrics)
{
    std::vector<std::string> lines;
    size_t from = 0;
    while (true)
    {
        // There is one more line than there are new lines: an empty text gives one empty line, and
        // "a\n" gives "a" and an empty one.
        const size_t newline = text.find('\n', from);
        std::string_view paragraph =
            text.substr(from, newline == std::string_view::npos ? std::string_view::npos : newline - from);
        if (!paragraph.empty() && paragraph.back() == '\r')
        {
            paragraph.remove_suffix(1);
        }
        // Empty paragraphs take the other branch, which keeps blank lines.
        if (maxWidth > 0.0f && !std::isnan(maxWidth) && !paragraph.empty())
        {
            BreakParagraph(paragraph, fontSize, maxWidth, metrics, lines);
        }
        else
        {
            lines.emplace_back(paragraph);
        }
        if (newline == std::string_view::npos)
        {
            break;
        }
        from = newline + 1;
    }
    return lines;
}

TextLayoutResult TextLayout::Layout(std::string_view text, const TextLayoutSettings& settings,
                                    IFontMetrics& metrics)
{
    TextLayoutResult result;
    const int32_t fontSize = std::max(1, settings.fontSize);
    const float width = settings.size.x;
    const float height = settings.size.y;
    std::vector<std::string> lines = BreakLines(text, fontSize, settings.wrap ? width : 0.0f, metrics);
    result.lineHeight = metrics.LineHeight(fontSize);
    const float step = result.lineHeight * settings.lineSpacing;

    // A step of zero or less would make the division below meaningless, so nothing is dropped
    // then.
    if (settings.truncate && step > 0.0f && lines.size() > 1)
    {
        // Half a pixel of slack, so a rectangle sized for n lines keeps n despite rounding.
        const float room = height - result.lineHeight + 0.5f;
        // The first line needs a full line height and each further one a step. With both at 40, a
        // height of 100 leaves 60.5, and floor(60.5 / 40) + 1 keeps 2 lines; a height of 120 keeps
        // 3.
        const size_t fit = room < 0.0f ? 1 : static_cast<size_t>(std::floor(room / step)) + 1;
        if (fit < lines.size())
        {
            lines.resize(std::max<size_t>(1, fit));
            result.truncated = true;
        }
    }

    const size_t count = lines.size();
    // Spacing applies between line tops only, so the last line adds its plain height.
    result.height = count == 0 ? 0.0f : step * static_cast<float>(count - 1) + result.lineHeight;
    float top = 0.0f;
    switch (settings.alignment)
    {
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight:
        // Negative when the lines are taller than the rectangle, so the excess spills equally
        // above and below.
        top = (height - result.height) * 0.5f;
        break;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight:
        top = height - result.height;
        break;
    default:
        break;
    }
    for (size_t i = 0; i < count; ++i)
    {
        TextLine line;
        line.width = metrics.Measure(lines[i], fontSize);
        switch (settings.alignment)
        {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            line.x = (width - line.width) * 0.5f;
            break;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            line.x = width - line.width;
            break;
        default:
            break;
        }
        line.top = top + step * static_cast<float>(i);
        // Moved only after measuring; lines[i] must not be read after this.
        line.text = std::move(lines[i]);
        result.width = std::max(result.width, line.width);
        result.lines.push_back(std::move(line));
    }
    return result;
}

} // namespace engine
