#pragma once
// Conversions between Unicode code points and the encodings of text files.

#include "core/array.h"
#include "core/string.h"

namespace engine {
namespace io {

class CTextEncoding
{
public:
    static constexpr u32 ReplacementCharacter = 0xFFFD;

    // Appends the code points of a text file to out: UTF-16 or UTF-32 of
    // either byte order when a byte-order mark says so, UTF-8 otherwise (a
    // UTF-8 mark is skipped). Malformed sequences and surrogates give the
    // replacement character.
    static void decode(const u8* bytes, u32 size, core::array<u32>& out);

    // Appends the UTF-8 bytes of one code point; values beyond Unicode give
    // the replacement character.
    static void appendUTF8(core::stringc& out, u32 codePoint);

    // Appends the UTF-8 bytes of a wide text (wchar_t holds code points).
    static void appendUTF8(core::stringc& out, const wchar_t* text);
};

} // namespace io
} // namespace engine
