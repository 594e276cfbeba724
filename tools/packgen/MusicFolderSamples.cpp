// The desktop's music folder beside the pack ("music", the shell's --music):
// three songs of the player's own, each a WAV file tagged with its title,
// artist and album, long enough to hear one end and the next begin. Each is
// a loop of four notes over a beat, one key and tempo per song, so that a
// run (or an ear) tells them apart. The generator is the simplest that does;
// the sound effects' synthesiser may take its place.

#include "PackFolder.h"
#include "SampleFamilies.h"
#include "packkit/WaveWriter.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Songs need no more for a few sine tones; a minute of it is 1.3 MB.
constexpr int kSongRate = 11025;
constexpr double kSongSeconds = 64.0;

struct Song
{
    const char* file;
    const char* title;
    const char* artist;
    const char* album;
    double beatsPerMinute;
    double notes[4]; // Hz, one a beat, looped
};

const Song kSongs[] = {
    { "01 Dawn Patrol.wav", "Dawn Patrol", "The Sample Band", "Morning Session", 120.0,
      { 261.63, 329.63, 392.00, 329.63 } }, // C E G E
    { "02 Concrete Waves.wav", "Concrete Waves", "The Sample Band", "Morning Session", 96.0,
      { 220.00, 261.63, 329.63, 293.66 } }, // A C E D
    { "03 Night Ride.wav", "Night Ride", "Grind Theory", "Late Lines", 140.0,
      { 196.00, 246.94, 293.66, 392.00 } }, // G B D G
};

// One beat: the note falling off over the beat, and under it a low thump
// that dies within a tenth of a second.
double BeatSample(double note, double t)
{
    const double tone = 0.35 * std::exp(-3.0 * t) * std::sin(2.0 * M_PI * note * t);
    const double thump = 0.3 * std::exp(-40.0 * t) * std::sin(2.0 * M_PI * 55.0 * t);
    return tone + thump;
}

std::vector<int16_t> SongSamples(const Song& song)
{
    const double beat = 60.0 / song.beatsPerMinute;
    const int frames = static_cast<int>(kSongSeconds * kSongRate);
    std::vector<int16_t> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSongRate;
        const int beatIndex = static_cast<int>(t / beat);
        const double value = BeatSample(song.notes[beatIndex % 4], t - beatIndex * beat);
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(value * 32767.0));
    }
    return samples;
}

} // namespace

void WriteMusicFolderSamples(PackFolder& pack)
{
    for (const Song& song : kSongs) {
        const packkit::WaveWriter::Chunk tags = packkit::WaveWriter::infoList(song.title, song.artist, song.album);
        pack.addToMusicFolder(song.file, packkit::WaveWriter::pcm16(kSongRate, 1, SongSamples(song), { tags }));
    }
}
