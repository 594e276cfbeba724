// The game's sounds, made here with packkit's synthesizer: each sounds like
// what it is (noise for wheels and grinds, low thumps for pops and landings,
// ringing partials for metal, gliding saws for voices), short, and in one of
// the formats the game reads: 16-bit PCM, IMA ADPCM (mono and stereo) and
// ".swav". The rolling, grind and ambience loops are made seamless. The
// soundtrack and its list come from `Soundtrack`.

#include "PackFolder.h"
#include "SampleFamilies.h"
#include "Soundtrack.h"
#include "packkit/MusicLibraryWriter.h"
#include "packkit/SkaterSounds.h"
#include "packkit/SwavWriter.h"
#include "packkit/Synth.h"
#include "packkit/WaveWriter.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using packkit::Synth;
using Wave = Synth::Wave;

constexpr int kRate = 22050;
// IMA ADPCM blocks of 1024 bytes: 2041 mono frames each.
constexpr uint16_t kBlockBytes = 1024;

// A struck body: a sine falling from `hz` to `hzEnd` under a burst of
// low-passed noise; the thump of pops, landings and bodies.
Synth Thump(double seconds, double hz, double hzEnd, double noiseHz, uint32_t seed)
{
    Synth noise(kRate, seconds);
    noise.noise(seed, 0.9, { 0.001, 35.0 }).lowPass(noiseHz);
    Synth out(kRate, seconds);
    out.tone(Wave::Sine, hz, hzEnd, 0.8, { 0.002, 14.0, 0.02 });
    return out.mix(noise);
}

// Metal struck: inharmonic partials ringing down at their own rates.
Synth Clang(double seconds, double hz, uint32_t seed)
{
    const double kPartials[][2] = { { 1.0, 1.0 }, { 2.76, 0.6 }, { 4.41, 0.4 }, { 5.93, 0.25 } };
    Synth out(kRate, seconds);
    for (const auto& partial : kPartials)
        out.tone(Wave::Sine, hz * partial[0], hz * partial[0], 0.3 * partial[1], { 0.001, 6.0 * partial[0], 0.05 });
    Synth hit(kRate, seconds);
    hit.noise(seed, 0.5, { 0.0005, 80.0 }).highPass(1500.0);
    return out.mix(hit);
}

// A voice: a saw gliding over the word's pitches, low-passed to a vowel,
// with a little breath.
Synth Voice(double seconds, double hz, double hzEnd, double vowelHz, uint32_t seed)
{
    Synth out(kRate, seconds);
    out.tone(Wave::Saw, hz, hzEnd, 0.5, { 0.03, 1.5, 0.08 }).tone(Wave::Sine, 2 * hz, 2 * hzEnd, 0.2, { 0.03, 2.0 });
    out.noise(seed, 0.08, { 0.01, 4.0 }).lowPass(vowelHz);
    return out.tremolo(5.5, 0.1);
}

// Notes one after the other, each `step` seconds, ringing to the end.
Synth Notes(std::initializer_list<double> semitones, double step, double seconds, Wave wave = Wave::Triangle)
{
    Synth out(kRate, seconds);
    double at = 0.0;
    for (double semitone : semitones) {
        out.tone(wave, Synth::note(semitone), Synth::note(semitone), 0.35, { 0.004, 6.0, 0.03 }, at);
        at += step;
    }
    return out;
}

// Wheels on concrete: low rumble and a grainy top, wobbling with the
// cracks they roll over.
Synth Rolling()
{
    Synth rumble(kRate, 2.2);
    rumble.noise(11, 1.8, { 0.0 }).lowPass(500.0);
    Synth grain(kRate, 2.2);
    grain.noise(12, 0.5, { 0.0 }).highPass(2500.0).lowPass(6000.0);
    rumble.mix(grain).tremolo(7.0, 0.25);
    return rumble.loopSeam(0.2);
}

// Steel on steel: a screech of high partials over hiss, looped.
Synth Grind()
{
    Synth out(kRate, 1.7);
    for (double hz : { 1180.0, 1730.0, 2650.0 })
        out.tone(Wave::Saw, hz, hz * 1.01, 0.05, { 0.0 });
    Synth hiss(kRate, 1.7);
    hiss.noise(21, 0.6, { 0.0 }).highPass(1800.0);
    return out.mix(hiss).lowPass(7000.0).tremolo(13.0, 0.3).loopSeam(0.2);
}

Synth Pop()
{
    Synth out = Thump(0.16, 190.0, 70.0, 3000.0, 31);
    Synth click(kRate, 0.16);
    click.noise(32, 0.8, { 0.0005, 200.0 }).highPass(2000.0);
    return out.mix(click);
}

