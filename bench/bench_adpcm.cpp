// Decoding the game's ADPCM sounds as a stream does: requests of one 200 ms
// decode step, looping, from an IMA ADPCM stereo WAVE file (the soundtrack's
// format) and from a ".swav" file. Eight streams may share one 33 ms frame,
// so each request must decode at least 100 times faster than it plays: a
// 200 ms request in under 2 ms ("realtime_factor" >= 100). Decoding must
// not allocate.

#include "HeapCounter.h"
#include "IO/Audio/CSoundDecoderADPCM.h"
#include "IO/Audio/CSoundDecoderMSWAV.h"
#include "packkit/ByteWriter.h"
#include "packkit/SwavWriter.h"
#include "packkit/WaveWriter.h"
#include "support/ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr int kStepFrames = kRate / 5; // 200 ms
constexpr int kSeconds = 10;

std::vector<int16_t> Music(int channels)
{
    std::vector<int16_t> samples;
    for (int frame = 0; frame < kSeconds * kRate; ++frame) {
        for (int channel = 0; channel < channels; ++channel)
            samples.push_back(static_cast<int16_t>(9000.0 * std::sin(frame * (0.05 + 0.02 * channel)) +
                                                   3000.0 * std::sin(frame * 0.31)));
    }
    return samples;
}

void Measure(benchmark::State& state, ISoundDecoder& decoder, int request)
{
    std::vector<short> out(static_cast<size_t>(request) * 2);
    long frames = 0;
    const long before = benchsupport::heapAllocations();
    for (auto _ : state) {
        frames += decoder.Decode(out.data(), request, true);
        benchmark::DoNotOptimize(out.data());
    }
    if (benchsupport::heapAllocations() != before)
        state.SkipWithError("decoding allocated");
    state.SetItemsProcessed(frames);
    // Seconds of sound per second of decoding: how many times faster than
    // real time.
    state.counters["realtime_factor"] =
        benchmark::Counter(static_cast<double>(frames) / kRate, benchmark::Counter::kIsRate);
    state.counters["request_seconds"] = static_cast<double>(request) / kRate;
}

void BM_ImaStereoStep(benchmark::State& state)
{
    testsupport::ScratchFolder folder;
    const std::string path = folder.file("music.wav");
    packkit::ByteWriter::writeFile(path, packkit::WaveWriter::imaAdpcm(kRate, 2, 1024, Music(2)));
    CSoundDecoderMSWAV decoder(path.c_str());
    if (!decoder.IsValid()) {
        state.SkipWithError("the file was refused");
        return;
    }
    Measure(state, decoder, decoder.GetNumSamplesPerDecode(kStepFrames));
}
BENCHMARK(BM_ImaStereoStep);

void BM_SwavStep(benchmark::State& state)
{
    testsupport::ScratchFolder folder;
    const std::string path = folder.file("effect.swav");
    packkit::ByteWriter::writeFile(path, packkit::SwavWriter::encode(Music(1)));
    CSoundDecoderADPCM decoder(path.c_str());
    Measure(state, decoder, kStepFrames);
}
BENCHMARK(BM_SwavStep);

} // namespace
