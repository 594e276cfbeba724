/*
 * Joins the texts in one buffer and notes where each ends; the first starts at 0, so the ends
 * alone locate them all.
 */
#include "packkit/OverlayStringTableWriter.h"

#include "packkit/ByteWriter.h"

namespace packkit {

bool OverlayStringTableWriter::add(const std::string& text)
{
    // Adding "ab" and then "c" gives the ends 3 and 5. The count is limited too, as it is written
    // as an int16.
    const size_t end = m_texts.size() + text.size() + 1;
    if (end > 0xFFFF || m_ends.size() >= 0x7FFF)
        return false;
    m_texts.insert(m_texts.end(), text.begin(), text.end());
    m_texts.push_back(0);
    m_ends.push_back(static_cast<uint16_t>(end));
    return true;
}

std::vector<uint8_t> OverlayStringTableWriter::offsets() const
{
    ByteWriter out;
    out.int16(static_cast<int16_t>(m_ends.size()));
    for (uint16_t end : m_ends)
        out.int16(static_cast<int16_t>(end));
    return out.bytes();
}

} // namespace packkit