Synth Land()
{
    Synth out = Thump(0.35, 95.0, 45.0, 1400.0, 41);
    // The back wheels a moment after the front ones.
    return out.mix(Thump(0.3, 110.0, 50.0, 1800.0, 42), 0.035, 0.6);
}

// A fall: the body's thud, the board clattering away and a scrape.
Synth Fall(int variant)
{
    Synth out = Thump(0.8, 80.0 + 8 * variant, 40.0, 900.0, 50 + variant);
    for (double at : { 0.12, 0.23, 0.31 })
        out.mix(Thump(0.08, 300.0 + 40 * variant, 150.0, 3500.0, 60 + variant), at + 0.02 * variant, 0.4);
    Synth scrape(kRate, 0.8);
    scrape.noise(70 + variant, 0.35, { 0.05, 4.0, 0.1 }, 0.1).highPass(600.0).lowPass(3500.0);
    return out.mix(scrape);
}

Synth Click()
{
    Synth out(kRate, 0.03);
    out.tone(Wave::Square, 2000.0, 1200.0, 0.3, { 0.0005, 150.0 });
    return out.lowPass(6000.0);
}

// A rising C major arpeggio and its chord held: the reward.
Synth Jingle()
{
    Synth out = Notes({ 3, 7, 10, 15 }, 0.12, 1.3);
    for (double semitone : { 3.0, 7.0, 10.0, 15.0 })
        out.tone(Wave::Square, Synth::note(semitone), Synth::note(semitone), 0.08, { 0.01, 2.0, 0.2 }, 0.48);
    return out.lowPass(5000.0);
}

Synth Siren(double low, double high)
{
    Synth out(kRate, 1.2);
    for (int i = 0; i < 4; ++i)
        out.tone(Wave::Triangle, i % 2 ? high : low, i % 2 ? low : high, 0.4, { 0.01, 0.0, 0.01 }, 0.3 * i, 0.3);
    return out;
}

Synth Alarm(double hz, double every)
{
    Synth out(kRate, 1.0);
    for (double at = 0.0; at < 1.0; at += every)
        out.tone(Wave::Square, hz, hz * 1.5, 0.2, { 0.002, 0.0, 0.01 }, at, every * 0.6);
    return out.lowPass(4000.0);
}

// Leaves, water, machines: noise shaped to each.
Synth Shaped(double seconds, double lowHz, double highHz, Synth::Envelope envelope, uint32_t seed)
{
    Synth out(kRate, seconds);
    return out.noise(seed, 0.8, envelope).highPass(lowHz).lowPass(highHz);
}

// A machine's loop: rumble with a hum, beating at `beatHz`.
Synth Machine(double humHz, double beatHz, double depth, uint32_t seed)
{
    Synth out = Shaped(2.0, 40.0, 500.0, { 0.0 }, seed);
    out.tone(Wave::Sine, humHz, humHz, 0.2, { 0.0 });
    return out.tremolo(beatHz, depth).loopSeam(0.2);
}

// A lift door: a motor's hum sliding, then the door's clunk.
Synth Door(double hz, double hzEnd)
{
    Synth out(kRate, 1.0);
    out.tone(Wave::Saw, hz, hzEnd, 0.15, { 0.05, 0.0, 0.1 }, 0.0, 0.8).lowPass(900.0);
    return out.mix(Thump(0.2, 120.0, 60.0, 1500.0, 80), 0.78);
}

Synth Splash()
{
    Synth out = Shaped(1.2, 200.0, 2500.0, { 0.01, 3.0 }, 90);
    for (double at : { 0.15, 0.3, 0.42 })
        out.tone(Wave::Sine, 500.0, 1100.0, 0.15, { 0.005, 25.0 }, at, 0.1);
    return out;
}

enum class Format
{
    Pcm,
    Adpcm,
    Swav,
};

struct Sound
{
    const char* file;
    Format format;
    Synth (*make)();
};

