/*
 * Fills a format in a single pass that copies characters through a bounded writer and swaps in the
 * caller's arguments. Both public overloads only pack their arguments for Format, which does the
 * work.
 */
#include "NEW_STYLE_Game/FormatPackString.h"

#include <cstdio>

namespace orvix {

namespace {

// Writes into a buffer, dropping what does not fit.
class BoundedWriter
{
public:
    BoundedWriter(char* out, int size) : m_out(out), m_size(size) { }

    void Put(char c)
    {
        // One byte stays free for the terminator: size 4 takes three characters, size 0 none.
        if (m_length + 1 < m_size)
            m_out[m_length++] = c;
    }
    void Put(const char* text)
    {
        while (text && *text)
            Put(*text++);
    }
    int Finish()
    {
        if (m_size > 0)
            m_out[m_length] = '\0';
        return m_length;
    }

private:
    char* m_out;
    int m_size;
    int m_length = 0;
};

// The caller's arguments: texts for "%s" in order, or one number for "%d".
struct Arguments
{
    const char* texts[2];
    int textCount;
    const int* number;
};

int Format(char* out, int outSize, const char* format, Arguments args)
{
    if (!out)
        return 0;
    BoundedWriter writer(out, outSize);
    int nextText = 0;
    bool numberUsed = false;
    for (const char* p = format ? format : ""; *p; ++p) {
        // Once the texts are used up, a further "%s" falls to the last branch and is copied as it
        // stands.
        if (p[0] == '%' && p[1] == 's' && nextText < args.textCount) {
            writer.Put(args.texts[nextText++]);
            ++p;
        } else if (p[0] == '%' && p[1] == 'd' && args.number && !numberUsed) {
            // The longest 32-bit value, -2147483648, needs 11 characters and the terminator.
            char digits[16];
            std::snprintf(digits, sizeof digits, "%d", *args.number);
            writer.Put(digits);
            numberUsed = true;
            ++p;
        } else {
            writer.Put(*p);
        }
    }
    return writer.Finish();
}

} // namespace

int FormatPackString(char* out, int outSize, const char* format, const char* text, const char* second)
{
    // Without a second text the count is 1, so "%s, %s" with "A" gives "A, %s".
    return Format(out, outSize, format, Arguments{ { text, second }, second ? 2 : 1, nullptr });
}

int FormatPackString(char* out, int outSize, const char* format, int number)
{
    return Format(out, outSize, format, Arguments{ { nullptr, nullptr }, 0, &number });
}

} // namespace orvix
