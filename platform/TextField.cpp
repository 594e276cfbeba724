/*
 * Edits a short ASCII text and tells the delegate when editing starts and ends; setText() goes
 * through insertText(), so both obey one filter and limit.
 */
#include "platform/TextField.h"

namespace platform {

void TextField::setText(const std::string& text)
{
    m_text.clear();
    insertText(text.c_str());
}

void TextField::insertText(const char* utf8)
{
    // Bytes of 0x80 and up fail the test whether char is signed or not, so a two-byte UTF-8 letter
    // vanishes whole.
    for (const char* p = utf8; p && *p && m_text.size() < MAX_LENGTH; ++p)
        if (*p >= 0x20 && *p < 0x7f)
            m_text.push_back(*p);
}

void TextField::deleteBackward()
{
    if (!m_text.empty())
        m_text.pop_back();
}

bool TextField::becomeFirstResponder()
{
    if (!isVisible())
        return false;
    if (!m_firstResponder) {
        m_firstResponder = true;
        if (m_delegate)
            m_delegate->textFieldDidBeginEditing(*this);
    }
    return true;
}

void TextField::resignFirstResponder()
{
    if (!m_firstResponder)
        return;
    m_firstResponder = false;
    if (m_delegate)
        m_delegate->textFieldDidEndEditing(*this);
}

} // namespace platform