const Sound kSounds[] = {
    // The skater's own sounds, played by its automats.
    { packkit::SkaterSounds::kRolling, Format::Pcm, Rolling },
    { packkit::SkaterSounds::kPop, Format::Swav, Pop },
    { packkit::SkaterSounds::kLand, Format::Swav, Land },
    { packkit::SkaterSounds::kGrind, Format::Adpcm, Grind },
    // A soft whir under the pop and the landing.
    { packkit::SkaterSounds::kWheelsSpinning, Format::Pcm,
      [] {
          return Synth(kRate, 0.9).mix(Shaped(0.9, 300.0, 2500.0, { 0.05, 3.0 }, 5).tremolo(23.0, 0.3), 0.0, 0.4);
      } },
    // Falls, collisions, vehicles, landings off lips and wall rides, which
    // the skater plays by the surfaces it meets.
    { "skater_fall_1.wav", Format::Pcm, [] { return Fall(0); } },
    { "skater_fall_2.wav", Format::Pcm, [] { return Fall(1); } },
    { "skater_fall_3.wav", Format::Pcm, [] { return Fall(2); } },
    { "skater_fall_4.wav", Format::Pcm, [] { return Fall(3); } },
    { "fence_hit.wav", Format::Adpcm, [] { return Clang(0.5, 620.0, 101).tremolo(28.0, 0.5); } },
    { "impact_trash_can.wav", Format::Adpcm, [] { return Clang(0.6, 420.0, 102); } },
    { "impact_trash_container.wav", Format::Adpcm, [] { return Clang(0.8, 180.0, 103); } },
    { "wall_collision.wav", Format::Adpcm, [] { return Thump(0.4, 70.0, 40.0, 600.0, 104); } },
    { "metal_door_collision.wav", Format::Adpcm,
      [] { return Clang(0.7, 250.0, 105).mix(Thump(0.3, 80.0, 40.0, 800.0, 106)); } },
    { "outdoor_toilet_collision.wav", Format::Adpcm, [] { return Thump(0.3, 300.0, 220.0, 2000.0, 107); } },
    { "car_collision.wav", Format::Adpcm,
      [] {
          return Thump(0.5, 90.0, 45.0, 700.0, 108).mix(Shaped(0.5, 4000.0, 9000.0, { 0.001, 12.0 }, 109), 0.0, 0.5);
      } },
    { "sfx_police_siren_short_1.wav", Format::Adpcm, [] { return Siren(700.0, 1000.0); } },
    { "sfx_police_siren_short_2.wav", Format::Adpcm, [] { return Siren(600.0, 1300.0); } },
    { "sfx_car_alarm_1.wav", Format::Adpcm, [] { return Alarm(1200.0, 0.125); } },
    { "sfx_car_alarm_2.wav", Format::Adpcm, [] { return Alarm(800.0, 0.25); } },
    { "vfx_female_npc_argh.wav", Format::Adpcm,
      [] {
          return Voice(0.5, 330.0, 240.0, 1400.0, 111).mix(Shaped(0.5, 800.0, 3000.0, { 0.02, 5.0 }, 112), 0.0, 0.3);
      } },
    { "vfx_female_npc_hey.wav", Format::Adpcm, [] { return Voice(0.35, 280.0, 380.0, 1800.0, 113); } },
    { "vfx_female_npc_woah.wav", Format::Adpcm, [] { return Voice(0.6, 360.0, 250.0, 1000.0, 114); } },
    { "vfx_male_npc_hey.wav", Format::Adpcm, [] { return Voice(0.35, 150.0, 210.0, 1500.0, 115); } },
    { "vfx_male_npc_woah.wav", Format::Adpcm, [] { return Voice(0.6, 190.0, 120.0, 900.0, 116); } },
    { "mem_impact_jump1_grass.wav", Format::Adpcm, [] { return Thump(0.25, 70.0, 40.0, 400.0, 121); } },
    { "mem_impact_jump1_wood.wav", Format::Adpcm, [] { return Thump(0.25, 180.0, 110.0, 2200.0, 122); } },
    { "mem_impact_jump1_metal_floor.wav", Format::Adpcm, [] { return Clang(0.5, 310.0, 123).mix(Land()); } },
    { "mem_impact_jump1_asphalt.wav", Format::Adpcm,
      [] {
          return Land().mix(Shaped(0.3, 2500.0, 8000.0, { 0.001, 20.0 }, 124), 0.0, 0.4);
      } },
    { "mem_impact_jump2_wood.wav", Format::Adpcm, [] { return Thump(0.3, 160.0, 90.0, 2000.0, 125); } },
    { "wallride_1.wav", Format::Adpcm,
      [] {
          return Shaped(0.8, 150.0, 1800.0, { 0.05, 2.0, 0.2 }, 131);
      } },
    { "wallride_2.wav", Format::Adpcm,
      [] {
          return Shaped(0.8, 250.0, 2600.0, { 0.05, 2.0, 0.2 }, 132);
      } },
    // The world's: leaves, water, the helicopter, a fan, the city, lifts.
    { "impact_jump_leaves.wav", Format::Adpcm,
      [] {
          return Shaped(0.5, 2000.0, 7000.0, { 0.01, 7.0 }, 141).tremolo(17.0, 0.5);
      } },
    { "falling_into_water.wav", Format::Adpcm, Splash },
    { "sfx_idle_helicopter.wav", Format::Adpcm, [] { return Machine(45.0, 12.0, 0.8, 143); } },
    { "sfx_rising_helicopter.wav", Format::Adpcm, [] { return Machine(60.0, 16.0, 0.8, 144); } },
    { "industrial_fan.wav", Format::Adpcm, [] { return Machine(50.0, 6.0, 0.3, 145); } },
    // The city far off, under everything the park plays: kept low.
    { "sfx_ambiance_city.wav", Format::Adpcm,
      [] { return Synth(kRate, 1.8).mix(Machine(70.0, 0.5, 0.2, 146), 0.0, 0.25); } },
    { "elevator_door_opens.wav", Format::Adpcm, [] { return Door(110.0, 150.0); } },
    { "elevator_door_shuts.wav", Format::Adpcm, [] { return Door(150.0, 110.0); } },
    // The developer cheats' and the HUD's teleport: a sweep up.
    { "sfx_teleport.wav", Format::Pcm,
      [] {
          Synth out(kRate, 0.5);
          return out.tone(Wave::Sine, 300.0, 2400.0, 0.4, { 0.01, 2.0, 0.05 }).tremolo(20.0, 0.4);
      } },
    // The menus: the carousel's whoosh, pause and resume, the tutorial's
    // panel coming and going.
    { "mem_sfx_character_select_slide.wav", Format::Pcm,
      [] {
          return Shaped(0.3, 300.0, 2500.0, { 0.12, 8.0, 0.05 }, 151);
      } },
    { "mem_sfx_menu_pause.wav", Format::Pcm,
      [] {
          return Notes({ 7, 3 }, 0.08, 0.3);
      } },
    { "mem_sfx_menu_depause.wav", Format::Pcm,
      [] {
          return Notes({ 3, 7 }, 0.08, 0.3);
      } },
    { "mem_sfx_tutorial_in.wav", Format::Pcm,
      [] {
          return Notes({ 3, 7, 10 }, 0.07, 0.4);
      } },
    { "mem_sfx_tutorial_out.wav", Format::Pcm,
      [] {
          return Notes({ 10, 7, 3 }, 0.07, 0.4);
      } },
    // The characters' voices, which the profiles name.
    { "tatooguy_yeah.wav", Format::Adpcm, [] { return Voice(0.45, 130.0, 190.0, 1300.0, 161); } },
    { "tatooguy_ouch.wav", Format::Adpcm, [] { return Voice(0.3, 210.0, 120.0, 1100.0, 162); } },
    { "punk_yeah.wav", Format::Adpcm, [] { return Voice(0.45, 180.0, 260.0, 1600.0, 163); } },
    { "punk_ouch.wav", Format::Adpcm, [] { return Voice(0.3, 280.0, 160.0, 1300.0, 164); } },
    { "punk_woo.wav", Format::Adpcm, [] { return Voice(0.6, 220.0, 440.0, 1200.0, 165); } },
    // The one sound held whole, and the reward.
    { "mem_sfx_clic.wav", Format::Pcm, Click },
    { "win1.wav", Format::Adpcm, Jingle },
};

