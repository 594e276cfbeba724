#pragma once
// The pack index at the start of the bundle's "textures": a 32-bit count P,
// then P entries of a 15-byte zero-padded pack name and the 32-bit offset of
// the pack in the same file. The packs' own records follow at their offsets.

#include <cstdint>
#include <vector>

namespace vuv {

class VUVPackIndex
{
public:
    struct Entry
    {
        char name[16]; // at most 14 characters and a zero
        int32_t offset;
    };

    // Reads the index of "textures" (bundle, then Documents). A count below 0
    // or beyond the file, an unterminated or refused name or an offset outside
    // the file leaves the index empty; false then.
    static bool ReadPackIndex();
    static void FreePackIndex();

    // The entry of that pack name, or null.
    static const Entry* find(const char* name);
    static int32_t s_packCount;
    static std::vector<Entry> s_packs;
};

} // namespace vuv
