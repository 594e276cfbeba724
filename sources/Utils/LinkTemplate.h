#pragma once
// Link templates of the advertising services: placeholder names in upper
// case inside a fixed text. Values are percent-encoded and inserted in one
// pass, so a value is never read as another placeholder and never breaks the
// link. Shared by the game's store links and the catalogue's.

#include <string>

class LinkTemplate
{
public:
    struct Placeholder
    {
        const char* name;
        std::string value;
    };

    // prefix, then the template with every placeholder replaced by its
    // encoded value. Where one name begins another's text, list the longer
    // one first.
    static std::string fill(const std::string& prefix, const char* linkTemplate, const Placeholder* placeholders,
                            size_t count);
    // RFC 3986 unreserved characters stay; every other byte becomes %XX.
    static std::string percentEncode(const std::string& text);
};