std::vector<uint8_t> Encode(const Sound& sound)
{
    const Synth synth = sound.make();
    switch (sound.format) {
    case Format::Adpcm:
        return packkit::WaveWriter::imaAdpcm(kRate, 1, kBlockBytes, synth.pcm());
    case Format::Swav:
        return packkit::SwavWriter::encode(synth.pcm());
    case Format::Pcm:
        break;
    }
    return packkit::WaveWriter::pcm16(kRate, 1, synth.pcm());
}

using SoundFile = std::pair<std::string, std::vector<uint8_t>>;

// Every sound and soundtrack file with the soundtrack's list, made once a
// process: they are the same every time, and a test that writes many packs
// would otherwise synthesise minutes of sound for each.
const std::vector<SoundFile>& SoundFiles()
{
    static const std::vector<SoundFile> files = [] {
        std::vector<SoundFile> made;
        for (const Sound& sound : kSounds)
            made.emplace_back(sound.file, Encode(sound));
        packkit::MusicLibraryWriter list;
        for (const Soundtrack::Track& track : Soundtrack::Tracks()) {
            made.emplace_back(track.file, Soundtrack::Encode(track));
            std::string constant = track.file;
            constant.replace(constant.rfind('.'), 1, "_");
            list.add(constant, track.title);
        }
        made.emplace_back("MusicLibrary.gmap", list.bytes());
        return made;
    }();
    return files;
}

} // namespace

void WriteSoundSamples(PackFolder& pack)
{
    for (const auto& [name, bytes] : SoundFiles())
        pack.add(name, bytes);
}
