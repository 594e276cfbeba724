#include "Soundtrack.h"

#include "packkit/Synth.h"
#include "packkit/WaveWriter.h"

#include <cmath>

namespace {

using packkit::Synth;
using Wave = Synth::Wave;

// IMA ADPCM blocks of 1024 bytes.
constexpr uint16_t kBlockBytes = 1024;
// The parts enter eight bars apart: drums and bass, then snare and chords,
// then the lead.
constexpr int kSectionBars = 8;

// C G Am F, and a tune over it in C; Am F C G slower, a tune in A minor.
const std::vector<Soundtrack::Track> kTracks = {
    { "BGM1.wav",
      "Kickflip Avenue",
      120.0,
      2,
      { { -9, false }, { -14, false }, { -12, true }, { -16, false } },
      { 7,  Soundtrack::kRest,
        10, Soundtrack::kRest,
        15, 14,
        10, Soundtrack::kRest,
        5,  Soundtrack::kRest,
        10, Soundtrack::kRest,
        14, 12,
        10, Soundtrack::kRest,
        3,  Soundtrack::kRest,
        7,  Soundtrack::kRest,
        12, 10,
        7,  Soundtrack::kRest,
        8,  Soundtrack::kRest,
        12, Soundtrack::kRest,
        15, Soundtrack::kRest,
        12, 10 } },
    { "BGM2.wav",
      "Late Session",
      96.0,
      1,
      { { -12, true }, { -16, false }, { -9, false }, { -14, false } },
      { 12,
        Soundtrack::kRest,
        Soundtrack::kRest,
        10,
        7,
        Soundtrack::kRest,
        5,
        7,
        8,
        Soundtrack::kRest,
        12,
        Soundtrack::kRest,
        10,
        8,
        7,
        Soundtrack::kRest,
        7,
        Soundtrack::kRest,
        10,
        12,
        15,
        Soundtrack::kRest,
        12,
        Soundtrack::kRest,
        10,
        Soundtrack::kRest,
        5,
        Soundtrack::kRest,
        7,
        Soundtrack::kRest,
        Soundtrack::kRest,
        Soundtrack::kRest } },
};

void PlayKick(Synth& kick, const Soundtrack::Track&, int, double at, double beat)
{
    for (int b = 0; b < 4; b += 2)
        kick.tone(Wave::Sine, 120.0, 45.0, 0.9, { 0.002, 18.0, 0.02 }, at + b * beat, 0.3);
}

void PlaySnare(Synth& snare, const Soundtrack::Track&, int bar, double at, double beat)
{
    if (bar < kSectionBars)
        return;
    for (int b = 1; b < 4; b += 2) {
        const double t = at + b * beat;
        snare.noise(uint32_t(bar * 4 + b), 0.5, { 0.001, 20.0, 0.02 }, t, 0.25)
            .tone(Wave::Sine, 200.0, 160.0, 0.3, { 0.001, 30.0 }, t, 0.1);
    }
}

void PlayHats(Synth& hats, const Soundtrack::Track&, int bar, double at, double beat)
{
    for (int b = 0; b < 4; ++b) {
        for (int half = 0; half < 2; ++half)
            hats.noise(uint32_t(1000 + bar * 8 + b * 2 + half), half ? 0.12 : 0.2, { 0.0005, 60.0 },
                       at + b * beat + half * beat / 2, beat / 2);
    }
}

void PlayBass(Synth& bass, const Soundtrack::Track& track, int bar, double at, double beat)
{
    const Soundtrack::Chord& chord = track.chords[bar % 4];
    for (int eighth = 0; eighth < 8; ++eighth) {
        const double hz = Synth::note(chord.root - 24 + (eighth % 4 == 3 ? 12 : 0));
        bass.tone(Wave::Saw, hz, hz, 0.35, { 0.005, 4.0, 0.03 }, at + eighth * beat / 2, beat / 2);
    }
}

void PlayChords(Synth& chords, const Soundtrack::Track& track, int bar, double at, double beat)
{
    if (bar < kSectionBars)
        return;
    const Soundtrack::Chord& chord = track.chords[bar % 4];
    for (int interval : { 0, chord.minor ? 3 : 4, 7 }) {
        const double hz = Synth::note(chord.root + interval);
        chords.tone(Wave::Saw, hz, hz, 0.08, { 0.06, 0.3, 0.25 }, at, 4 * beat)
            .tone(Wave::Triangle, hz, hz, 0.12, { 0.06, 0.3, 0.25 }, at, 4 * beat);
    }
}

// The melody's bar: each note rings until the next one or the bar's end.
void PlayLead(Synth& lead, const Soundtrack::Track& track, int bar, double at, double beat)
{
    if (bar < 2 * kSectionBars)
        return;
    const int* eighths = track.melody + 8 * (bar % 4);
    // The last section plays the tune an octave up.
    const int octave = bar >= 3 * kSectionBars ? 12 : 0;
    for (int i = 0; i < 8; ++i) {
        if (eighths[i] == Soundtrack::kRest)
            continue;
        int length = 1;
        while (i + length < 8 && eighths[i + length] == Soundtrack::kRest)
            ++length;
        const double hz = Synth::note(eighths[i] + octave);
        lead.tone(Wave::Square, hz, hz, 0.12, { 0.01, 2.5, 0.04 }, at + i * beat / 2, length * beat / 2);
    }
}

// A part of the band: how it plays a bar, the filter over the whole part
// (none at 0 Hz), and its level in a channel placed at `pan` from 0 (left)
// to 1 (right): gain + panGain x pan.
struct BandPart
{
    void (*play)(Synth& part, const Soundtrack::Track& track, int bar, double at, double beat);
    double lowPassHz;
    double highPassHz;
    double gain;
    double panGain;
};

// In the order they are mixed.
const BandPart kBandParts[] = {
    { PlayKick, 0.0, 0.0, 1.0, 0.0 },    { PlaySnare, 0.0, 150.0, 1.0, 0.0 },    { PlayBass, 700.0, 0.0, 1.0, 0.0 },
    { PlayHats, 0.0, 6000.0, 0.5, 0.4 }, { PlayChords, 2000.0, 0.0, 0.9, -0.4 }, { PlayLead, 3500.0, 0.0, 0.5, 0.4 },
};

} // namespace

