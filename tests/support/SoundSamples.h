#pragma once
// Small sounds the audio tests write: tones as 16-bit samples.

#include <cmath>
#include <cstdint>
#include <vector>

namespace soundtest {

// `frames` frames of a sine of `hz` at `rate`, the same on every channel
// but the second, which is inverted (so that swapped channels show). It
// fades in over 100 frames, as ADPCM starts from its smallest step.
inline std::vector<int16_t> Tone(int frames, int channels = 1, double hz = 440.0, int rate = 22050,
                                 double amplitude = 8000.0)
{
    std::vector<int16_t> samples;
    for (int i = 0; i < frames; ++i) {
        const double fade = i < 100 ? i / 100.0 : 1.0;
        const double value = fade * amplitude * std::sin(2.0 * M_PI * hz * i / rate);
        for (int channel = 0; channel < channels; ++channel)
            samples.push_back(static_cast<int16_t>(channel == 1 ? -value : value));
    }
    return samples;
}

} // namespace soundtest
