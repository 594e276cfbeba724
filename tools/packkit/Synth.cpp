/*
 * Renders sound recipes into a buffer of doubles, converted to 16-bit samples at the end. Voices
 * add to what is there, while filters, tremolo and loopSeam rewrite the whole buffer, so the order
 * of calls matters: a filter affects the voices added before it and not those added later. Levels
 * may pass 1.0 in between, because clipping happens in pcm(). Voices and mix share span() to turn
 * seconds into sample ranges that stay inside the buffer.
 */
#include "packkit/Synth.h"

#include <algorithm>
#include <cmath>

namespace packkit {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A one-pole low-pass's smoothing factor for a cut-off at `hz`.
double Smoothing(double hz, int rate)
{
    // Grows from 0 towards 1 with the cut-off: 1000 Hz at a rate of 22050 gives about 0.248.
    return 1.0 - std::exp(-2.0 * kPi * hz / rate);
}

} // namespace

double Synth::Envelope::at(double t, double length) const
{
    // The three parts multiply, and the decay already runs during the attack. With no attack or
    // decay, a release of 0.1 and a length of 1, t = 0.95 gives 0.5.
    double amplitude = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
    amplitude *= std::exp(-decay * t);
    if (release > 0.0 && t > length - release)
        amplitude *= std::max(0.0, (length - t) / release);
    return amplitude;
}

Synth::Synth(int rate, double seconds)
    : m_rate(rate), m_samples(static_cast<size_t>(std::max(0L, std::lround(seconds * rate))), 0.0)
{
}

void Synth::span(double start, double length, size_t& first, size_t& last) const
{
    // A start past the end gives an empty range, and a negative one begins at sample 0 without
    // shortening the length.
    first = std::min(m_samples.size(), static_cast<size_t>(std::max(0.0, start) * m_rate));
    last = length > 0.0 ? std::min(m_samples.size(), first + static_cast<size_t>(length * m_rate)) : m_samples.size();
}

double Synth::waveAt(Wave wave, double phase)
{
    // Taking the floor leaves a position in [0, 1) within the cycle. The triangle runs from -1 at
    // 0 to 1 at 0.5 and back.
    const double cycle = phase - std::floor(phase);
    switch (wave) {
    case Wave::Square:
        return cycle < 0.5 ? 1.0 : -1.0;
    case Wave::Saw:
        return 2.0 * cycle - 1.0;
    case Wave::Triangle:
        return 1.0 - 4.0 * std::fabs(cycle - 0.5);
    case Wave::Sine:
        break;
    }
    return std::sin(2.0 * kPi * cycle);
}

Synth& Synth::tone(Wave wave, double hz, double hzEnd, double gain, Envelope envelope, double start, double length)
{
    size_t first = 0, last = 0;
    span(start, length, first, last);
    // Measured from the samples covered, so a voice cut by the buffer's end still completes its
    // glide and release there. Both pitches must be positive for the logarithm below.
    const double seconds = static_cast<double>(last - first) / m_rate;
    // The pitch moves by a constant ratio a second; the phase is its sum.
    const double glide = seconds > 0.0 ? std::log(hzEnd / hz) / seconds : 0.0;
    double phase = 0.0;
    for (size_t i = first; i < last; ++i) {
        const double t = static_cast<double>(i - first) / m_rate;
        m_samples[i] += gain * envelope.at(t, seconds) * waveAt(wave, phase);
        // Summing the momentary pitch keeps the wave continuous as it glides. From 160 to 60 Hz it
        // passes about 98 Hz halfway, the geometric mean.
        phase += hz * std::exp(glide * t) / m_rate;
    }
    return *this;
}

Synth& Synth::noise(uint32_t seed, double gain, Envelope envelope, double start, double length)
{
    size_t first = 0, last = 0;
    span(start, length, first, last);
    const double seconds = static_cast<double>(last - first) / m_rate;
    uint32_t state = seed;
    for (size_t i = first; i < last; ++i) {
        state = state * 1664525u + 1013904223u;
        // Uses the upper 24 bits, as the low bits of such a generator repeat quickly, and scales
        // them to [-1, 1).
        const double white = static_cast<double>(state >> 8) / (1u << 23) - 1.0;
        m_samples[i] += gain * envelope.at(static_cast<double>(i - first) / m_rate, seconds) * white;
    }
    return *this;
}

Synth& Synth::lowPass(double hz)
{
    const double a = Smoothing(hz, m_rate);
    for (int pass = 0; pass < 2; ++pass) {
        double y = 0.0;
        for (double& x : m_samples)
            x = y += a * (x - y);
    }
    return *this;
}

Synth& Synth::highPass(double hz)
{
    const double a = Smoothing(hz, m_rate);
    for (int pass = 0; pass < 2; ++pass) {
        double low = 0.0;
        for (double& x : m_samples) {
            // Tracks the low part and subtracts it, which leaves what lies above the cut-off.
            low += a * (x - low);
            x -= low;
        }
    }
    return *this;
}

Synth& Synth::tremolo(double hz, double depth)
{
    // A depth of 0.3 moves the level between 0.4 and 1, starting at 0.7.
    for (size_t i = 0; i < m_samples.size(); ++i)
        m_samples[i] *= 1.0 - depth + depth * std::sin(2.0 * kPi * hz * static_cast<double>(i) / m_rate);
    return *this;
}

Synth& Synth::mix(const Synth& other, double at, double gain)
{
    size_t first = 0, last = 0;
    // Length 0 selects everything up to the end. Samples are added one to one without resampling,
    // so both buffers should share a rate.
    span(at, 0.0, first, last);
    const size_t count = std::min(last - first, other.m_samples.size());
    for (size_t i = 0; i < count; ++i)
        m_samples[first + i] += gain * other.m_samples[i];
    return *this;
}

Synth& Synth::silence()
{
    std::fill(m_samples.begin(), m_samples.end(), 0.0);
    return *this;
}

Synth& Synth::loopSeam(double seconds)
{
    // At most half the buffer, so the head and the tail never overlap.
    const size_t overlap = std::min(m_samples.size() / 2, static_cast<size_t>(seconds * m_rate));
    const size_t tail = m_samples.size() - overlap;
    for (size_t i = 0; i < overlap; ++i) {
        const double in = static_cast<double>(i) / overlap;
        // With 1000 samples and an overlap of 100, the new first sample is the old sample 900,
        // which follows the new last one, old sample 899. The old beginning then fades in.
        m_samples[i] = in * m_samples[i] + (1.0 - in) * m_samples[tail + i];
    }
    m_samples.resize(tail);
    return *this;
}

std::vector<int16_t> Synth::pcm() const
{
    std::vector<int16_t> out;
    out.reserve(m_samples.size());
    for (double x : m_samples)
        out.push_back(static_cast<int16_t>(std::lround(std::clamp(x, -1.0, 1.0) * 32767.0)));
    return out;
}

std::vector<int16_t> Synth::stereo(const Synth& left, const Synth& right)
{
    const std::vector<int16_t> l = left.pcm(), r = right.pcm();
    std::vector<int16_t> out;
    out.reserve(2 * std::min(l.size(), r.size()));
    // The shorter side sets the length, and the rest of the longer one is dropped.
    for (size_t i = 0; i < std::min(l.size(), r.size()); ++i) {
        out.push_back(l[i]);
        out.push_back(r[i]);
    }
    return out;
}

double Synth::note(double semitones)
{
    // Twelve semitones double the pitch: 12 gives 880 Hz and -12 gives 220 Hz.
    return 440.0 * std::pow(2.0, semitones / 12.0);
}

} // namespace packkit
