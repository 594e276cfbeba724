#pragma once
// Copies a text into a fixed field of chars, cut to the field and always
// terminated (strncpy leaves a text that fills the field unterminated).

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

template <size_t N>
void CopyBounded(char (&field)[N], std::string_view text)
{
    static_assert(N > 0, "a field holds at least its terminator");
    const size_t length = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}
