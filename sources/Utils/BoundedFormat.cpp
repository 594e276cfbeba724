/*
 * Puts texts into format strings without printf, so a conversion can only draw on an argument that
 * was passed in. Format replaces the expected conversions in order and copies the rest;
 * FormatSingle wants exactly one conversion of the given letter and copies any other format
 * unchanged. Both cut the result to the capacity and end it with a zero, but write nothing when
 * the capacity is 0.
 */
#include "Utils/BoundedFormat.h"

#include <cstring>

namespace {

// Appends up to `n` bytes of `text` within the capacity left.
void Append(char* out, size_t capacity, size_t& length, const char* text, size_t n)
{
    // One byte is kept for the final zero: capacity 8 with 5 used leaves room for 2. Callers rule
    // out capacity 0, which would wrap around here.
    const size_t room = capacity - 1 - length;
    const size_t take = n < room ? n : room;
    std::memcpy(out + length, text, take);
    length += take;
}

// Whether the text's only conversion, besides "%%", is one "%" followed by
// the letter.
bool HasSingleConversion(const char* format, char conversion)
{
    int count = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%')
            continue;
        // A "%" at the very end leads to the terminating zero and returns false before the loop
        // can step past it.
        ++p;
        if (*p == conversion)
            ++count;
        else if (*p != '%')
            return false;
    }
    return count == 1;
}

} // namespace

size_t BoundedFormat::Format(char* out, size_t capacity, const char* format, const Arg* args, int count)
{
    if (capacity == 0)
        return 0;
    size_t length = 0;
    int next = 0;
    for (const char* p = format ? format : ""; *p && length + 1 < capacity;) {
        if (*p == '%' && next < count) {
            const size_t size = std::strlen(args[next].conversion);
            // Only the next argument is compared: if "%s" is expected, a "%d" before it is copied
            // as plain text. Inserted text is not searched for conversions.
            if (std::strncmp(p, args[next].conversion, size) == 0) {
                const char* text = args[next].text ? args[next].text : "";
                Append(out, capacity, length, text, std::strlen(text));
                p += size;
                ++next;
                continue;
            }
        }
        out[length++] = *p++;
    }
    out[length] = '\0';
    return length;
}

bool BoundedFormat::FormatSingle(char* out, size_t capacity, const char* format, char conversion, const char* text)
{
    if (capacity == 0)
        return false;
    const char* source = format ? format : "";
    size_t length = 0;
    const bool single = HasSingleConversion(source, conversion);
    if (!single) {
        Append(out, capacity, length, source, std::strlen(source));
    } else {
        for (const char* p = source; *p; ++p) {
            if (*p != '%') {
                Append(out, capacity, length, p, 1);
            } else if (*++p == '%') {
                Append(out, capacity, length, p, 1);
            } else {
                const char* value = text ? text : "";
                Append(out, capacity, length, value, std::strlen(value));
            }
        }
    }
    out[length] = '\0';
    return single;
}
