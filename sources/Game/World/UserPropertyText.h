#pragma once
// The user-property texts of level scene nodes: lines separated by any run
// of "\r" and "\n", each a keyword that matches at the start of the line,
// often followed by a number or a name. Texts are read whole, whatever
// their length.

#include <cstddef>
#include <string>
#include <string_view>

class UserPropertyText
{
public:
    // Calls visit(line) for every non-empty line, in order.
    template <typename Visit>
    static void ForEachLine(std::string_view text, Visit&& visit)
    {
        size_t start = 0;
        while (start < text.size()) {
            const size_t end = text.find_first_of("\r\n", start);
            const size_t stop = end == std::string_view::npos ? text.size() : end;
            if (stop > start)
                visit(text.substr(start, stop - start));
            start = stop + 1;
        }
    }
    // With a null text, nothing.
    template <typename Visit>
    static void ForEachLine(const char* text, Visit&& visit)
    {
        if (text)
            ForEachLine(std::string_view(text), visit);
    }

    static bool StartsWith(std::string_view line, std::string_view keyword)
    {
        return line.compare(0, keyword.size(), keyword) == 0;
    }
    static bool Contains(std::string_view line, std::string_view word)
    {
        return line.find(word) != std::string_view::npos;
    }

    // The number at the start of text as the C library's atoi reads it
    // (leading blanks, a sign, digits); values past 32 bits saturate.
    static int Number(std::string_view text);
    // The value at most maxLength characters long; a longer one is cut, with
    // a warning naming what it is and the node that gave it.
    static std::string Name(std::string_view value, size_t maxLength, const char* what, const char* nodeName);
};
