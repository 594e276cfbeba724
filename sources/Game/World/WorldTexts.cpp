/*
 * Makes one-byte empty texts and shortens zero-terminated texts in place by writing an earlier
 * terminator, without reallocating the buffer.
 */
#include "Game/World/WorldTexts.h"

#include <cstring>

namespace WorldTexts {

std::unique_ptr<char[]> Empty()
{
    std::unique_ptr<char[]> text(new char[1]);
    text[0] = '\0';
    return text;
}

bool Cut(char* text, int maxLength)
{
    if (std::strlen(text) <= static_cast<size_t>(maxLength))
        return false;
    text[maxLength] = '\0';
    return true;
}

} // namespace WorldTexts
