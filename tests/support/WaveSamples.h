#pragma once
// The 16-bit samples of a RIFF WAVE file's "data" chunk (what OpenAL's
// wave-file output writes, set to 16 bits): the chunks are walked from the
// header, and a data chunk cut short (a file still being written) gives the
// samples it holds.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace testsupport {

inline std::vector<int16_t> WaveSamples(const std::string& bytes)
{
    std::vector<int16_t> samples;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        uint32_t size = 0;
        std::memcpy(&size, &bytes[at + 4], 4);
        if (bytes.compare(at, 4, "data") == 0) {
            samples.resize(std::min<size_t>(size, bytes.size() - at - 8) / 2);
            std::memcpy(samples.data(), &bytes[at + 8], samples.size() * 2);
            break;
        }
        at += 8 + size + (size & 1);
    }
    return samples;
}

} // namespace testsupport
