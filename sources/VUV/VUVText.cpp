/*
 * Turns UTF-16 text into UTF-8, from raw bytes or from code units held in 16 or 32 bits.
 * utf8FromUtf16Bytes assembles byte pairs into units and hands them to appendUtf16, which settles
 * the surrogates before appendCodePoint writes one to four bytes. Nothing is kept between calls.
 */
#include "VUV/VUVText.h"

#include <vector>

namespace vuv {

namespace {

void appendCodePoint(std::string& out, uint32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | c >> 6);
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | c >> 12);
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | c >> 18);
        out += char(0x80 | (c >> 12 & 0x3F));
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

bool isHighSurrogate(uint32_t unit)
{
    return unit >= 0xD800 && unit < 0xDC00;
}
bool isLowSurrogate(uint32_t unit)
{
    return unit >= 0xDC00 && unit < 0xE000;
}

} // namespace

template <typename Unit>
void appendUtf16(std::string& out, const Unit* units, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const uint32_t unit = uint32_t(units[i]) & 0xFFFF;
        // Past the last unit next is 0, which is no low surrogate, so a high one at the end counts
        // as lone.
        const uint32_t next = i + 1 < count ? uint32_t(units[i + 1]) & 0xFFFF : 0;
        if (isHighSurrogate(unit) && isLowSurrogate(next)) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600,
            // written as F0 9F 98 80.
            appendCodePoint(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
            ++i;
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            appendCodePoint(out, 0xFFFD);
        } else {
            appendCodePoint(out, unit);
        }
    }
}

// The template's body is visible only in this source, so a further unit type needs its own
// instantiation here.
template void appendUtf16<uint16_t>(std::string&, const uint16_t*, size_t);
template void appendUtf16<uint32_t>(std::string&, const uint32_t*, size_t);

std::string utf8FromUtf16Bytes(const uint8_t* bytes, size_t size)
{
    std::vector<uint16_t> units(size / 2);
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = uint16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
    std::string out;
    appendUtf16(out, units.data(), units.size());
    return out;
}

} // namespace vuv
