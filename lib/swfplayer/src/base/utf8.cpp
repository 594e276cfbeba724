/*
 * Converts between code points and UTF-8 sequences of one to six bytes, and prepares texts for
 * display in a bounded buffer. SEQUENCE_FORMS drives both directions: the decoder finds a row by
 * lead byte, the encoder by the length that utf8_encoded_length computes. format_utf_text works on
 * bytes and needs the table only to avoid ending a shortened text inside a character.
 */
#include "base/utf8.h"

#include <cstring>

namespace swfplayer {

namespace {

struct sequence_form
{
    unsigned char lead_mask; // bits that identify the lead byte
    unsigned char lead_pattern; // their value
    int continuation_bytes;
    unsigned int smallest; // below this the sequence is overlong
};

// Sequence lengths 2 to 6, by lead byte.
constexpr sequence_form SEQUENCE_FORMS[] = {
    { 0xE0, 0xC0, 1, 0x80 },     { 0xF0, 0xE0, 2, 0x800 },     { 0xF8, 0xF0, 3, 0x10000 },
    { 0xFC, 0xF8, 4, 0x200000 }, { 0xFE, 0xFC, 5, 0x4000000 },
};

// Answers null for bytes that start no longer sequence: ASCII, continuation bytes, 0xFE and 0xFF.
const sequence_form* form_of_lead(unsigned char lead)
{
    for (const sequence_form& form : SEQUENCE_FORMS) {
        if ((lead & form.lead_mask) == form.lead_pattern)
            return &form;
    }
    return nullptr;
}

bool is_excluded_three_byte_value(unsigned int c)
{
    return (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF;
}

bool is_continuation_byte(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// A space before these is turned into a no-break space.
bool breaks_away_from_word(char c)
{
    return c == '!' || c == ':' || c == ';' || c == '?';
}

// Length of the text after dropping a final character whose bytes were cut off.
int length_without_partial_character(const char* text, int length)
{
    int lead = length;
    while (lead > 0 && is_continuation_byte(static_cast<unsigned char>(text[lead - 1])))
        --lead;
    if (lead == 0)
        return length;
    --lead;
    const unsigned char lead_byte = static_cast<unsigned char>(text[lead]);
    if (lead_byte < 0x80)
        return length;
    const sequence_form* form = form_of_lead(lead_byte);
    // For E2 82 cut before its third byte, two bytes are present where three are needed, so the
    // length returned is that before E2.
    if (form && length - lead < 1 + form->continuation_bytes)
        return lead;
    return length;
}

} // namespace

unsigned int decode_next_unicode_character(const char** cursor)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(*cursor);
    const unsigned char lead = *p;
    if (lead == 0)
        return 0;
    ++p;
    *cursor = reinterpret_cast<const char*>(p);
    if (lead < 0x80)
        return lead;

    const sequence_form* form = form_of_lead(lead);
    if (!form)
        return REPLACEMENT_CHARACTER;

    // Keeps the lead byte's payload bits; each further byte adds six. E2 82 AC gives 2, then 130,
    // then 8364, which is U+20AC.
    unsigned int c = lead & static_cast<unsigned char>(~form->lead_mask);
    for (int i = 0; i < form->continuation_bytes; ++i, ++p) {
        *cursor = reinterpret_cast<const char*>(p);
        // The cursor already stands on this byte but not past it, so a terminator is never skipped
        // and a bad byte can start the next character.
        if (*p == 0)
            return 0;
        if (!is_continuation_byte(*p))
            return REPLACEMENT_CHARACTER;
        c = (c << 6) | (*p & 0x3F);
    }
    *cursor = reinterpret_cast<const char*>(p);

    // Without this check C0 80 would decode to 0, which callers take for the end of the text.
    if (c < form->smallest)
        return REPLACEMENT_CHARACTER;
    if (form->continuation_bytes == 2 && is_excluded_three_byte_value(c))
        return REPLACEMENT_CHARACTER;
    return c;
}

int utf8_encoded_length(unsigned int c)
{
    if (c < 0x80)
        return 1;
    if (c >= 0x80000000u)
        return 0;
    int length = 2;
    // Row length - 1 describes sequences one byte longer than length. U+20AC reaches 0x800 but not
    // 0x10000, so it stops at 3.
    while (length < 6 && c >= SEQUENCE_FORMS[length - 1].smallest)
        ++length;
    return length;
}

bool encode_unicode_character(char* buf, int buf_size, int* index, unsigned int c)
{
    const int length = utf8_encoded_length(c);
    // Subtracting from buf_size, after ruling out a negative index, avoids the overflow that
    // adding length to the index could cause.
    if (length == 0 || *index < 0 || length > buf_size - *index)
        return false;

    unsigned char* out = reinterpret_cast<unsigned char*>(buf + *index);
    if (length == 1) {
        out[0] = static_cast<unsigned char>(c);
    } else {
        const sequence_form& form = SEQUENCE_FORMS[length - 2];
        // The bits above the continuation bytes' share go into the lead: for U+20AC, 0xE0 |
        // (0x20AC >> 12) is 0xE2.
        out[0] = static_cast<unsigned char>(form.lead_pattern | (c >> (6 * (length - 1))));
        for (int i = 1; i < length; ++i)
            out[i] = static_cast<unsigned char>(0x80 | ((c >> (6 * (length - 1 - i))) & 0x3F));
    }
    *index += length;
    return true;
}

bool format_utf_text(const char* src, char* dst, int dst_size, int break_char)
{
    if (!dst || dst_size <= 0)
        return false;
    if (!src) {
        dst[0] = 0;
        return false;
    }

    static const char NO_BREAK_SPACE[] = { '\xC2', '\xA0' };
    static const char INVISIBLE_BREAK[] = { '\x11' };
    const int room = dst_size - 1; // the terminator always fits
    int written = 0;
    for (const char* p = src; *p; ++p) {
        const char* output = p;
        int output_length = 1;
        // Spaces are handled first, so a break_char equal to a space replaces nothing. Looking at
        // p[1] stays within the text, as it is at worst the terminator.
        if (*p == ' ') {
            if (breaks_away_from_word(p[1])) {
                output = NO_BREAK_SPACE;
                output_length = 2;
            }
        } else if (static_cast<signed char>(*p) == static_cast<signed char>(break_char)) {
            output = INVISIBLE_BREAK;
        }
        // Checked before copying, so a no-break space is written whole or not at all.
        if (output_length > room - written) {
            dst[length_without_partial_character(dst, written)] = 0;
            return false;
        }
        std::memcpy(dst + written, output, output_length);
        written += output_length;
    }
    dst[written] = 0;
    return true;
}

} // namespace swfplayer
