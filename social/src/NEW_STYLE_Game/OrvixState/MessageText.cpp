/*
 * Reads two things from message texts byte by byte: the range of the first web link, and six date
 * numbers that are written out again in a language's order. Both accept a null text; the link
 * finder then reports -1, while the date writer returns before touching its output.
 */
#include "NEW_STYLE_Game/OrvixState/MessageText.h"

#include "Online/PN_API.h"
#include "System/StringManager.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace orvix {

namespace {

constexpr char kScheme[] = "http://";
constexpr int kSchemeLength = sizeof kScheme - 1;

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool SchemeAt(const char* text)
{
    // A terminator is a mismatch like any other, so this never reads past the text's end.
    for (int k = 0; k < kSchemeLength; ++k)
        if (Lower(text[k]) != kScheme[k])
            return false;
    return true;
}

bool EndsLink(char c)
{
    return c == '\r' || c == '\n' || c == '\t' || c == ' ';
}

constexpr int kDateFields = 6;
// Longer numbers than this are cut before they are read.
constexpr int kMessageNumberSize = 16;

bool IsSeparator(char c)
{
    return c == '-' || c == ':' || c == ' ' || c == '/';
}

// Year, month, day, hour, minute, second.
void ReadDateFields(const char* text, int16_t fields[kDateFields])
{
    const char* p = text;
    for (int i = 0; i < kDateFields; ++i) {
        // The blank that ended the previous number is stepped over below; skipping the rest here
        // means two blanks between date and time cost no field.
        while (*p == ' ')
            ++p;
        char number[kMessageNumberSize] = {};
        for (int n = 0; *p && !IsSeparator(*p); ++p)
            if (n < kMessageNumberSize - 1)
                number[n++] = *p;
        fields[i] = int16_t(PN_API_ATOI(number));
        // Fields not reached keep the caller's zeros, and returning here keeps p from stepping
        // past the terminator.
        if (!*p)
            return;
        ++p;
    }
}

const char* Lead(int n)
{
    return n <= 9 ? "0" : "";
}

} // namespace

void checkHttpLink(const char* text, int& start, int& end)
{
    start = end = -1;
    if (!text)
        return;
    const int length = int(std::strlen(text));
    for (int i = 0; i < length - kSchemeLength; ++i) {
        if (!SchemeAt(text + i))
            continue;
        start = i;
        end = length;
        for (int j = i + kSchemeLength; j < length; ++j)
            if (EndsLink(text[j])) {
                end = j;
                break;
            }
        return;
    }
}

void GetDateTimeStrByLang(const char* text, char* out, int size, int language)
{
    if (!text || !*text || !out || size < 1)
        return;
    if (language == -1)
        language = GetLanguageSlot();
    if (language < 0 || language > 5)
        return;
    int16_t f[kDateFields] = {};
    ReadDateFields(text, f);
    const int year = f[0], month = f[1], day = f[2], hour = f[3], minute = f[4], second = f[5];
    const bool monthFirst = language <= 1;
    const int first = monthFirst ? month : day, middle = monthFirst ? day : month;
    // "2024-3-5 7:08:09" becomes "03/05/2024 07:08:09" in slot 0 and "05.03.2024 07:08:09" in slot
    // 2. Both formats take the same arguments in the same order.
    const char* format = language == 2 ? "%s%d.%s%d.%s%d %s%d:%s%d:%s%d" : "%s%d/%s%d/%s%d %s%d:%s%d:%s%d";
    std::snprintf(out, size_t(size), format, Lead(first), first, Lead(middle), middle, Lead(year), year, Lead(hour),
                  hour, Lead(minute), minute, Lead(second), second);
}

} // namespace orvix
