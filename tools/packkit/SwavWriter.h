#pragma once
// Writes ".swav" sounds: a 40-byte header, the 4-byte initial ADPCM state
// (predictor, index, reserved), then 4-bit mono codes, two to a byte, low
// nibble first. The player skips the header; this writer fills it with a
// tag "SWAV", the rate 22050, the frame count and the data byte count
// (32-bit little-endian each), then zeros.

#include <cstdint>
#include <vector>

namespace packkit {

class SwavWriter
{
public:
    static constexpr int HEADER_SIZE = 40;
    static constexpr int RATE = 22050;

    // Mono samples encoded from a zero state; an odd count ends with a
    // silent code.
    static std::vector<uint8_t> encode(const std::vector<int16_t>& samples);
    // The header for `frames`, the initial state and the data bytes as
    // given (hostile ones too).
    static std::vector<uint8_t> file(int16_t predictor, uint8_t index, const std::vector<uint8_t>& data,
                                     int32_t frames);
};

} // namespace packkit
