#include "packkit/SkaterFilesWriter.h"

#include "packkit/AutomatAssembler.h"
#include "packkit/GmapWriter.h"
#include "packkit/BdaeWriter.h"
#include "packkit/LevelFileWriter.h"
#include "packkit/SkaterMotion.h"
#include "packkit/SkaterSounds.h"
#include "packkit/TgaImageFile.h"

#include <fstream>
#include <iterator>

namespace packkit {

namespace {

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

// Maple, steel and cream urethane.
constexpr uint8_t kDefaultPartColours[3][3] = { { 205, 165, 100 }, { 170, 172, 180 }, { 235, 225, 195 } };

// The jump's clips, whose lengths time the jump: each its own length.
struct TimedClip
{
    const char* name;
    int ms;
};
constexpr TimedClip kTimedClips[] = {
    { "ollie_jump_up", 600 },
    { "ollie_jump_down", 300 },
    { "ollie_soft_jump_up", 400 },
    { "ollie_soft_jump_up_idle", 800 },
    { "ollie_soft_jump_down", 200 },
    { "nollie_jump_up_idle", 900 },
    { "nollie_jump_down", 350 },
    { "fs_50-50_idle_jump_up_to_ollie", 700 },
    { "bs_50-50_idle_jump_up_to_ollie", 650 },
};

// A text, integers 1 to 5, a text, integers 6 to 9; the statistics s0 to s7
// are integers 2, 1, 5, 8, 9, 7, 3 and 4, integer 6 the voice count.
std::vector<uint8_t> ProfileFile(const std::vector<SkaterFilesWriter::Stats>& profiles)
{
    GmapWriter file;
    for (const SkaterFilesWriter::Stats& s : profiles) {
        ByteWriter& record = file.record();
        record.string("").int32(s[1]).int32(s[0]).int32(s[6]).int32(s[7]).int32(s[2]);
        record.string("profile").int32(0).int32(s[5]).int32(s[3]).int32(s[4]);
    }
    return file.bytes();
}

// Animation, texture, scene file, name, value: the part's texture only.
std::vector<uint8_t> LibraryFile(const std::vector<std::string>& textures)
{
    GmapWriter file;
    for (const std::string& texture : textures)
        file.record().string("").string(texture).string("").string(texture).int32(0);
    return file.bytes();
}

std::vector<uint8_t> Texture(uint8_t red, uint8_t green, uint8_t blue)
{
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 4; ++i) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
        // Optimised, GCC takes the insert that grows the empty vector for a
        // write into its zero bytes.
        rgba.insert(rgba.end(), { red, green, blue, 255 });
#pragma GCC diagnostic pop
    }
    return TgaImageFile::encode(2, 2, rgba);
}

} // namespace

