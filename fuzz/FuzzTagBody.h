#pragma once
// A tag's body as a fuzz target builds it: the character's 16-bit
// little-endian id, then the fuzzed bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// Sized at once and copied: GCC 12 at -O3 takes an insert after a
// two-byte list for a write past the list's end.
inline std::vector<uint8_t> TagBodyWithId(uint16_t id, const uint8_t* body, size_t size)
{
    std::vector<uint8_t> tag(2 + size);
    tag[0] = uint8_t(id);
    tag[1] = uint8_t(id >> 8);
    std::copy_n(body, size, tag.begin() + 2);
    return tag;
}
