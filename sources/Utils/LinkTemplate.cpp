/*
 * Scans a template once, left to right, swapping placeholder names for percent-encoded values and
 * copying every other byte.
 */
#include "Utils/LinkTemplate.h"

#include <cstring>

std::string LinkTemplate::fill(const std::string& prefix, const char* linkTemplate, const Placeholder* placeholders,
                               size_t count)
{
    std::string link = prefix;
    for (const char* p = linkTemplate; *p;) {
        const Placeholder* found = nullptr;
        // The first entry that matches wins, so the array's order decides between names that begin
        // alike. Names must not be empty, or p would not advance.
        for (size_t i = 0; i < count && !found; ++i) {
            if (std::strncmp(p, placeholders[i].name, std::strlen(placeholders[i].name)) == 0)
                found = &placeholders[i];
        }
        if (found) {
            link += percentEncode(found->value);
            p += std::strlen(found->name);
        } else {
            link.push_back(*p++);
        }
    }
    return link;
}

std::string LinkTemplate::percentEncode(const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // The unsigned type keeps bytes from 128 up positive, so both hex indices stay within 0 to 15:
    // byte 0xE9 gives 14 and 9, "%E9".
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}
