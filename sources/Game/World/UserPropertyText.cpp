/*
 * Reads numbers from property texts and limits the length of names, working on views that need no
 * terminator.
 */
#include "Game/World/UserPropertyText.h"

#include "Core/Logs.h"

#include <cstdint>
#include <limits>

int UserPropertyText::Number(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int64_t value = 0;
    // One more than the largest int, 2147483648, is the magnitude of the smallest, so -2147483648
    // converts exactly. Clamping after each digit keeps value * 10 well inside 64 bits however
    // many digits follow.
    const int64_t limit = int64_t(std::numeric_limits<int>::max()) + 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > limit)
            value = limit;
    }
    if (negative)
        return int(-value);
    // The positive range ends one lower, so a value held at the limit comes out as 2147483647.
    return value > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(value);
}

std::string UserPropertyText::Name(std::string_view value, size_t maxLength, const char* what, const char* nodeName)
{
    if (value.size() > maxLength) {
        Logs::warningf("the %s \"%.*s\" of the node \"%s\" is longer than %zu characters and is cut", what,
                       int(value.size()), value.data(), nodeName ? nodeName : "", maxLength);
        value = value.substr(0, maxLength);
    }
    return std::string(value);
}
