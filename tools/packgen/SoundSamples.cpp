// The game's sounds, synthesised here: the soundtrack "BGM1.wav" (the track
// every soundtrack start plays), the menu click "mem_sfx_clic.wav" (the one
// sound held whole), the jingle "win1.wav" and the landing "sfx_land.swav".
// Together they cover every format the game reads: IMA ADPCM stereo and
// mono, 16-bit PCM, and ".swav". The soundtrack list "MusicLibrary.gmap"
// names the soundtrack by its constant name, as the sound engine reports it.
// The skater's fall, collision, vehicle and landing sounds and the developer
// cheats' "sfx_teleport.wav", the main menu's carousel slide, the HUD's
// pause, resume and tutorial sounds and the characters' voices are short
// tones, one pitch each, so that a run shows which one played.

#include "PackFolder.h"
#include "SampleFamilies.h"
#include "packkit/MusicLibraryWriter.h"
#include "packkit/SwavWriter.h"
#include "packkit/WaveWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// A plucked note: a sine with a fast attack and an exponential decay.
double Pluck(double hz, double t, double decay)
{
    const double attack = std::min(1.0, t * 200.0);
    return attack * std::exp(-t * decay) * std::sin(2.0 * kPi * hz * t);
}

int16_t ToSample(double value)
{
    return static_cast<int16_t>(std::lround(std::max(-1.0, std::min(1.0, value)) * 32767.0));
}

