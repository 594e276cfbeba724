/*
 * Expands a printf-style format with script values, copying plain text and handling one conversion
 * at a time. Parse rebuilds each conversion as a small bounded format, FormatValue prints one
 * value with it into a local buffer, and Output appends the result, dropping what no longer fits.
 * Values are taken in order, one for each known conversion.
 */
#include "Game/Scripts/ScriptFormatter.h"

#include <cstdio>
#include <cstring>

namespace {

// Widths and precisions beyond the longest text slot serve no purpose.
constexpr int kMaxField = 127;

// Keeps m_length at most m_capacity - 1 and the text terminated after each step. The capacity must
// be at least 1, or the computation of the room left would wrap around.
class Output
{
public:
    Output(char* out, size_t capacity) : m_out(out), m_capacity(capacity) { Terminate(); }

    void Append(const char* text, size_t length)
    {
        const size_t room = m_capacity - 1 - m_length;
        const size_t n = length < room ? length : room;
        std::memcpy(m_out + m_length, text, n);
        m_length += n;
        Terminate();
    }

private:
    void Terminate() { m_out[m_length] = 0; }

    char* m_out;
    size_t m_capacity;
    size_t m_length = 0;
};

// One parsed conversion: its flags, width and precision rebuilt as a format
// of our own, and its conversion character.
struct Conversion
{
    // The longest case is '%', 5 flags, 3 width digits, '.', 3 precision digits, the type and the
    // terminator: 15 bytes.
    char m_format[24];
    char m_type = 0;
    const char* m_end = nullptr;
};

int ReadField(const char*& p)
{
    int value = 0;
    while (*p >= '0' && *p <= '9') {
        // Adding stops once the limit is passed, so a long run of digits cannot overflow, yet all
        // of them are stepped over: "500" gives 127.
        if (value <= kMaxField)
            value = value * 10 + (*p - '0');
        ++p;
    }
    return value > kMaxField ? kMaxField : value;
}

// Parses the conversion that starts after a '%' at `p`.
Conversion Parse(const char* p)
{
    Conversion c;
    char flags[8];
    int numFlags = 0;
    // strchr also finds the terminator, so the end of the format is tested first.
    while (*p && std::strchr("-+ 0#", *p)) {
        if (numFlags < 5)
            flags[numFlags++] = *p;
        ++p;
    }
    flags[numFlags] = 0;
    const int width = ReadField(p);
    int precision = -1;
    if (*p == '.') {
        ++p;
        precision = ReadField(p);
    }
    // Length modifiers are dropped because FormatValue passes an int, a double or a text: "%ld"
    // becomes "%0d", where a kept 'l' would make snprintf read a long.
    while (*p && std::strchr("hlLqjzt", *p))
        ++p;
    c.m_type = *p;
    // A format that ends inside a conversion leaves m_end on the terminator, so the loop in Format
    // stops there.
    c.m_end = *p ? p + 1 : p;
    if (precision >= 0)
        std::snprintf(c.m_format, sizeof c.m_format, "%%%s%d.%d%c", flags, width, precision, c.m_type);
    else
        std::snprintf(c.m_format, sizeof c.m_format, "%%%s%d%c", flags, width, c.m_type);
    return c;
}

bool IsIntegerType(char type)
{
    return type && std::strchr("diouxXc", type);
}

bool IsFloatType(char type)
{
    return type && std::strchr("eEfFgGaA", type);
}

// Formats one value; returns the length written to `text`, 0 when the value
// does not suit the conversion.
int FormatValue(const Conversion& c, const Token& value, char* text, size_t size)
{
    int written = 0;
    if (value.m_type == Token::kNumber && IsIntegerType(c.m_type))
        written = std::snprintf(text, size, c.m_format, TruncateToInt(value.AsFloat()));
    else if (value.m_type == Token::kNumber && IsFloatType(c.m_type))
        written = std::snprintf(text, size, c.m_format, static_cast<double>(value.AsFloat()));
    else if (c.m_type == 's' && value.AsString())
        written = std::snprintf(text, size, c.m_format, value.AsString());
    if (written < 0)
        return 0;
    // snprintf returns the length it wanted, which can exceed the buffer; the cut length keeps
    // Append inside the text.
    return written < static_cast<int>(size) ? written : static_cast<int>(size) - 1;
}

} // namespace

void ScriptFormatter::Format(char* out, size_t capacity, const char* format, const Token* values, int count)
{
    if (!out || capacity == 0)
        return;
    Output output(out, capacity);
    if (!format)
        return;
    int next = 0;
    const char* p = format;
    while (*p) {
        const char* percent = std::strchr(p, '%');
        if (!percent) {
            output.Append(p, std::strlen(p));
            return;
        }
        output.Append(p, static_cast<size_t>(percent - p));
        if (percent[1] == '%') {
            output.Append("%", 1);
            p = percent + 2;
            continue;
        }
        const Conversion c = Parse(percent + 1);
        if (IsIntegerType(c.m_type) || IsFloatType(c.m_type) || c.m_type == 's') {
            if (next < count) {
                char text[2 * kMaxField + 64];
                // A value of the wrong type is still used up: "%d%s" with two texts prints just
                // the second.
                output.Append(text, static_cast<size_t>(FormatValue(c, values[next++], text, sizeof text)));
            }
        } else {
            output.Append(percent, static_cast<size_t>(c.m_end - percent));
        }
        p = c.m_end;
    }
}