const std::vector<std::string>& SkaterFilesWriter::ClipNames()
{
    // Each name also with the "_man" suffix the other characters' clips
    // carry.
    static const char* const kBase[] = {
        "idle_ground",
        "bs_bluntslide_idle_jump_up_to_ollie",
        "bs_bluntslide_unbalanced",
        "bs_boardslide_idle_jump_up_to_ollie",
        "bs_boardslide_unbalanced",
        "bs_crooked_grind_idle_jump_up_to_ollie",
        "bs_crooked_grind_unbalanced",
        "bs_feeble_grind_idle_jump_up_to_ollie",
        "bs_feeble_grind_unbalanced",
        "bs_jump_landing_to_bluntslide",
        "bs_jump_landing_to_boardslide",
        "bs_jump_landing_to_bs_tailslide_idle",
        "bs_jump_landing_to_crooked_grind",
        "bs_jump_landing_to_feeble_grind",
        "bs_jump_landing_to_noseblunt",
        "bs_jump_landing_to_noseslide",
        "bs_jump_landing_to_smith_grind",
        "bs_noseblunt_idle_jump_up_to_ollie",
        "bs_noseblunt_unbalanced",
        "bs_noseslide_idle_jump_up_to_nollie",
        "bs_noseslide_unbalanced",
        "bs_ollie_jump_up_to_wallride_idle",
        "bs_smith_grind_idle_jump_up_to_ollie",
        "bs_smith_grind_unbalanced",
        "bs_tailslide_idle_jump_up_to_ollie",
        "bs_tailslide_idle_unbalanced",
        "bs_wallride_idle",
        "bs_wallride_idle_push_to_ollie_jump_up_idle",
        "bs_wallride_idle_to_ollie_jump_up_idle",
        "cell_idle",
        "cell_idle_drop_skate_to_idle_ground",
        "cell_standing_idle_grab_skate_to_cell_idle",
        "crooked_grind",
        "fall_from_small_wall",
        "fall_from_wall_impact",
        "fall_grind_handtrail_back_01",
        "fall_grind_handtrail_front_01",
        "fall_grind_handtrail_front_02",
        "fall_grind_sidewalk_back_01",
        "fall_grind_sidewalk_front_01",
        "fall_landing_back_rotate_01",
        "fall_landing_front_rotate_01",
        "fall_left_side_01",
        "fall_right_side_01",
        "feeble_grind",
        "fence_hit",
        "five_o_idle_jump_prepare",
        "five_o_idle_jump_up_to_ollie",
        "five_o_unbalanced",
        "free_fall",
        "fs_bluntslide_idle_jump_up_to_ollie",
        "fs_bluntslide_unbalanced",
        "fs_boardslide_idle_jump_up_to_ollie",
        "fs_boardslide_unbalanced",
        "fs_crooked_grind_idle_jump_up_to_ollie",
        "fs_crooked_grind_unbalanced",
        "fs_feeble_grind_idle_jump_up_to_ollie",
        "fs_feeble_grind_unbalanced",
        "fs_jump_landing_to_bluntslide",
        "fs_jump_landing_to_boardslide",
        "fs_jump_landing_to_crooked_grind",
        "fs_jump_landing_to_feeble_grind",
        "fs_jump_landing_to_nose_grind",
        "fs_jump_landing_to_noseblunt",
        "fs_jump_landing_to_noseslide",
        "fs_jump_landing_to_smith_grind",
        "fs_jump_landing_to_tailslide",
        "fs_nose_grind_idle_jump_prepare",
        "fs_nose_grind_idle_jump_up_to_nollie",
        "fs_nose_grind_unbalanced",
        "fs_noseblunt_idle_jump_up_to_ollie",
        "fs_noseblunt_unbalanced",
        "fs_noseslide_idle_jump_up_to_ollie",
        "fs_noseslide_unbalanced",
        "fs_ollie_jump_up_to_wallride_idle",
        "fs_smith_grind_idle_jump_up_to_ollie",
        "fs_smith_grind_unbalanced",
        "fs_tailslide_idle_jump_up_to_ollie",
        "fs_tailslide_unbalanced",
        "fs_wallride_idle",
        "fs_wallride_idle_push_to_ollie_jump_up_idle",
        "fs_wallride_idle_to_ollie_jump_up_idle",
        "idle_ground__loop",
        "idle_ground_bent",
        "idle_ground_extended_to_bs_boneless",
        "idle_ground_extended_to_bs_boneless_balance_return",
        "idle_ground_skate_speed",
        "idle_ground_skate_speed_01",
        "idle_ground_skate_speed_02",
        "idle_to_ollie_idle",
        "impact_front_to_idle_ground",
        "impact_front_to_idle_ground_skate_speed_02",
        "impact_left_to_idle_ground",
        "impact_left_to_idle_ground_skate_speed_02",
        "impact_right_to_idle_ground",
        "impact_right_to_idle_ground_skate_speed_02",
        "jump_prepare",
        "lips_blunt_to_fakie_fall",
        "lips_blunt_to_fakie_to_idle_ground_skate_speed_02",
        "lips_blunt_to_fakie_unbalanced",
        "lips_bs_boneless_fall",
        "lips_bs_boneless_unbalanced",
        "lips_idle_ground_to_blunt_to_fakie_idle",
        "lips_idle_ground_to_invert_idle",
        "lips_idle_ground_to_noseblunt_idle",
        "lips_invert_fall",
        "lips_invert_idle_to_idle_ground_skate_speed_02",
        "lips_invert_unbalanced",
        "lips_noseblunt_fall",
        "lips_noseblunt_to_idle_ground_skate_speed_02",
        "lips_noseblunt_unbalanced",
        "nose_manual_fall",
        "nose_manual_unbalanced",
        "ollie_jump_landing_to_five_o",
        "ollie_jump_landing_to_idle_ground_medium",
        "ollie_jump_up_idle",
        "ollie_jump_up_instable_idle",
        "ollie_jump_up_to_wallride_idle",
        "ollie_max__loop",
        "ollie_soft",
        "powerslide_switch",
        "recovery_left",
        "recovery_midle",
        "recovery_right",
        "sidewalk_down_ollie_idle_ground",
        "sidewalk_down_ollie_speed_02",
        "sidewalk_ollie_idle_ground",
        "sidewalk_ollie_speed_02",
        "skate_on_hand",
        "skating_idle_ground_start",
        "smith_grind",
        "tail_manual_fall",
        "tail_manual_unbalanced",
        "wallride_idle_to_ollie_jump_up_idle",
        "stem_man_left",
        "stem_man_right",
        "stem_left",
        "stem_right",
        "braking",
        "fall_forward",
        "grind_50_50",
        "impact_ground",
        "skate_on_hand_start",
        "skate_on_hand_drop",
        "turn_static",
        "fs_jump_landing_to_50-50_idle",
        "bs_jump_landing_to_50-50_idle",
        "fs_50-50_unbalanced",
        "bs_50-50_unbalanced",
        "fall_grind_sidewalk_front_02",
        "fall_grind_sidewalk_back_02",
    };
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        const auto add = [&all](const char* name) {
            all.push_back(name);
            all.push_back(std::string(name) + "_man");
        };
        for (const char* name : kBase)
            add(name);
        for (const TimedClip& clip : kTimedClips)
            add(clip.name);
        return all;
    }();
    return names;
}

