#include "System/COrvixImage.h"

namespace orvix {

namespace {

// log2 of value when it is a power of two that fits a nibble, else -1.
int NibbleLog2(int value)
{
    for (int bit = 0; bit < 16; ++bit) {
        if (value == 1 << bit)
            return bit;
    }
    return -1;
}

} // namespace

void COrvixImage::SetSize(int width, int height, int pitch)
{
    m_width = static_cast<uint16_t>(width);
    m_height = static_cast<uint16_t>(height);
    m_pitch = pitch;
    const int pitchLog = NibbleLog2(pitch), heightLog = NibbleLog2(height);
    m_sizeCode = pitchLog < 0 || heightLog < 0 ? 255 : static_cast<uint8_t>(heightLog << 4 | pitchLog);
}

} // namespace orvix
