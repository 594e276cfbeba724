/*
 * Packs mono samples into 4-bit codes two at a time, then puts the header and initial state before
 * them; encode hands its result to file, which also takes ready-made data directly.
 */
#include "packkit/SwavWriter.h"

#include "packkit/ByteWriter.h"
#include "packkit/ImaAdpcmEncoder.h"

namespace packkit {

std::vector<uint8_t> SwavWriter::encode(const std::vector<int16_t>& samples)
{
    ImaAdpcmEncoder encoder;
    std::vector<uint8_t> data;
    for (size_t i = 0; i < samples.size(); i += 2) {
        const uint8_t low = encoder.encode(samples[i]);
        // The encoder carries state from sample to sample, so the low nibble must be encoded
        // first. Three samples give two bytes, the last with a zero high nibble.
        const uint8_t high = i + 1 < samples.size() ? encoder.encode(samples[i + 1]) : 0;
        data.push_back(static_cast<uint8_t>(low | (high << 4)));
    }
    return file(0, 0, data, static_cast<int32_t>(samples.size()));
}

std::vector<uint8_t> SwavWriter::file(int16_t predictor, uint8_t index, const std::vector<uint8_t>& data,
                                      int32_t frames)
{
    ByteWriter out;
    out.raw(std::string("SWAV")).int32(RATE).int32(frames).int32(static_cast<int32_t>(data.size()));
    // The tag and three 32-bit numbers take 16 bytes, so 24 zeros fill the header.
    out.raw(std::vector<uint8_t>(HEADER_SIZE - 16, 0));
    out.int16(predictor).int8(index).int8(0);
    return out.raw(data).bytes();
}

} // namespace packkit