std::vector<SkaterFilesWriter::File>
SkaterFilesWriter::CharacterFiles(const std::string& model, const std::string& texture, const SkaterFigure::Look& look)
{
    return { { model, BdaeWriter::write(SkaterFigure::Model(texture, SkaterFigure::GamePlacement())) },
             { texture, SkaterFigure::Texture(look) } };
}

std::vector<SkaterFilesWriter::File> SkaterFilesWriter::modelFiles(const std::string& skaterModel) const
{
    const std::vector<std::string>& textures = SkaterFigure::DefaultPartTextures();
    std::vector<File> files = CharacterFiles(skaterModel, kSkaterTexture, kLook);
    const std::vector<File> shared = {
        { kSkaterAnimations, BdaeWriter::write(SkaterMotion::Skater(ClipNames(), ClipMs)) },
        { "GENERIC_SKATEBOARD.bdae", BdaeWriter::write(SkaterFigure::Board()) },
        { "ANIM_SKATEBOARD.bdae",
          BdaeWriter::write(SkaterMotion::Board(ClipNames(), ClipMs, SkaterFigure::GamePlacement())) },
        { textures[0], SkaterFigure::PartTexture(0, kDefaultPartColours[0]) },
        { textures[1], SkaterFigure::PartTexture(1, kDefaultPartColours[1]) },
        { textures[2], SkaterFigure::PartTexture(2, kDefaultPartColours[2]) },
        { "cell_cinematic.bdae", BdaeWriter::write(SkaterFigure::Phone(kPhoneTexture)) },
        { kPhoneTexture, SkaterFigure::PhoneTexture() },
    };
    files.insert(files.end(), shared.begin(), shared.end());
    return files;
}

