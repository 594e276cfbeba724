/*
 * Passes the editing events of a one-line control to its delegate; without one, edits are allowed
 * and the return key does nothing.
 */
#include "platform/views/TextField.h"

namespace platform {

void TextField::returnKey()
{
    if (m_delegate)
        m_delegate->textFieldShouldReturn(*this);
}

bool TextField::shouldChange(size_t location, size_t length, const std::string& replacement)
{
    return !m_delegate || m_delegate->textFieldShouldChange(*this, location, length, replacement);
}

void TextField::didBeginEditing()
{
    // setText does not go through shouldChange, so the delegate cannot refuse this clearing.
    if (m_clearsOnBeginEditing)
        setText({});
    if (m_delegate)
        m_delegate->textFieldDidBeginEditing(*this);
}

void TextField::didEndEditing()
{
    if (m_delegate)
        m_delegate->textFieldDidEndEditing(*this);
}

} // namespace platform
