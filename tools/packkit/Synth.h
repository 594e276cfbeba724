#pragma once
// A small synthesizer for the generated sounds: one mono buffer of a fixed
// length that voices (an oscillator or noise, each under an envelope) are
// added into, filters that work on the whole buffer, and mixing of one
// buffer into another. Everything is deterministic: noise comes from a
// seeded generator, so the same recipe writes the same bytes.
//
//   Synth pop(22050, 0.12);
//   pop.noise(7, 0.5, { 0.001, 60.0 }).lowPass(2500.0);
//   pop.tone(Synth::Wave::Sine, 160.0, 60.0, 0.8, { 0.002, 30.0 });
//   std::vector<int16_t> samples = pop.pcm();

#include <cstddef>
#include <cstdint>
#include <vector>

namespace packkit {

class Synth
{
public:
    enum class Wave
    {
        Sine,
        Square,
        Saw,
        Triangle,
    };

    // The amplitude of a voice over its own time t: a linear rise over
    // `attack` seconds, then exp(-decay t); the last `release` seconds of the
    // voice fall linearly to silence.
    struct Envelope
    {
        double attack = 0.005;
        double decay = 0.0;
        double release = 0.0;

        double at(double t, double length) const;
    };

    Synth(int rate, double seconds);

    int rate() const { return m_rate; }
    double seconds() const { return static_cast<double>(m_samples.size()) / m_rate; }
    const std::vector<double>& samples() const { return m_samples; }

    // A wave gliding exponentially from `hz` to `hzEnd`, `gain` at its peak,
    // from `start` for `length` seconds (to the end when `length` <= 0).
    Synth& tone(Wave wave, double hz, double hzEnd, double gain, Envelope envelope, double start = 0.0,
                double length = 0.0);
    // White noise from the generator seeded with `seed`, placed as a tone.
    Synth& noise(uint32_t seed, double gain, Envelope envelope, double start = 0.0, double length = 0.0);
    // One-pole filters over the whole buffer, run twice (12 dB an octave).
    Synth& lowPass(double hz);
    Synth& highPass(double hz);
    // A wobble of the whole buffer's level: times 1 - depth + depth x a sine
    // of `hz`.
    Synth& tremolo(double hz, double depth);
    // `other` times `gain` added from `at` seconds on, cut at this end.
    Synth& mix(const Synth& other, double at = 0.0, double gain = 1.0);
    // Every sample back to zero, the length kept: one buffer then serves
    // one sound after another without fresh memory for each.
    Synth& silence();
    // Blends the last `seconds` into the first ones, so that the buffer
    // played in a loop has no seam; the buffer gets that much shorter.
    Synth& loopSeam(double seconds);

    // 16-bit samples, clipped at full scale.
    std::vector<int16_t> pcm() const;
    // Two buffers of one length as interleaved stereo 16-bit samples.
    static std::vector<int16_t> stereo(const Synth& left, const Synth& right);
    // Equal-tempered pitch: A4 = 440 Hz, `semitones` away.
    static double note(double semitones);

private:
    static double waveAt(Wave wave, double phase);
    // The sample range [first, last) a voice covers.
    void span(double start, double length, size_t& first, size_t& last) const;

    int m_rate;
    std::vector<double> m_samples;
};

} // namespace packkit