std::vector<SkaterFilesWriter::File> SkaterFilesWriter::dataFiles() const
{
    std::vector<File> files = {
        { "SkaterPerformanceProfile.gmap", ProfileFile(profiles.characters) },
        { "SkateboardDeckPerformanceProfile.gmap", ProfileFile(profiles.deck) },
        { "SkateboardTruckPerformanceProfile.gmap", ProfileFile(profiles.trucks) },
        { "SkateboardWheelPerformanceProfile.gmap", ProfileFile(profiles.wheels) },
    };
    const char* const libraries[3] = { "SkateboardDeckLibrary.gmap", "SkateboardTruckLibrary.gmap",
                                       "SkateboardWheelLibrary.gmap" };
    for (int kind = 0; kind < 3; ++kind) {
        files.push_back({ libraries[kind], LibraryFile(partTextures[kind]) });
        for (size_t i = 0; i < partTextures[kind].size(); ++i)
            files.push_back({ partTextures[kind][i], Texture(uint8_t(60 * kind), uint8_t(40 * i), 120) });
    }
    LevelFileWriter level;
    LevelFileWriter::PlacedObject spawn;
    spawn.name = "Skater_01_Position";
    std::copy(std::begin(spawnPosition), std::end(spawnPosition), spawn.position);
    level.placedObject(spawn);
    files.push_back({ kLevel, level.bytes() });
    return files;
}

bool SkaterFilesWriter::write(const std::string& folder) const
{
    bool ok = true;
    for (const std::vector<File>& files : { modelFiles(), dataFiles() })
        for (const File& file : files)
            ok = WriteBytes(folder + file.name, file.bytes) && ok;
    return ok;
}

