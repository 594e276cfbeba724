// Feeds arbitrary bytes as a sound file through every decoder: as a WAVE
// file (PCM or IMA ADPCM by its format tag) and as a ".swav", read from
// memory through fmemopen. Each decoder is drained as a stream would drain
// it (looping and not, requests of a size the input picks) and decoded whole
// as the sound table decodes its click, checking that no call writes more
// frames than it was asked for.

#include "IO/Audio/CSoundDecoderADPCM.h"
#include "IO/Audio/CSoundDecoderMSWAV.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// Enough calls to pass the end of a small file and wrap.
constexpr int kCalls = 4;
constexpr int kMaxChannels = 2;
constexpr int kMaxRequest = 1 << 20;

FILE* OpenMemory(const uint8_t* data, size_t size)
{
    return size > 0 ? fmemopen(const_cast<uint8_t*>(data), size, "rb") : nullptr;
}

void Drain(ISoundDecoder& decoder, int request, bool loop)
{
    static std::vector<short> out(static_cast<size_t>(kMaxRequest) * kMaxChannels);
    for (int call = 0; call < kCalls; ++call) {
        const int frames = decoder.Decode(out.data(), request, loop);
        if (frames < 0 || frames > request)
            __builtin_trap();
        if (frames == 0 && !decoder.HasMoreData())
            break;
    }
    decoder.GoTo(0);
}

// As the sound table decodes a whole-buffer sound.
void DecodeWhole(ISoundDecoder& decoder)
{
    const int channels = decoder.GetChannel();
    const int total = decoder.GetTotalSamples();
    const int64_t size = std::max<int64_t>(decoder.GetPCMSize(), int64_t(total) * channels * 2);
    if (size <= 0 || size > (1 << 24))
        return;
    std::vector<char> bytes(static_cast<size_t>(size));
    decoder.Decode(reinterpret_cast<short*>(bytes.data()), total, false);
    decoder.GoTo(0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 16))
        return 0;
    // A 200 ms step of 1000 to 192000 Hz, from the input's size.
    const int request = 200 + static_cast<int>(size * 7919 % 38200);

    CSoundDecoderMSWAV wave(OpenMemory(data, size), "fuzz.wav");
    if (wave.IsValid() && (wave.GetChannel() < 1 || wave.GetChannel() > kMaxChannels))
        __builtin_trap();
    const int waveRequest = wave.GetNumSamplesPerDecode(request);
    if (waveRequest > 0 && waveRequest <= kMaxRequest) {
        Drain(wave, waveRequest, true);
        Drain(wave, waveRequest, false);
    }
    DecodeWhole(wave);

    CSoundDecoderADPCM swav(OpenMemory(data, size), "fuzz.swav");
    Drain(swav, request, true);
    Drain(swav, request, false);
    return 0;
}
