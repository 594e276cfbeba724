/*
 * Turns the bytes of a text into code points and code points back into UTF-8. Decoding first picks
 * a decoder from the leading byte-order mark, then runs it over the bytes after the mark. Both
 * directions use the same test for valid code points, so a surrogate or an out-of-range value
 * comes out as the replacement character whichever way it travels.
 */
#include "io/CTextEncoding.h"

namespace engine {
namespace io {

static_assert(sizeof(wchar_t) == 4, "wide texts hold whole code points");

namespace {

bool isScalarValue(u32 codePoint)
{
    // The range D800 to DFFF is reserved for the halves of UTF-16 pairs and is no character by
    // itself.
    return codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
}

// One UTF-8 sequence at bytes[position]; moves the position past it (past a
// single byte when the sequence is malformed).
u32 decodeUTF8(const u8* bytes, u32 size, u32& position)
{
    const u8 lead = bytes[position++];
    if (lead < 0x80)
        return lead;
    u32 continuations;
    u32 codePoint;
    // The least value that needs this many bytes. It exposes overlong forms: C0 80 decodes to 0,
    // which is below 0x80, and is replaced.
    u32 smallest;
    if ((lead & 0xE0) == 0xC0) {
        continuations = 1;
        codePoint = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        continuations = 2;
        codePoint = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        continuations = 3;
        codePoint = lead & 0x07;
        smallest = 0x10000;
    } else {
        return CTextEncoding::ReplacementCharacter;
    }
    // The position is already past the lead byte and at most size, so the subtraction cannot wrap.
    if (size - position < continuations)
        return CTextEncoding::ReplacementCharacter;
    // A failure in this loop returns before the position moves on, so the offending byte is
    // decoded afresh: E2 41 gives a replacement character and then 'A'.
    for (u32 i = 0; i < continuations; ++i) {
        const u8 next = bytes[position + i];
        if ((next & 0xC0) != 0x80)
            return CTextEncoding::ReplacementCharacter;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    position += continuations;
    return codePoint >= smallest && isScalarValue(codePoint) ? codePoint : CTextEncoding::ReplacementCharacter;
}

u32 unit16(const u8* bytes, bool bigEndian)
{
    return bigEndian ? (u32(bytes[0]) << 8 | bytes[1]) : (u32(bytes[1]) << 8 | bytes[0]);
}

void decodeUTF16(const u8* bytes, u32 size, bool bigEndian, core::array<u32>& out)
{
    // A last odd byte that makes no full unit is ignored.
    for (u32 position = 0; position + 2 <= size; position += 2) {
        const u32 unit = unit16(bytes + position, bigEndian);
        if (unit >= 0xD800 && unit < 0xDC00 && position + 4 <= size) {
            const u32 low = unit16(bytes + position + 2, bigEndian);
            if (low >= 0xDC00 && low < 0xE000) {
                // Each half carries ten bits above 0x10000: D83D DE00 gives 0x10000 + 0xF400 +
                // 0x200 = 0x1F600.
                out.push_back(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                // Steps over the low half; the loop itself steps over the high one.
                position += 2;
                continue;
            }
        }
        // A half without its partner is replaced alone, and the unit after it is examined on its
        // own.
        out.push_back(isScalarValue(unit) ? unit : CTextEncoding::ReplacementCharacter);
    }
}

void decodeUTF32(const u8* bytes, u32 size, bool bigEndian, core::array<u32>& out)
{
    for (u32 position = 0; position + 4 <= size; position += 4) {
        const u8* b = bytes + position;
        const u32 value = bigEndian ? (u32(b[0]) << 24 | u32(b[1]) << 16 | u32(b[2]) << 8 | b[3])
                                    : (u32(b[3]) << 24 | u32(b[2]) << 16 | u32(b[1]) << 8 | b[0]);
        out.push_back(isScalarValue(value) ? value : CTextEncoding::ReplacementCharacter);
    }
}

bool hasMark(const u8* bytes, u32 size, const u8* mark, u32 markSize)
{
    if (size < markSize)
        return false;
    for (u32 i = 0; i < markSize; ++i)
        if (bytes[i] != mark[i])
            return false;
    return true;
}

} // namespace

void CTextEncoding::decode(const u8* bytes, u32 size, core::array<u32>& out)
{
    static const u8 utf32LE[] = { 0xFF, 0xFE, 0x00, 0x00 };
    static const u8 utf32BE[] = { 0x00, 0x00, 0xFE, 0xFF };
    static const u8 utf16LE[] = { 0xFF, 0xFE };
    static const u8 utf16BE[] = { 0xFE, 0xFF };
    static const u8 utf8[] = { 0xEF, 0xBB, 0xBF };
    // UTF-32 LE first: its mark begins with the UTF-16 LE one.
    if (hasMark(bytes, size, utf32LE, 4))
        return decodeUTF32(bytes + 4, size - 4, false, out);
    if (hasMark(bytes, size, utf32BE, 4))
        return decodeUTF32(bytes + 4, size - 4, true, out);
    if (hasMark(bytes, size, utf16LE, 2))
        return decodeUTF16(bytes + 2, size - 2, false, out);
    if (hasMark(bytes, size, utf16BE, 2))
        return decodeUTF16(bytes + 2, size - 2, true, out);
    u32 position = hasMark(bytes, size, utf8, 3) ? 3 : 0;
    while (position < size)
        out.push_back(decodeUTF8(bytes, size, position));
}

void CTextEncoding::appendUTF8(core::stringc& out, u32 codePoint)
{
    if (!isScalarValue(codePoint))
        codePoint = ReplacementCharacter;
    if (codePoint < 0x80) {
        out += c8(codePoint);
        return;
    }
    c8 bytes[4];
    u32 count;
    if (codePoint < 0x800) {
        bytes[0] = c8(0xC0 | (codePoint >> 6));
        count = 2;
    } else if (codePoint < 0x10000) {
        bytes[0] = c8(0xE0 | (codePoint >> 12));
        count = 3;
    } else {
        bytes[0] = c8(0xF0 | (codePoint >> 18));
        count = 4;
    }
    // Continuation bytes take six bits each, highest first. U+20AC has count 3: the lead is E2,
    // then shifts of 6 and 0 give 82 and AC.
    for (u32 i = 1; i < count; ++i)
        bytes[i] = c8(0x80 | ((codePoint >> (6 * (count - 1 - i))) & 0x3F));
    out.append(bytes, count);
}

void CTextEncoding::appendUTF8(core::stringc& out, const wchar_t* text)
{
    if (!text)
        return;
    for (; *text; ++text)
        appendUTF8(out, u32(*text));
}

} // namespace io
} // namespace engine