namespace {

Code PlayClip(const char* clip, bool loop)
{
    return Code::Fn("PlayAnim", { Code::Text(clip) }, { { "loop", Code::Number(loop ? 1.0f : 0.0f) } });
}

// A trick of `score` points by its text id; a timed one scores `score`
// points a second while it lasts.
Code Score(int32_t textId, float score, bool timed = false)
{
    return Code::Fn("AddCompletedTrick", { Code::Number(float(textId)), Code::Number(score) },
                    { { "timed", Code::Number(timed ? 1.0f : 0.0f) } });
}

// The trick names' text ids (table 5).
constexpr int32_t kOllie = 0x50000;
constexpr int32_t kManual = 0x5000C;
constexpr int32_t kNoseManual = 0x5000D;

// An air trick: the button pressed in the air with the stick held one way
// ("" for the stick at rest).
struct AirTrick
{
    const char* button;
    const char* direction;
    int32_t textId;
    float score;
};
// Flip tricks on A, grabs on B; those with a direction come first, so a
// held direction picks its trick over the plain one.
constexpr AirTrick kAirTricks[] = {
    { "IsJustPressA", "IsPressingLeft", 0x50003, 300.0f }, // kickflip
    { "IsJustPressA", "IsPressingRight", 0x50004, 300.0f }, // heelflip
    { "IsJustPressA", "IsPressingUp", 0x50007, 400.0f }, // hardflip
    { "IsJustPressA", "IsPressingDown", 0x50006, 400.0f }, // varial kickflip
    { "IsJustPressA", "", 0x50005, 200.0f }, // pop shove-it
    { "IsJustPressB", "IsPressingUp", 0x5000A, 250.0f }, // indy
    { "IsJustPressB", "IsPressingDown", 0x50009, 250.0f }, // melon
    { "IsJustPressB", "IsPressingLeft", 0x5000B, 300.0f }, // nosegrab
    { "IsJustPressB", "IsPressingRight", 0x5000E, 300.0f }, // tailgrab
    { "IsJustPressB", "", 0x50010, 200.0f }, // mute
};

// Manuals: landed with the stick pushed up and B (on the tail) or A (on
// the nose) held, as the lessons' controls show, scored as timed tricks
// while the button stays held.
struct ManualKind
{
    const char* kind;
    const char* held;
    int32_t textId;
    const char* clip;
};
constexpr ManualKind kManuals[] = {
    { "tail", "IsHoldingB", kManual, "tail_manual_unbalanced" },
    { "nose", "IsHoldingA", kNoseManual, "nose_manual_unbalanced" },
};
constexpr float kManualPointsPerSecond = 100.0f;
constexpr float kOlliePoints = 100.0f;
// The ollie's pop, in percent of the character's jump height (130 units
// for either character on any board): 71.5, the feet some 78 over the
// take-off, about the skater's own height and well over the park's rails
// (60 at most). On open ground the chase camera keeps its take-off height
// through a jump: the full height carried his head and body out of the top
// of the picture.
constexpr float kOlliePower = 55.0f;

Code AirTrickCondition(const AirTrick& trick)
{
    const Code pressed = Code::Pad(trick.button);
    return trick.direction[0] ? Code::And(pressed, Code::Pad(trick.direction)) : pressed;
}

Code PlaySound(const char* file)
{
    return Code::Fn("PlaySound", { Code::Text(file) });
}

// A sound that plays until stopped; a loop already playing goes on.
Code PlaySoundLoop(const char* file, Code volume = Code::Number(100.0f))
{
    return Code::Fn("PlaySound", { Code::Text(file) }, { { "loop", Code::Number(1.0f) }, { "volume", volume } });
}

// The rolling sound's volume (0 to 100) at the skater's speed: full from
// 250 units a second (a push's second speed level) on.
Code RollingVolume()
{
    return Code::Mul(Code::Fn("GetPlayerSpeed"), Code::Number(0.4f));
}

// Hands the skater back to its base automat.
Code RunBaseAutomat()
{
    return Code::Fn("RunAutomat", { Code::Text("Player.graphml"), Code::Number(1.0f) });
}

Code StopRolling()
{
    return Code::Fn("StopSoundsExtentions", { Code::Text("_frt_") });
}

// A switch without cases whose value, worked out each time a transition
// tests it, sets the rolling sound's volume from the speed: every state
// that rolls tests it first at each update.
int RollingVolumeFollower(AutomatAssembler& automat)
{
    const int follower = automat.State("rolling_volume", AutomatAssembler::kSwitch);
    automat.Action(follower,
                   Code::Fn("SetVolume", { Code::Text(SkaterSounds::kRolling) }, { { "volume", RollingVolume() } }));
    return follower;
}

// The rolling loop starts on entering `state` (a loop already playing goes
// on) and follows the speed while the skater stays in it.
void Roll(AutomatAssembler& automat, int state, int follower, bool start)
{
    if (start)
        automat.Action(state, PlaySoundLoop(SkaterSounds::kRolling, RollingVolume()));
    automat.Always(state, follower);
}

// The ollie and what follows it, added to an automat whose ground state is
// `ground`: "jump" takes off and scores the ollie, "air" waits for the
// landing and scores the air tricks ("trick0" to "trick9", each back to
// "air" once its press is over), "land" banks the combo and goes back to `ground` once its clip
// is over, unless a manual ("manual_tail", "manual_nose") takes the landing
// over; a manual ends ("manual_end", banked) when its button is let go, and
// hands over to a new jump on A; "fly" takes a skater who left the ground
// without a jump (off a ramp or the funbox) into the air, tucked.
// Returns the jump, air and fly states.
// How high above the floor a riding skater counts as flying, units.
constexpr float kTakeOffHeight = 20.0f;

struct JumpStates
{
    int jump;
    int air;
};

JumpStates AddJump(AutomatAssembler& automat, int ground)
{
    const int jump = automat.State("jump");
    const int air = automat.State("air");
    const int land = automat.State("land");
    const Code pressA = Code::Pad("IsJustPressA");
    const Code landed = Code::Fn("IsLanded");
    // The jump plays its own clips, timed to the flight.
    automat.Action(jump, Code::Fn("Jump", { Code::Text("ollie"), Code::Number(kOlliePower) }));
    automat.Action(jump, Score(kOllie, kOlliePoints));
    automat.Action(jump, StopRolling()).Action(jump, PlaySound(SkaterSounds::kPop));
    automat.Action(jump, PlaySound(SkaterSounds::kWheelsSpinning));
    // A press counts for the whole step it came in: the air waits for the
    // next one, so the take-off's A is no flip trick.
    automat.Transition(jump, air, Code::Not(pressA));
    const int manualEnd = automat.State("manual_end");
    for (const ManualKind& manual : kManuals) {
        const int state = automat.State((std::string("manual_") + manual.kind).c_str());
        automat.Transition(air, state, Code::And(landed, Code::And(Code::Pad(manual.held), Code::Pad("IsPressingUp"))));
        automat.Action(state, PlaySound(SkaterSounds::kLand)).Action(state, PlayClip(manual.clip, true));
        automat.Action(state, Score(manual.textId, kManualPointsPerSecond, true));
        automat.Action(state, Code::Fn("SetManual", { Code::Text(manual.kind) }));
        automat.Transition(state, jump, pressA);
        automat.Transition(state, manualEnd, Code::Not(Code::Pad(manual.held)));
        // Not upright enough for a manual, or a balance ended at its limit.
        automat.Transition(state, manualEnd, Code::Not(Code::Fn("IsManual")));
    }
    automat.Action(manualEnd, Code::Fn("StopTimedTrick")).Action(manualEnd, Code::Fn("UnsetManual"));
    automat.Action(manualEnd, Code::Fn("ClearCompletedTrick"));
    automat.Always(manualEnd, ground);
    automat.Transition(air, land, landed);
    for (size_t i = 0; i < std::size(kAirTricks); ++i) {
        const AirTrick& trick = kAirTricks[i];
        const int state = automat.State(("trick" + std::to_string(i)).c_str());
        automat.Transition(air, state, AirTrickCondition(trick));
        automat.Action(state, Score(trick.textId, trick.score));
        automat.Transition(state, air, Code::Not(Code::Pad(trick.button)));
    }
    automat.Action(land, PlaySound(SkaterSounds::kLand)).Action(land, Code::Fn("ClearCompletedTrick"));
    automat.Action(land, PlayClip("ollie_jump_landing_to_idle_ground_medium", false));
    automat.Transition(land, jump, pressA);
    automat.Transition(land, ground, Code::Fn("IsAnimOver"));
    return { jump, air };
}

// A riding skater who leaves the ground without a jump (off the quarter
// pipe or the funbox, the board well off the floor, not at a ray's slip
// over a kerb) flies tucked ("fly") and lands on giving knees ("landed"),
// then rides on. Neither pushes (`ride` pushes on the ground only); both
// answer A and the brake as `ride` does (`transitions` adds those to a
// state), so the ride goes as it would without them: only the skater's
// body shows the flight. Added between `ride`'s brake and its push.
template <typename Transitions>
void AddFlight(AutomatAssembler& automat, int ride, int follower, Transitions transitions)
{
    const int fly = automat.State("fly");
    const int landed = automat.State("landed");
    automat.Transition(
        ride, fly,
        Code::And(Code::Fn("IsFalling"), Code::Greater(Code::Fn("getHeightFromFloor"), Code::Number(kTakeOffHeight))));
    for (int state : { fly, landed }) {
        Roll(automat, state, follower, false);
        transitions(state);
    }
    automat.Action(fly, PlayClip("ollie_max__loop", true));
    automat.Transition(fly, landed, Code::Fn("IsLanded"));
    automat.Action(landed, PlayClip("ollie_jump_landing_to_idle_ground_medium", false));
    automat.Transition(landed, ride, Code::Fn("IsAnimOver"));
}

// A powerslide while the stick is pulled back, until the stick is let go
// or, where there is a `stop` state, the skater stops; it rolls on.
// Returns the powerslide's state.
int AddBrake(AutomatAssembler& automat, int ride, int follower, int stop = -1)
{
    const int brake = automat.State("brake");
    Roll(automat, brake, follower, false);
    automat.Transition(ride, brake, Code::Pad("IsPressingDown"));
    automat.Action(brake, Code::Fn("PowerSlideControl", {}, { { "distance", Code::Number(300.0f) } }));
    automat.Action(brake, PlayClip("powerslide_switch", false));
    if (stop >= 0)
        automat.Transition(brake, stop, Code::Fn("IsStopped"));
    automat.Transition(brake, ride, Code::Not(Code::Pad("IsPressingDown")));
    return brake;
}

// Whether the player touches the pad: a direction of the stick, A or B.
Code PadTouched()
{
    Code touched = Code::Pad("IsHoldingA");
    for (const char* query : { "IsHoldingB", "IsPressingUp", "IsPressingDown", "IsPressingLeft", "IsPressingRight" })
        touched = Code::Or(touched, Code::Pad(query));
    return touched;
}

// How long the skater stands still before it takes its phone out.
constexpr float kPhoneAfterMs = 5000.0f;

// A phone clip, not blended: the phone, which the game starts at once,
// stays in the hand that holds it.
Code PlayPhoneClip(const char* clip, bool loop)
{
    return Code::Fn("PlayAnim", { Code::Text(clip) },
                    { { "loop", Code::Number(loop ? 1.0f : 0.0f) }, { "blend", Code::Number(0.0f) } });
}

// Standing still ("stand") for a while outside the tutorial and the
// challenges, the skater takes its phone out ("phone_grab") and talks
// ("phone_call") until the pad is touched; it puts the phone away
// ("phone_drop") before it rides on from `ride`.
void AddPhoneCall(AutomatAssembler& automat, int ride)
{
    const int stand = automat.State("stand");
    const int grab = automat.State("phone_grab");
    const int call = automat.State("phone_call");
    const int drop = automat.State("phone_drop");
    const Code touched = PadTouched();
    const Code stopped = Code::Fn("IsStopped");
    automat.Transition(ride, stand, Code::And(stopped, Code::Not(touched)));
    automat.Transition(stand, ride, Code::Or(touched, Code::Not(stopped)));
    const Code free = Code::Not(Code::Or(Code::Fn("IsInTutorial"), Code::Fn("IsInChallenge")));
    automat.Transition(stand, grab,
                       Code::And(Code::Greater(Code::Fn("GetStateTime"), Code::Number(kPhoneAfterMs)), free));
    automat.Action(grab, PlayPhoneClip("cell_standing_idle_grab_skate_to_cell_idle", false));
    automat.Transition(grab, drop, touched);
    automat.Transition(grab, call, Code::Fn("IsAnimOver"));
    automat.Action(call, PlayPhoneClip("cell_idle", true));
    automat.Transition(call, drop, touched);
    automat.Action(drop, PlayPhoneClip("cell_idle_drop_skate_to_idle_ground", false));
    automat.Transition(drop, ride, Code::Fn("IsAnimOver"));
}

} // namespace

