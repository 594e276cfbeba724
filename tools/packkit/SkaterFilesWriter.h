#pragma once
// The files a skater is built from, in one folder: the skater model (the
// skinned figure of SkaterFigure: nodes "skater" and "skater_goofy" under
// "root") with its texture and animations, the board ("skateboard" with
// its "skateboard_trucks" and "skateboard_wheels", and "skateboard_goofy",
// under "root", wearing the three default part textures) and its
// animations (SkaterMotion), the phone prop, the performance
// profiles of the characters and board parts, the part libraries with
// their TGA textures, and a level holding the default spawn.
//
//     packkit::SkaterFilesWriter files;
//     files.profiles.deck[0] = { 1, 1, 1, 1, 1, 1, 1, 1 };
//     files.write(folder);

#include "packkit/SkaterFigure.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace packkit {

class SkaterFilesWriter
{
public:
    using Stats = std::array<int32_t, 8>; // s0 to s7
    static constexpr int kClipMs = 1000;

    // The clips of the skater's and the board's animation files, in this
    // order; each kClipMs long but the jump's, whose lengths time a jump.
    static const std::vector<std::string>& ClipNames();
    // A clip's length in milliseconds.
    static int ClipMs(const std::string& name);

    // One profile per entry; the characters' first.
    struct Profiles
    {
        std::vector<Stats> characters{ Stats{} };
        std::vector<Stats> deck{ Stats{} };
        std::vector<Stats> trucks{ Stats{} };
        std::vector<Stats> wheels{ Stats{} };
    };
    Profiles profiles;
    // Texture files of the items of each part library (deck, trucks, wheels).
    std::vector<std::string> partTextures[3] = { { "deck_a.tga", "deck_b.tga" },
                                                 { "trucks_a.tga" },
                                                 { "wheels_a.tga" } };
    // Where the level puts "Skater_01_Position".
    float spawnPosition[3] = { 100.0f, 200.0f, 0.0f };

    struct File
    {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    // The skater model under `skaterModel` with its texture, the skater's
    // and the board's animations, the board and its default textures, and
    // the phone prop.
    std::vector<File> modelFiles(const std::string& skaterModel = kSkaterModel) const;
    // A character's model wearing its texture, and the texture.
    static std::vector<File> CharacterFiles(const std::string& model, const std::string& texture,
                                            const SkaterFigure::Look& look);
    // The profiles, the part libraries with their textures, and the level.
    std::vector<File> dataFiles() const;
    // Writes both into `folder` ("" for the working folder; else ending in
    // '/'); false when one cannot be written.
    bool write(const std::string& folder) const;

    // The skater's base automat ("player.graphml"): it rides on the ground
    // clip, pushes (speed level 1) while up is pressed, powerslides while
    // down is pressed and ollies when A is pressed, reading the pad through
    // "GetControl". Every automat that
    // rides shares the jump: the ollie scores on take-off (100 points); in
    // the air A is a flip trick and B a grab, picked by the stick's
    // direction (kickflip left, heelflip right, hardflip up, varial
    // kickflip down, pop shove-it at rest; indy up, melon down, nosegrab
    // left, tailgrab right, mute at rest); the landing banks the combo
    // ("ClearCompletedTrick"), unless the stick is pulled down with B held
    // (a manual) or A held (a nose manual): timed tricks that last while the
    // button is held and bank when it is let go. States: "entry", "ride",
    // "push", "brake", "jump", "air", "land", "manual_end", "manual_tail",
    // "manual_nose", "trick0" to "trick9".
    static std::vector<uint8_t> BaseAutomat();
    // "InTheAir.graphml", pushed on top after a jump off a wall: the air of
    // the shared jump, whose landing hands back to the base automat. States:
    // "entry", "back" and the jump's.
    static std::vector<uint8_t> AirAutomat();
    // The riding automats "PlayerSpeed01.graphml" and "PlayerSpeed02.graphml"
    // (level 1 or 2): on the ground they bank a running combo (a grind's),
    // in the air they go on with the jump's tricks; they ride on the level's
    // clip, ollie on A, push to the next speed level while up is pressed
    // (unless "DoNotPush"), powerslide while down is pressed, and hand back
    // to the base automat once stopped. States: "entry", "bank", "ride",
    // "push", "brake", "stop" and the jump's.
    static std::vector<uint8_t> SpeedAutomat(int level);
    // "OnAGrind.graphml": scores the grind of the type the lock-on read as a
    // timed trick (100 points a second), then rides the rail. States:
    // "entry", "type0" to "type10", "grinding".
    static std::vector<uint8_t> GrindAutomat();
    // "LipTricks.graphml": scores the lip (the "any lip" trick, 250 points,
    // timed), then holds it. States: "entry", "holding".
    static std::vector<uint8_t> LipAutomat();

    static constexpr const char* kSkaterModel = "skater_model.bdae";
    static constexpr const char* kSkaterTexture = "skater_figure.tga";
    // The default character's colours.
    static constexpr SkaterFigure::Look kLook = {
        { 200, 45, 40 }, { 60, 70, 110 }, { 50, 35, 25 }, { 230, 180, 140 }, { 40, 40, 45 }
    };
    static constexpr const char* kSkaterAnimations = "ANIM_SKATER.bdae";
    static constexpr const char* kPhoneTexture = "cell_phone.tga";
    static constexpr const char* kLevel = "skater_level.gmap";
};

} // namespace packkit
