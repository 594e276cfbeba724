#include "VUV/VUVEmail.h"

#include <cstring>

namespace vuv {

namespace {

bool isSpecial(unsigned char c)
{
    return c != 0 && std::strchr("()<>@,;:\\\"[]", c) != nullptr;
}

bool isAtomByte(unsigned char c)
{
    return c >= 33 && c <= 126 && !isSpecial(c);
}

bool isPrintable(unsigned char c)
{
    return c >= 32 && c <= 126;
}

// Scans a quoted string whose opening mark is at text[0]; the position of the
// closing mark, or null when the string is invalid or unterminated.
const unsigned char* skipQuoted(const unsigned char* text)
{
    for (++text; *text != '"'; ++text) {
        if (*text == 0)
            return nullptr;
        if (*text == '\\') {
            ++text;
            if (*text != ' ' && !isPrintable(*text))
                return nullptr;
        } else if (!isPrintable(*text)) {
            return nullptr;
        }
    }
    return text;
}

// The at sign ending a valid local part, or null.
const unsigned char* scanLocalPart(const unsigned char* start)
{
    const unsigned char* c = start;
    for (; *c != 0 && *c != '@'; ++c) {
        const bool quoteMayOpen = c == start || c[-1] == '.' || c[-1] == '"';
        if (*c == '"' && quoteMayOpen) {
            c = skipQuoted(c);
            if (!c || (c[1] != '@' && c[1] != '.'))
                return nullptr;
        } else if (!isAtomByte(*c)) {
            return nullptr;
        }
    }
    if (*c != '@' || c == start || c[-1] == '.')
        return nullptr;
    return c;
}

bool isValidDomain(const unsigned char* domain)
{
    if (*domain == 0)
        return false;
    bool hasDot = false;
    for (const unsigned char* c = domain; *c != 0; ++c) {
        if (!isAtomByte(*c))
            return false;
        if (*c == '.') {
            if (c == domain || c[-1] == '.')
                return false;
            hasDot = true;
        }
    }
    return hasDot;
}

} // namespace

bool spc_email_isvalid(const char* address)
{
    if (!address)
        return false;
    const unsigned char* at = scanLocalPart(reinterpret_cast<const unsigned char*>(address));
    return at && isValidDomain(at + 1);
}

} // namespace vuv