std::vector<uint8_t> SkaterFilesWriter::BaseAutomat()
{
    AutomatAssembler automat("player");
    const int entry = automat.State("entry");
    const int ride = automat.State("ride");
    const int push = automat.State("push");
    const JumpStates jump = AddJump(automat, ride);
    const int follower = RollingVolumeFollower(automat);
    const Code pressA = Code::Pad("IsJustPressA");
    automat.Always(entry, ride);
    Roll(automat, ride, follower, true);
    automat.Action(ride, PlayClip("idle_ground__loop", true));
    automat.Transition(ride, jump.jump, pressA);
    const int brake = AddBrake(automat, ride, follower);
    AddFlight(automat, ride, follower, [&](int state) {
        automat.Transition(state, jump.jump, pressA);
        automat.Transition(state, brake, Code::Pad("IsPressingDown"));
    });
    automat.Transition(ride, push, Code::Pad("IsPressingUp"));
    automat.Action(push, Code::Fn("Skate")).Action(push, PlayClip("skating_idle_ground_start", false));
    automat.Action(push, Code::Fn("SetMaxSpeed", { Code::Number(1.0f) }));
    Roll(automat, push, follower, false);
    automat.Transition(push, jump.jump, pressA);
    automat.Transition(push, ride, Code::Fn("IsAnimOver"));
    AddPhoneCall(automat, ride);
    return automat.Build();
}

