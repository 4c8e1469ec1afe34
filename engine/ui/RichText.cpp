#include "engine/ui/RichText.h"

#include "engine/assets/AssetFields.h"

#include <optional>

namespace engine
{
namespace
{
constexpr std::string_view s_OpenPrefix = "<color=";
constexpr std::string_view s_Close = "</color>";

bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

// Walks a text as tags and shown characters. A closing tag counts only while a colour is open.
class Scanner
{
public:
    enum class Kind
    {
        Character,
        Open,
        Close,
        End,
    };

    explicit Scanner(std::string_view text) : m_Text(text) {}

    // The next token: its kind and bytes are m_Text.substr(Begin(), m_At - Begin()).
    Kind Next()
    {
        m_Begin = m_At;
        if (m_At >= m_Text.size())
        {
            return Kind::End;
        }
        const std::string_view rest = m_Text.substr(m_At);
        if (m_Depth > 0 && rest.starts_with(s_Close))
        {
            m_At += s_Close.size();
            --m_Depth;
            return Kind::Close;
        }
        if (rest.starts_with(s_OpenPrefix))
        {
            const size_t end = rest.find('>');
            if (end != std::string_view::npos)
            {
                if (const std::optional<Color> color =
                        ParseHexColor(rest.substr(s_OpenPrefix.size(), end - s_OpenPrefix.size())))
                {
                    m_Color = *color;
                    m_At += end + 1;
                    ++m_Depth;
                    return Kind::Open;
                }
            }
        }
        ++m_At;
        while (m_At < m_Text.size() && IsContinuationByte(m_Text[m_At]))
        {
            ++m_At;
        }
        return Kind::Character;
    }

    size_t Begin() const { return m_Begin; }
    size_t At() const { return m_At; }
    int Depth() const { return m_Depth; }
    // The colour of the last opening tag.
    const Color& OpenedColor() const { return m_Color; }

private:
    std::string_view m_Text;
    size_t m_Begin = 0;
    size_t m_At = 0;
    int m_Depth = 0;
    Color m_Color;
};
} // namespace

RichTextParse RichText::Parse(std::string_view text)
{
    RichTextParse result;
    result.plain.reserve(text.size());
    std::vector<Color> open;
    Scanner scanner(text);
    for (Scanner::Kind kind = scanner.Next(); kind != Scanner::Kind::End; kind = scanner.Next())
    {
        switch (kind)
        {
        case Scanner::Kind::Open:
            open.push_back(scanner.OpenedColor());
            break;
        case Scanner::Kind::Close:
            open.pop_back();
            break;
        default:
        {
            const size_t begin = result.plain.size();
            result.plain.append(text.substr(scanner.Begin(), scanner.At() - scanner.Begin()));
            if (open.empty())
            {
                break;
            }
            // Characters of one colour next to each other share a span.
            if (!result.spans.empty() && result.spans.back().end == begin &&
                result.spans.back().color == open.back())
            {
                result.spans.back().end = result.plain.size();
            }
            else
            {
                result.spans.push_back({begin, result.plain.size(), open.back()});
            }
            break;
        }
        }
    }
    return result;
}

size_t RichText::VisibleLength(std::string_view text)
{
    size_t count = 0;
    Scanner scanner(text);
    for (Scanner::Kind kind = scanner.Next(); kind != Scanner::Kind::End; kind = scanner.Next())
    {
        count += kind == Scanner::Kind::Character ? 1 : 0;
    }
    return count;
}

std::string RichText::VisiblePrefix(std::string_view text, size_t count)
{
    Scanner scanner(text);
    size_t shown = 0;
    size_t cut = 0;
    int depthAtCut = 0;
    for (Scanner::Kind kind = scanner.Next(); kind != Scanner::Kind::End; kind = scanner.Next())
    {
        if (kind == Scanner::Kind::Character)
        {
            if (shown == count)
            {
                break;
            }
            ++shown;
        }
        // Tags right after the last shown character come along only when they close: an opening
        // tag with nothing typed in it yet would show nothing anyway.
        if (kind != Scanner::Kind::Open || shown < count)
        {
            cut = scanner.At();
            depthAtCut = scanner.Depth();
        }
        else
        {
            // Stop before an opening tag once the count is reached.
            break;
        }
    }
    std::string result(text.substr(0, cut));
    for (int i = 0; i < depthAtCut; ++i)
    {
        result.append(s_Close);
    }
    return result;
}

} // namespace engine
