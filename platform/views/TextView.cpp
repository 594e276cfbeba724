/*
 * Hands the editing events of a multi-line control to its delegate; with none set, edits are
 * allowed and editing starts and ends unannounced.
 */
#include "platform/views/TextView.h"

namespace platform {

bool TextView::shouldChange(size_t location, size_t length, const std::string& replacement)
{
    return !m_delegate || m_delegate->textViewShouldChange(*this, location, length, replacement);
}

void TextView::didBeginEditing()
{
    if (m_delegate)
        m_delegate->textViewDidBeginEditing(*this);
}

void TextView::didEndEditing()
{
    if (m_delegate)
        m_delegate->textViewDidEndEditing(*this);
}

} // namespace platform
