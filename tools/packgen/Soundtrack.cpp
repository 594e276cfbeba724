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

// The band's parts, one buffer each, played bar by bar.
struct Band
{
    explicit Band(double seconds)
        : kick(Soundtrack::kRate, seconds), snare(Soundtrack::kRate, seconds), hats(Soundtrack::kRate, seconds),
          bass(Soundtrack::kRate, seconds), chords(Soundtrack::kRate, seconds), lead(Soundtrack::kRate, seconds)
    {
    }

    Synth kick, snare, hats, bass, chords, lead;
};

void PlayDrums(Band& band, int bar, double at, double beat)
{
    for (int b = 0; b < 4; ++b) {
        const double t = at + b * beat;
        if (b % 2 == 0)
            band.kick.tone(Wave::Sine, 120.0, 45.0, 0.9, { 0.002, 18.0, 0.02 }, t, 0.3);
        else if (bar >= kSectionBars)
            band.snare.noise(uint32_t(bar * 4 + b), 0.5, { 0.001, 20.0, 0.02 }, t, 0.25)
                .tone(Wave::Sine, 200.0, 160.0, 0.3, { 0.001, 30.0 }, t, 0.1);
        for (int half = 0; half < 2; ++half)
            band.hats.noise(uint32_t(1000 + bar * 8 + b * 2 + half), half ? 0.12 : 0.2, { 0.0005, 60.0 },
                            t + half * beat / 2, beat / 2);
    }
}

void PlayHarmony(Band& band, const Soundtrack::Chord& chord, int bar, double at, double beat)
{
    for (int eighth = 0; eighth < 8; ++eighth) {
        const double hz = Synth::note(chord.root - 24 + (eighth % 4 == 3 ? 12 : 0));
        band.bass.tone(Wave::Saw, hz, hz, 0.35, { 0.005, 4.0, 0.03 }, at + eighth * beat / 2, beat / 2);
    }
    if (bar < kSectionBars)
        return;
    for (int interval : { 0, chord.minor ? 3 : 4, 7 }) {
        const double hz = Synth::note(chord.root + interval);
        band.chords.tone(Wave::Saw, hz, hz, 0.08, { 0.06, 0.3, 0.25 }, at, 4 * beat)
            .tone(Wave::Triangle, hz, hz, 0.12, { 0.06, 0.3, 0.25 }, at, 4 * beat);
    }
}

// The melody's bar: each note rings until the next one or the bar's end.
void PlayLead(Band& band, const Soundtrack::Track& track, int bar, double at, double beat)
{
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
        band.lead.tone(Wave::Square, hz, hz, 0.12, { 0.01, 2.5, 0.04 }, at + i * beat / 2, length * beat / 2);
    }
}

// The parts mixed and placed: `pan` from 0 (left) to 1 (right).
Synth Mix(const Band& band, double seconds, double pan)
{
    Synth out(Soundtrack::kRate, seconds);
    out.mix(band.kick).mix(band.snare).mix(band.bass).mix(band.hats, 0.0, 0.5 + 0.4 * pan);
    out.mix(band.chords, 0.0, 0.9 - 0.4 * pan).mix(band.lead, 0.0, 0.5 + 0.4 * pan);
    return out;
}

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
    Band band(seconds);
    for (int bar = 0; bar < bars; ++bar) {
        const double at = bar * 4 * beat;
        PlayDrums(band, bar, at, beat);
        PlayHarmony(band, track.chords[bar % 4], bar, at, beat);
        if (bar >= 2 * kSectionBars)
            PlayLead(band, track, bar, at, beat);
    }
    band.hats.highPass(6000.0);
    band.snare.highPass(150.0);
    band.bass.lowPass(700.0);
    band.chords.lowPass(2000.0);
    band.lead.lowPass(3500.0);
    if (track.channels == 1)
        return packkit::WaveWriter::imaAdpcm(kRate, 1, kBlockBytes, Mix(band, seconds, 0.5).pcm());
    return packkit::WaveWriter::imaAdpcm(kRate, 2, kBlockBytes,
                                         Synth::stereo(Mix(band, seconds, 0.0), Mix(band, seconds, 1.0)));
}