std::vector<uint8_t> SkaterFilesWriter::AirAutomat()
{
    AutomatAssembler automat("InTheAir");
    const int entry = automat.State("entry");
    const int back = automat.State("back");
    const JumpStates jump = AddJump(automat, back);
    automat.Always(entry, jump.air);
    automat.Action(back, RunBaseAutomat());
    return automat.Build();
}

std::vector<uint8_t> SkaterFilesWriter::SpeedAutomat(int level)
{
    const std::string name = "PlayerSpeed0" + std::to_string(level);
    const std::string clip = "idle_ground_skate_speed_0" + std::to_string(level);
    AutomatAssembler automat(name.c_str());
    const int entry = automat.State("entry");
    const int bank = automat.State("bank");
    const int ride = automat.State("ride");
    const int push = automat.State("push");
    const int stop = automat.State("stop");
    const JumpStates jump = AddJump(automat, ride);
    const int follower = RollingVolumeFollower(automat);
    // Started after a grind or a drop-in: a combo still running is banked
    // once the skater is on the ground, and tricks go on in the air.
    automat.Transition(entry, bank, Code::Fn("OnGround"));
    automat.Always(entry, jump.air);
    automat.Action(bank, Code::Fn("ClearCompletedTrick"));
    automat.Always(bank, ride);
    Roll(automat, ride, follower, true);
    automat.Action(ride, PlayClip(clip.c_str(), true));
    automat.Transition(ride, stop, Code::Fn("IsStopped"));
    automat.Transition(ride, jump.jump, Code::Pad("IsJustPressA"));
    const int brake = AddBrake(automat, ride, follower, stop);
    AddFlight(automat, ride, follower, [&](int state) {
        automat.Transition(state, stop, Code::Fn("IsStopped"));
        automat.Transition(state, jump.jump, Code::Pad("IsJustPressA"));
        automat.Transition(state, brake, Code::Pad("IsPressingDown"));
    });
    const Code mayPush = Code::And(Code::Pad("IsPressingUp"), Code::Not(Code::Fn("DoNotPush")));
    automat.Transition(ride, push, mayPush);
    automat.Action(push, Code::Fn("Skate")).Action(push, PlayClip("skating_idle_ground_start", false));
    automat.Action(push, Code::Fn("SetMaxSpeed", { Code::Number(float(level + 1)) }));
    Roll(automat, push, follower, false);
    automat.Transition(push, jump.jump, Code::Pad("IsJustPressA"));
    automat.Transition(push, ride, Code::Fn("IsAnimOver"));
    automat.Action(stop, RunBaseAutomat());
    return automat.Build();
}

