// The sound synthesizer that makes the pack's sounds: pitch, level and
// shape of its voices, its filters and its loops, measured on what it
// writes.

#include "packkit/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using packkit::Synth;

constexpr int kRate = 22050;

double Rms(const std::vector<double>& samples, size_t first, size_t last)
{
    double sum = 0.0;
    for (size_t i = first; i < last; ++i)
        sum += samples[i] * samples[i];
    return std::sqrt(sum / double(last - first));
}

double Peak(const std::vector<double>& samples)
{
    double peak = 0.0;
    for (double x : samples)
        peak = std::max(peak, std::fabs(x));
    return peak;
}

// Upward zero crossings a second over [first, last): the pitch.
double Pitch(const std::vector<double>& samples, size_t first, size_t last)
{
    int crossings = 0;
    for (size_t i = first + 1; i < last; ++i)
        crossings += samples[i - 1] < 0.0 && samples[i] >= 0.0;
    return crossings * double(kRate) / double(last - first);
}

TEST(Synth, EachWaveSoundsAtItsPitchAndPeaksAtItsGain)
{
    for (Synth::Wave wave : { Synth::Wave::Sine, Synth::Wave::Square, Synth::Wave::Saw, Synth::Wave::Triangle }) {
        SCOPED_TRACE(static_cast<int>(wave));
        Synth synth(kRate, 1.0);
        synth.tone(wave, 441.0, 441.0, 0.5, { 0.0 });
        EXPECT_NEAR(Pitch(synth.samples(), 0, kRate), 441.0, 2.0);
        EXPECT_NEAR(Peak(synth.samples()), 0.5, 0.01);
    }
}

// A glide starts at its first pitch and ends at its last; a voice placed
// later leaves the time before it silent and stops at its length.
TEST(Synth, AToneGlidesAndSitsWhereItIsPlaced)
{
    Synth glide(kRate, 1.0);
    glide.tone(Synth::Wave::Sine, 200.0, 800.0, 0.5, { 0.0 });
    EXPECT_NEAR(Pitch(glide.samples(), 0, kRate / 10), 200.0 * std::pow(4.0, 0.05), 25.0);
    EXPECT_NEAR(Pitch(glide.samples(), kRate - kRate / 10, kRate), 800.0 / std::pow(4.0, 0.05), 25.0);

    Synth placed(kRate, 1.0);
    placed.tone(Synth::Wave::Sine, 440.0, 440.0, 0.5, { 0.0 }, 0.25, 0.5);
    EXPECT_EQ(Rms(placed.samples(), 0, kRate / 4), 0.0);
    EXPECT_GT(Rms(placed.samples(), kRate / 4, 3 * kRate / 4), 0.3);
    EXPECT_EQ(Rms(placed.samples(), 3 * kRate / 4 + 1, kRate), 0.0);
}

TEST(Synth, AnEnvelopeRisesDecaysAndReleases)
{
    const struct
    {
        Synth::Envelope envelope;
        double t, length, amplitude;
    } cases[] = {
        { { 0.1, 0.0, 0.0 }, 0.05, 1.0, 0.5 }, // half way up
        { { 0.0, 2.0, 0.0 }, 0.5, 1.0, std::exp(-1.0) },
        { { 0.0, 0.0, 0.2 }, 0.9, 1.0, 0.5 }, // half way down the release
        { { 0.0, 0.0, 0.2 }, 0.5, 1.0, 1.0 }, // before the release
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.envelope.at(c.t, c.length), c.amplitude, 1e-9) << c.t;
}

// The same seed makes the same noise, another seed other noise; noise is
// centred on zero.
TEST(Synth, NoiseIsSeeded)
{
    Synth a(kRate, 0.5), b(kRate, 0.5), c(kRate, 0.5);
    a.noise(7, 0.5, { 0.0 });
    b.noise(7, 0.5, { 0.0 });
    c.noise(8, 0.5, { 0.0 });
    EXPECT_EQ(a.samples(), b.samples());
    EXPECT_NE(a.samples(), c.samples());
    double sum = 0.0;
    for (double x : a.samples())
        sum += x;
    EXPECT_NEAR(sum / double(a.samples().size()), 0.0, 0.01);
    EXPECT_NEAR(Rms(a.samples(), 0, a.samples().size()), 0.5 / std::sqrt(3.0), 0.01);
}

// Each filter keeps what lies on its side of the cut-off and takes away
// most of what lies on the other.
TEST(Synth, FiltersPassTheirSideOfTheCutOff)
{
    const struct
    {
        bool lowPass;
        double hz;
        bool passes;
    } cases[] = { { true, 50.0, true }, { true, 5000.0, false }, { false, 5000.0, true }, { false, 50.0, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hz);
        Synth synth(kRate, 1.0);
        synth.tone(Synth::Wave::Sine, c.hz, c.hz, 0.5, { 0.0 });
        if (c.lowPass)
            synth.lowPass(500.0);
        else
            synth.highPass(500.0);
        const double kept = Rms(synth.samples(), kRate / 2, kRate) / (0.5 / std::sqrt(2.0));
        if (c.passes)
            EXPECT_GT(kept, 0.8);
        else
            EXPECT_LT(kept, 0.05);
    }
}

// A loop's end runs into its start as the buffer ran on before the seam,
// and the buffer is the seam's length shorter.
TEST(Synth, ASeamedLoopRunsOnFromItsEndIntoItsStart)
{
    Synth synth(kRate, 1.0);
    synth.noise(3, 0.5, { 0.0 }).lowPass(300.0);
    const std::vector<double> before = synth.samples();
    synth.loopSeam(0.1);
    const std::vector<double>& after = synth.samples();
    ASSERT_EQ(after.size(), before.size() - kRate / 10);
    EXPECT_EQ(after.front(), before[after.size()]) << "the start takes up where the end left off";
    EXPECT_EQ(after[kRate / 10], before[kRate / 10]) << "past the seam the start is as it was";
    EXPECT_EQ(after.back(), before[after.size() - 1]);
}

// Mixing adds at the place given, scaled, and is cut at the buffer's end;
// 16-bit samples clip at full scale; stereo interleaves left and right.
TEST(Synth, MixesAndWritesSixteenBitSamples)
{
    Synth tick(kRate, 0.01);
    tick.tone(Synth::Wave::Square, 1000.0, 1000.0, 0.8, { 0.0 });
    Synth out(kRate, 0.1);
    out.mix(tick, 0.095, 2.0);
    EXPECT_EQ(Rms(out.samples(), 0, out.samples().size() * 95 / 100 - 1), 0.0);
    EXPECT_NEAR(Peak(out.samples()), 1.6, 1e-9);
    const std::vector<int16_t> pcm = out.pcm();
    EXPECT_EQ(*std::max_element(pcm.begin(), pcm.end()), 32767);
    EXPECT_EQ(*std::min_element(pcm.begin(), pcm.end()), -32767);

    Synth silence(kRate, 0.1);
    const std::vector<int16_t> stereo = Synth::stereo(out, silence);
    ASSERT_EQ(stereo.size(), 2 * pcm.size());
    for (size_t i = 0; i < pcm.size(); ++i) {
        EXPECT_EQ(stereo[2 * i], pcm[i]);
        EXPECT_EQ(stereo[2 * i + 1], 0);
    }
}

TEST(Synth, NotesAreEqualTempered)
{
    EXPECT_DOUBLE_EQ(Synth::note(0), 440.0);
    EXPECT_DOUBLE_EQ(Synth::note(12), 880.0);
    EXPECT_NEAR(Synth::note(3), 523.25, 0.01); // C5
}

} // namespace