const std::vector<Soundtrack::Track>& Soundtrack::Tracks()
{
    return kTracks;
}

int Soundtrack::Bars(const Track& track)
{
    const double round = 4 * 4 * 60.0 / track.beatsPerMinute;
    return 4 * static_cast<int>(std::ceil(kMinimumSeconds / round));
}

std::vector<uint8_t> Soundtrack::Encode(const Track& track)
{
    const double beat = 60.0 / track.beatsPerMinute;
    const int bars = Bars(track);
    const double seconds = bars * 4 * beat;
    // The parts are played one after another into one buffer, each mixed
    // into the channels before the next: three buffers of the track's
    // length instead of one a part, whose fresh pages cost more than the
    // playing.
    Synth part(kRate, seconds);
    std::vector<Synth> channels;
    channels.reserve(size_t(track.channels));
    for (int c = 0; c < track.channels; ++c)
        channels.emplace_back(kRate, seconds);
    for (const BandPart& p : kBandParts) {
        part.silence();
        for (int bar = 0; bar < bars; ++bar)
            p.play(part, track, bar, bar * 4 * beat, beat);
        if (p.lowPassHz > 0.0)
            part.lowPass(p.lowPassHz);
        if (p.highPassHz > 0.0)
            part.highPass(p.highPassHz);
        for (size_t c = 0; c < channels.size(); ++c) {
            const double pan = channels.size() == 1 ? 0.5 : double(c);
            channels[c].mix(part, 0.0, p.gain + p.panGain * pan);
        }
    }
    if (track.channels == 1)
        return packkit::WaveWriter::imaAdpcm(kRate, 1, kBlockBytes, channels[0].pcm());
    return packkit::WaveWriter::imaAdpcm(kRate, 2, kBlockBytes, Synth::stereo(channels[0], channels[1]));
}
