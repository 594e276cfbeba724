#include "platform/text/Utf8.h"

namespace platform {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// What a lead byte says of its sequence: its length in bytes (0 for a byte
// that starts none), its payload bits and the least code point that length
// may carry (longer forms of shorter code points are malformed).
struct Lead
{
    size_t length;
    char32_t bits;
    char32_t least;
};

Lead readLead(unsigned char byte)
{
    if (byte < 0x80)
        return { 1, byte, 0 };
    if ((byte & 0xE0) == 0xC0)
        return { 2, byte & 0x1Fu, 0x80 };
    if ((byte & 0xF0) == 0xE0)
        return { 3, byte & 0x0Fu, 0x800 };
    if ((byte & 0xF8) == 0xF0)
        return { 4, byte & 0x07u, 0x10000 };
    return { 0, 0, 0 };
}

} // namespace

char32_t nextCodePoint(std::string_view text, size_t& pos)
{
    const Lead lead = readLead(static_cast<unsigned char>(text[pos]));
    char32_t code = lead.bits;
    bool valid = lead.length > 0 && pos + lead.length <= text.size();
    for (size_t i = 1; valid && i < lead.length; ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[pos + i]);
        valid = (byte & 0xC0) == 0x80;
        code = (code << 6) | (byte & 0x3Fu);
    }
    valid = valid && code >= lead.least && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    pos += valid ? lead.length : 1;
    return valid ? code : REPLACEMENT;
}

} // namespace platform
