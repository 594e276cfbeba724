#pragma once
// Writes one string table of the social overlay: name + ".bin" (the texts,
// each ending with a zero byte, '|' standing for a line break) and
// name + ".off" (an int16 count, then for each text the uint16 offset just
// past its zero, where the next text starts).

#include <cstdint>
#include <string>
#include <vector>

namespace packkit {

class OverlayStringTableWriter
{
public:
    // False, adding nothing, when the texts would pass the 65535 bytes that
    // 16-bit offsets reach.
    bool add(const std::string& text);

    std::vector<uint8_t> offsets() const;
    const std::vector<uint8_t>& texts() const { return m_texts; }

private:
    std::vector<uint8_t> m_texts;
    std::vector<uint16_t> m_ends;
};

} // namespace packkit
