// The desktop's music folder beside the pack ("music", the shell's --music):
// three songs of the player's own, each a WAV file tagged with its title,
// artist and album, long enough to hear one end and the next begin. Each is
// a loop of four notes over a beat, one key and tempo per song, so that a
// run (or an ear) tells them apart, played by packkit's synthesizer.

#include "PackFolder.h"
#include "SampleFamilies.h"
#include "packkit/Synth.h"
#include "packkit/WaveWriter.h"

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
    { "01 Dawn Patrol.wav",
      "Dawn Patrol",
      "The Sample Band",
      "Morning Session",
      120.0,
      { 261.63, 329.63, 392.00, 329.63 } }, // C E G E
    { "02 Concrete Waves.wav",
      "Concrete Waves",
      "The Sample Band",
      "Morning Session",
      96.0,
      { 220.00, 261.63, 329.63, 293.66 } }, // A C E D
    { "03 Night Ride.wav",
      "Night Ride",
      "Grind Theory",
      "Late Lines",
      140.0,
      { 196.00, 246.94, 293.66, 392.00 } }, // G B D G
};

// Each beat the note falling off over the beat, and under it a low thump
// that dies within a tenth of a second.
std::vector<int16_t> SongSamples(const Song& song)
{
    using packkit::Synth;
    const double beat = 60.0 / song.beatsPerMinute;
    Synth out(kSongRate, kSongSeconds);
    for (int i = 0; i * beat < kSongSeconds; ++i) {
        const double note = song.notes[i % 4];
        out.tone(Synth::Wave::Sine, note, note, 0.35, { 0.0, 3.0 }, i * beat, beat);
        out.tone(Synth::Wave::Sine, 55.0, 55.0, 0.3, { 0.0, 40.0 }, i * beat, beat);
    }
    return out.pcm();
}

} // namespace

void WriteMusicFolderSamples(PackFolder& pack)
{
    for (const Song& song : kSongs) {
        const packkit::WaveWriter::Chunk tags = packkit::WaveWriter::infoList(song.title, song.artist, song.album);
        pack.addToMusicFolder(song.file, packkit::WaveWriter::pcm16(kSongRate, 1, SongSamples(song), { tags }));
    }
}
