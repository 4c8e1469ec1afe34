#pragma once

#include <string_view>

namespace framework
{

// Walks the lines of a text split on LF, CR or CRLF, numbered from 1; a UTF-8 byte-order mark at the
// start belongs to no line. Stops early when fn returns false; returns whether the walk reached the end.
template <class Fn> bool ForEachLine(std::string_view text, Fn&& fn)
{
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    size_t position = text.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0;
    int lineNumber = 0;
    while (position < text.size())
    {
        size_t end = text.find_first_of("\r\n", position);
        if (end == std::string_view::npos)
        {
            end = text.size();
        }
        const std::string_view line = text.substr(position, end - position);
        position = end;
        if (position < text.size())
        {
            const bool crlf =
                text[position] == '\r' && position + 1 < text.size() && text[position + 1] == '\n';
            position += crlf ? 2 : 1;
        }
        ++lineNumber;
        if (!fn(line, lineNumber))
        {
            return false;
        }
    }
    return true;
}

} // namespace framework