std::vector<uint8_t> SkaterFilesWriter::GrindAutomat()
{
    // The grind tricks' text ids by grind type.
    static const int32_t kGrindTricks[] = { 0x50018, 0x50019, 0x5001E, 0x5001A, 0x5001C, 0x50021,
                                            0x5001D, 0x5001B, 0x50020, 0x50022, 0x50023 };
    AutomatAssembler automat("OnAGrind");
    const int entry = automat.State("entry");
    const int grinding = automat.State("grinding");
    const int back = automat.State("back");
    // An ollie off the rail goes on with the combo in the air; the landing
    // banks it and hands back to the base automat.
    const JumpStates jump = AddJump(automat, back);
    // The game stops the grind's loop where the rail ends and at a jump.
    automat.Action(entry, StopRolling()).Action(entry, PlaySoundLoop(SkaterSounds::kGrind));
    for (int type = 0; type < int(std::size(kGrindTricks)); ++type) {
        const int scored = automat.State(("type" + std::to_string(type)).c_str());
        automat.Transition(entry, scored, Code::Equal(Code::Fn("GetGrindType"), Code::Number(float(type))));
        automat.Action(scored, Score(kGrindTricks[type], 100.0f, true));
        automat.Always(scored, grinding);
    }
    automat.Transition(grinding, jump.jump, Code::Pad("IsJustPressA"));
    automat.Action(back, RunBaseAutomat());
    return automat.Build();
}

std::vector<uint8_t> SkaterFilesWriter::LipAutomat()
{
    constexpr int32_t kAnyLip = 0x50027;
    AutomatAssembler automat("LipTricks");
    const int entry = automat.State("entry");
    const int holding = automat.State("holding");
    automat.Action(entry, Score(kAnyLip, 250.0f, true));
    automat.Always(entry, holding);
    return automat.Build();
}

int SkaterFilesWriter::ClipMs(const std::string& name)
{
    for (const TimedClip& clip : kTimedClips) {
        if (name == clip.name || name == std::string(clip.name) + "_man")
            return clip.ms;
    }
    return kClipMs;
}

} // namespace packkit