// Note frequencies: A4 = 440 Hz, n semitones away.
double Note(int semitonesFromA4)
{
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// Four bars of C, A minor, F and G, one second each: an arpeggio of eighth
// notes on the left, the bars' roots on the right.
std::vector<int16_t> Soundtrack()
{
    const int kChords[4][3] = { { -9, -5, -2 }, { -12, -9, -5 }, { -16, -12, -9 }, { -14, -10, -7 } };
    std::vector<int16_t> samples;
    for (int frame = 0; frame < 4 * kRate; ++frame) {
        const double t = static_cast<double>(frame) / kRate;
        const int bar = frame / kRate;
        const double inBar = t - bar;
        const int eighth = static_cast<int>(inBar * 8.0);
        const double inEighth = inBar - eighth / 8.0;
        const int note = kChords[bar][eighth % 3] + (eighth >= 3 && eighth < 6 ? 12 : 0);
        samples.push_back(ToSample(0.35 * Pluck(Note(note), inEighth, 9.0)));
        samples.push_back(ToSample(0.35 * Pluck(Note(kChords[bar][0] - 24), inBar, 2.5)));
    }
    return samples;
}

// 30 ms of a 2 kHz tick that dies away.
std::vector<int16_t> Click()
{
    std::vector<int16_t> samples;
    for (int frame = 0; frame < kRate * 3 / 100; ++frame)
        samples.push_back(ToSample(0.5 * Pluck(2000.0, static_cast<double>(frame) / kRate, 150.0)));
    return samples;
}

// C5, E5, G5 and C6 rising, then C6 held: 1.2 seconds.
std::vector<int16_t> Jingle()
{
    const int kNotes[] = { 3, 7, 10, 15 };
    std::vector<int16_t> samples;
    for (int frame = 0; frame < kRate * 12 / 10; ++frame) {
        const double t = static_cast<double>(frame) / kRate;
        const int step = std::min(3, static_cast<int>(t / 0.15));
        samples.push_back(ToSample(0.4 * Pluck(Note(kNotes[step]), t - step * 0.15, step == 3 ? 3.0 : 8.0)));
    }
    return samples;
}

// A quarter second thud: a falling 90 Hz sine under a burst of noise from a
// fixed-seed generator.
std::vector<int16_t> Landing()
{
    uint32_t noise = 12345;
    std::vector<int16_t> samples;
    for (int frame = 0; frame < kRate / 4; ++frame) {
        const double t = static_cast<double>(frame) / kRate;
        noise = noise * 1664525u + 1013904223u;
        const double hiss = (static_cast<double>(noise >> 8) / (1u << 24) - 0.5) * std::exp(-t * 40.0);
        samples.push_back(ToSample(0.6 * Pluck(90.0 - 120.0 * t, t, 14.0) + 0.3 * hiss));
    }
    return samples;
}

// A tenth of a second of a plucked tone.
std::vector<int16_t> Tone(double hz)
{
    std::vector<int16_t> samples;
    for (int frame = 0; frame < kRate / 10; ++frame)
        samples.push_back(ToSample(0.4 * Pluck(hz, static_cast<double>(frame) / kRate, 30.0)));
    return samples;
}

struct SkaterSound
{
    const char* file;
    int semitonesFromA4;
};

// The names the skater plays them by.
constexpr SkaterSound kSkaterSounds[] = {
    { "skater_fall_1.wav", -24 },
    { "skater_fall_2.wav", -22 },
    { "skater_fall_3.wav", -20 },
    { "skater_fall_4.wav", -19 },
    { "fence_hit.wav", -5 },
    { "impact_trash_can.wav", -3 },
    { "impact_trash_container.wav", -1 },
    { "wall_collision.wav", -12 },
    { "metal_door_collision.wav", 0 },
    { "outdoor_toilet_collision.wav", 2 },
    { "car_collision.wav", -10 },
    { "sfx_police_siren_short_1.wav", 12 },
    { "sfx_police_siren_short_2.wav", 14 },
    { "sfx_car_alarm_1.wav", 16 },
    { "sfx_car_alarm_2.wav", 17 },
    { "vfx_female_npc_argh.wav", 7 },
    { "vfx_female_npc_hey.wav", 9 },
    { "vfx_female_npc_woah.wav", 10 },
    { "vfx_male_npc_hey.wav", 3 },
    { "vfx_male_npc_woah.wav", 5 },
    { "mem_impact_jump1_grass.wav", -17 },
    { "mem_impact_jump1_wood.wav", -15 },
    { "mem_impact_jump1_metal_floor.wav", -8 },
    { "mem_impact_jump1_asphalt.wav", -14 },
    { "wallride_1.wav", 19 },
    { "wallride_2.wav", 21 },
};

// The main menu's carousel slide, the HUD's pause and resume, the
// tutorial's opening and closing, and the characters' voices, which the
// profiles name.
constexpr SkaterSound kMenuSounds[] = {
    { "mem_sfx_character_select_slide.wav", 20 },
    { "mem_sfx_menu_pause.wav", 8 },
    { "mem_sfx_menu_depause.wav", 13 },
    { "mem_sfx_tutorial_in.wav", 15 },
    { "mem_sfx_tutorial_out.wav", 11 },
    { "tatooguy_yeah.wav", -7 },
    { "tatooguy_ouch.wav", -9 },
    { "punk_yeah.wav", 4 },
    { "punk_ouch.wav", 2 },
    { "punk_woo.wav", 6 },
};

} // namespace

void WriteSoundSamples(PackFolder& pack)
{
    const auto addTones = [&pack](const auto& sounds) {
        for (const SkaterSound& sound : sounds)
            pack.add(sound.file, packkit::WaveWriter::pcm16(kRate, 1, Tone(Note(sound.semitonesFromA4))));
    };
    addTones(kSkaterSounds);
    addTones(kMenuSounds);
    // Blocks of 1024 bytes: 1017 stereo or 2041 mono frames each.
    pack.add("sfx_teleport.wav", packkit::WaveWriter::pcm16(kRate, 1, Tone(Note(24))));
    pack.add("BGM1.wav", packkit::WaveWriter::imaAdpcm(kRate, 2, 1024, Soundtrack()));
    pack.add("mem_sfx_clic.wav", packkit::WaveWriter::pcm16(kRate, 1, Click()));
    pack.add("win1.wav", packkit::WaveWriter::imaAdpcm(kRate, 1, 1024, Jingle()));
    pack.add("sfx_land.swav", packkit::SwavWriter::encode(Landing()));
    pack.add("MusicLibrary.gmap", packkit::MusicLibraryWriter().add("BGM1_wav", "Four Bars in C").bytes());
}
