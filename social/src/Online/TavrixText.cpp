/*
 * Copies into a zero-filled buffer, so even an empty text gets its terminator and counts as
 * present.
 */
#include "Online/TavrixText.h"

#include <algorithm>

namespace orvix {

void TavrixText::Assign(std::string_view text, size_t width, size_t capacity)
{
    const size_t length = std::min(text.size(), width);
    m_buffer.assign(std::max(length + 1, capacity), '\0');
    std::copy_n(text.data(), length, m_buffer.data());
}

} // namespace orvix
