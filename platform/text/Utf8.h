#pragma once
// Reading UTF-8 texts one code point at a time.

#include <cstddef>
#include <string_view>

namespace platform {

// The code point at text[pos], moving pos past it. A malformed or cut
// sequence reads as U+FFFD and moves one byte, so every byte is passed once.
char32_t nextCodePoint(std::string_view text, size_t& pos);

} // namespace platform
