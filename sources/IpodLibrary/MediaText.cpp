/*
 * Formats library strings and cuts them to a buffer without splitting a UTF-8 character.
 */
#include "IpodLibrary/MediaText.h"

#include <cstring>

namespace media {

size_t SequenceLength(unsigned char lead)
{
    if (lead >= 0xF0 && lead <= 0xF7)
        return 4;
    // Leads 0xF8 and above fail the first test, arrive here and count as 1.
    if (lead >= 0xE0)
        return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

std::string FormatObjects(const char* format, const std::vector<std::string>& values)
{
    std::string text;
    size_t next = 0;
    for (const char* at = format; *at; ++at) {
        // Reading at[1] stays inside the format even at its last character, where it is the
        // terminator.
        if (at[0] == '%' && at[1] == '@') {
            if (next < values.size())
                text += values[next++];
            ++at;
        } else {
            text += *at;
        }
    }
    return text;
}

int CopyCut(char* out, std::string_view text, size_t maxBytes)
{
    size_t length = 0;
    while (length < text.size()) {
        const size_t sequence = SequenceLength(static_cast<unsigned char>(text[length]));
        // With 254 ASCII bytes followed by a 3-byte character, 254 + 3 exceeds 255, so the copy
        // ends at 254 bytes.
        if (length + sequence > maxBytes || length + sequence > text.size())
            break;
        length += sequence;
    }
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
    return static_cast<int>(length);
}

} // namespace media
