#pragma once

#include <cstddef>
#include <string_view>

namespace engine::ui
{

// The code point starting at text[index]; index moves past it. A byte that does not start a valid
// sequence reads as itself (so damaged text still lays out, a character per byte).
char32_t DecodeUtf8(std::string_view text, size_t& index);

} // namespace engine::ui
