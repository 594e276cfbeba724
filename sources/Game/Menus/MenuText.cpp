#include "Game/Menus/MenuText.h"

#include "base/utf8.h"

#include <string_view>

namespace {

// Calls visit(code, bytes) for each character of the text: an ASCII byte,
// or a decoded sequence with its bytes (code U+FFFD for a malformed byte,
// 0 for a sequence the end of the text cuts short).
template <class Visit>
void ForEachCharacter(const char* text, Visit visit)
{
    const char* at = text;
    while (*at) {
        const char* start = at;
        unsigned int code = static_cast<unsigned char>(*at);
        if (code < 0x80)
            ++at;
        else
            code = swfplayer::decode_next_unicode_character(&at); // a cut sequence leaves `at` on the end
        visit(code, std::string_view(start, static_cast<size_t>(at - start)));
    }
}

bool HasTwoByteCapital(unsigned int code)
{
    return (code >= 0xE0 && code <= 0xE5) || (code >= 0xE8 && code <= 0xEF) || (code >= 0xF2 && code <= 0xF6) ||
        (code >= 0xF9 && code <= 0xFC);
}

char BaseLetter(unsigned int code)
{
    struct Range
    {
        unsigned int first, last;
        char letter;
    };
    static const Range kRanges[] = { { 0xE0, 0xE5, 'a' }, { 0xE7, 0xE7, 'c' }, { 0xE8, 0xEB, 'e' }, { 0xEC, 0xEF, 'i' },
                                     { 0xF2, 0xF6, 'o' }, { 0xF9, 0xFC, 'u' }, { 0xFF, 0xFF, 'y' } };
    for (const Range& range : kRanges) {
        if (code >= range.first && code <= range.last)
            return range.letter;
    }
    return 'b';
}

} // namespace

namespace MenuText {

std::string UpperCase(const char* text)
{
    std::string upper;
    if (!text)
        return upper;
    ForEachCharacter(text, [&upper](unsigned int code, std::string_view bytes) {
        if (code >= 'a' && code <= 'z') {
            upper.push_back(static_cast<char>(code - 'a' + 'A'));
            return;
        }
        if (!HasTwoByteCapital(code)) {
            upper.append(bytes);
            return;
        }
        char capital[2];
        int length = 0;
        swfplayer::encode_unicode_character(capital, sizeof capital, &length, code - 32);
        upper.append(capital, static_cast<size_t>(length));
    });
    return upper;
}

std::string WithoutAccents(const char* text)
{
    std::string plain;
    if (!text)
        return plain;
    ForEachCharacter(text, [&plain](unsigned int code, std::string_view bytes) {
        // A sequence cut short (code 0) is a character like any other.
        if (static_cast<unsigned char>(bytes[0]) < 0x80)
            plain.append(bytes);
        else
            plain.push_back(BaseLetter(code));
    });
    return plain;
}

} // namespace MenuText
