/*
 * Appends fields to one string and records any refusal in m_valid, which is never set back to
 * true. Callers can therefore chain Field calls and test IsValid once at the end.
 */
#include "online/TavrixRequestText.h"

#include "online/TavrixProtocol.h"

#include <cstring>

TavrixRequestText& TavrixRequestText::Field(const char* value)
{
    if (!value || std::strchr(value, tavrix::kFieldSeparator)) {
        m_valid = false;
        return *this;
    }
    // The text and its terminator must fit the size.
    if (m_text.size() + std::strlen(value) + 1 >= static_cast<size_t>(m_size)) {
        m_valid = false;
        return *this;
    }
    // Field("f").Field(1) yields "f|1|".
    m_text.append(value).push_back(tavrix::kFieldSeparator);
    return *this;
}

TavrixRequestText& TavrixRequestText::Field(int value)
{
    return Field(std::to_string(value).c_str());
}
