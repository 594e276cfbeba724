// "Tricks.swf", the HUD, made with the menu kit: the controls inside
// "mc_hud" (the d-pad's container "mc_vpad" with the stick's touch area
// "btn_dpad", its base "mc_dpad" and knob "mc_thumb"; the buttons
// "mc_btn_a", "mc_btn_b", "btn_start", "btn_menu" and "btn_map"; the map
// "mc_map" with its panel; the balance meter "mc_balance"; the music
// player "mc_music_player", its panel folded; the buttons of play), the
// clock, the score board and the combo's lines, and the logged root
// functions the game calls, which show and hide them. Beside them,
// hidden until the game shows them, the displays of challenges, the
// tutorial and rewards.

#include "CareerLayout.h"
#include "MenuFonts.h"
#include "MenuMovieSamples.h"
#include "ParkMap.h"
#include "RideLayout.h"

#include "packkit/MenuMovieKit.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

namespace {

using packkit::MenuMovieKit;
using A = packkit::ActionAssembler;
using namespace ride_layout;

constexpr MenuMovieKit::Fill kMenu = { 240, 200, 40 };
constexpr MenuMovieKit::Fill kMusic = { 120, 60, 160 };
constexpr MenuMovieKit::Fill kMap = { 60, 160, 160 };
// The map panel's picture of the park, in pixels, and the map button's
// colours.
constexpr int kMapView = 196;
constexpr MenuMovieKit::Fill kMapFold = { 235, 230, 205 };
constexpr MenuMovieKit::Fill kMapFoldShade = { 190, 185, 160 };
constexpr MenuMovieKit::Fill kMapPin = { 220, 40, 40 };
constexpr MenuMovieKit::Fill kTeleportDot = { 250, 210, 40 };
constexpr MenuMovieKit::Fill kRewardCard = { 25, 28, 45 };
constexpr MenuMovieKit::Fill kIconColour = { 250, 250, 250 };
// The HUD's icons and letters, beside the text tables' characters.
constexpr const char* kIcons = "AB|<>^x4\xe2\x89\xa1\xe2\x9c\x9b";
// How long a landed combo's points stay on screen, in the HUD's frames.
constexpr int kLandedFrames = 45;
// The level file whose "SpawnPoint_01_Position" the map's teleport goes to,
// and the park's level name, whose display name the map's line shows.
constexpr const char* kTeleportFile = "./park.gmap";
constexpr const char* kParkLevel = "wonderland";

// Pushes _root.<a>.<b>...
void pushRootPath(A& code, std::initializer_list<const char*> path)
{
    code.pushString("_root").getVariable();
    for (const char* member : path)
        code.pushString(member).action(A::GET_MEMBER);
}

// _root.mc_hud.mc_vpad._x = _root.VPadCoorX; ... _y = _root.VPadCoorY;
std::vector<uint8_t> ReplaceVPad()
{
    A code;
    for (const char* axis : { "x", "y" }) {
        pushRootPath(code, { "mc_hud", "mc_vpad" });
        code.pushString(std::string("_") + axis);
        pushRootPath(code, { axis[0] == 'x' ? "VPadCoorX" : "VPadCoorY" });
        code.action(A::SET_MEMBER);
    }
    return code.bytes();
}

// The titles through the shared command: fscommand("GetString", key);
// _root.<variable> = _root.retval; then the buttons' captions.
std::vector<uint8_t> LocalizedText()
{
    A code;
    const std::pair<const char*, const char*> titles[] = { { "HUD::SCORE", "score_title" },
                                                           { "HUD::TIME", "time_title" },
                                                           { "CAREER::GO_ON", "goOnCue" },
                                                           { "CAREER::TIME_LEFT", "timeLeftTitle" } };
    for (const auto& [key, variable] : titles) {
        code.pushString("FSCommand:GetString").pushString(key).getUrl2(0);
        code.pushString("_root").getVariable().pushString(variable);
        pushRootPath(code, { "retval" });
        code.action(A::SET_MEMBER);
    }
    code.pushInt(0).pushString("_root").getVariable().pushString("showCaptions").action(A::CALL_METHOD).pop();
    return code.bytes();
}

// _root.<path>._visible = visible;
std::vector<uint8_t> SetVisible(std::initializer_list<const char*> path, bool visible)
{
    A code;
    pushRootPath(code, path);
    code.pushString("_visible").pushBool(visible).action(A::SET_MEMBER);
    return code.bytes();
}

// _root.<path>.<member> = <value pushed by `value`>;
std::vector<uint8_t> SetMember(std::initializer_list<const char*> path, const char* member,
                               const std::vector<uint8_t>& value)
{
    A code;
    pushRootPath(code, path);
    code.pushString(member).raw(value).action(A::SET_MEMBER);
    return code.bytes();
}

// Pushes the argument `p<index>` of the function running.
std::vector<uint8_t> Argument(int index)
{
    A code;
    code.pushString("p" + std::to_string(index)).getVariable();
    return code.bytes();
}

// Pushes whether the argument `p<index>` was passed.
std::vector<uint8_t> Passed(int index)
{
    A code;
    code.raw(Argument(index)).pushUndefined().action(A::STRICT_EQUALS).action(A::NOT);
    return code.bytes();
}

// The rows of a list, "<prefix>1" and on inside _root.mc_hud.<list>, take the
// arguments from `first` on, one in `stride` (a row without its argument
// hides), as their captions.
std::vector<uint8_t> FillRows(const char* list, const char* prefix, int rows, int first, int stride)
{
    A code;
    for (int row = 1; row <= rows; ++row) {
        const std::string name = prefix + std::to_string(row);
        const int argument = first + (row - 1) * stride;
        code.raw(SetMember({ "mc_hud", list, name.c_str() }, "label", Argument(argument)));
        code.raw(SetMember({ "mc_hud", list, name.c_str() }, "_visible", Passed(argument)));
    }
    return code.bytes();
}

// _root.<counter> counts frames down to 0, where `then` runs: a landed
// combo's lines and the moving stick's note go once their time on screen
// has run out.
//   if (_root.<counter> > 0 && --_root.<counter> == 0) <then>;
std::vector<uint8_t> Countdown(const char* counter, const std::vector<uint8_t>& then)
{
    const std::string done = std::string(counter) + "_done";
    A code;
    pushRootPath(code, { counter });
    code.pushInt(0).action(A::GREATER).action(A::NOT).ifTrue(done);
    code.pushString("_root").getVariable().pushString(counter);
    pushRootPath(code, { counter });
    code.action(A::DECREMENT).action(A::SET_MEMBER);
    pushRootPath(code, { counter });
    code.pushInt(0).action(A::EQUALS2).action(A::NOT).ifTrue(done);
    code.raw(then);
    code.label(done);
    return code.bytes();
}

// The ride's clock while no challenge shows its own timer: the root's
// frames since the HUD loaded, as "m:ss" in timerValue; it also ends a
// landed combo's and the moving stick's note's time on screen (Countdown).
//   _root.rideFrames = 0;
//   _root.onEnterFrame = function () {
//     _root.rideFrames++;
//     if (_root.showTimer == 1) return;
//     r1 = int(_root.rideFrames / fps); r2 = r1 % 60;
//     _root.timerValue = int(r1 / 60) + ":" + (r2 < 10 ? "0" : "") + r2;
//   };
std::vector<uint8_t> RideClock()
{
    A code;
    code.pushString("_root").getVariable().pushString("rideFrames").pushInt(0).action(A::SET_MEMBER);
    code.pushString("_root").getVariable().pushString("onEnterFrame").defineFunction("", {});
    code.raw(Countdown("comboFade", SetVisible({ "mc_combo" }, false)));
    code.raw(Countdown("vpadNoteFade", SetMember({}, "vpadNote", A().pushString("").bytes())));
    code.pushString("_root").getVariable().pushString("rideFrames");
    pushRootPath(code, { "rideFrames" });
    code.action(A::INCREMENT).action(A::SET_MEMBER);
    pushRootPath(code, { "showTimer" });
    code.pushInt(1).action(A::EQUALS2).ifTrue("clock_done");
    pushRootPath(code, { "rideFrames" });
    code.pushInt(MenuMovieKit::kFrameRate).action(A::DIVIDE).action(A::TO_INTEGER).storeRegister(1).pop();
    code.pushRegister(1).pushInt(60).action(A::MODULO).storeRegister(2).pop();
    code.pushString("_root").getVariable().pushString("timerValue");
    code.pushRegister(1).pushInt(60).action(A::DIVIDE).action(A::TO_INTEGER).pushString(":").action(A::ADD2);
    code.pushRegister(2).pushInt(10).action(A::LESS2).action(A::NOT).ifTrue("clock_padded");
    code.pushString("0").action(A::ADD2);
    code.label("clock_padded");
    code.pushRegister(2).action(A::ADD2).action(A::SET_MEMBER);
    code.label("clock_done");
    code.endFunction().action(A::SET_MEMBER);
    return code.bytes();
}

// The music player: its note button "btn_mp_open" opens the panel
// "mc_mp_panel" (the five other buttons, each sending "musicPlayer" with its
// word, and the song's title "txt_song") until the game calls hideSPlayer;
// while other audio plays the player is greyed out.
void MusicPlayerPanel(MenuMovieKit& kit, uint16_t font)
{
    const std::pair<const char*, const char*> buttons[] = {
        { "btn_mp_play", "play" },    { "btn_mp_pause", "pause" },       { "btn_mp_prev", "rewind" },
        { "btn_mp_next", "forward" }, { "btn_mp_playlist", "playlist" },
    };
    // Each button's icon, in the order above.
    const char* const icons[] = { ">", "||", "<<", ">>", "\xe2\x89\xa1" };
    kit.beginContainer("mc_music_player", 296, 58);
    kit.button("btn_mp_open", { 150, 0, 24, 24 }, "musicPlayer", "openPlayer",
               SetVisible({ "mc_hud", "mc_music_player", "mc_mp_panel" }, true), kMusic);
    // A note drawn from shapes: head, stem and flag.
    kit.disc("mc_icon_note", { 154, 13, 9, 7 }, {}, { kIconColour, kIconColour, kIconColour, 255, 1 });
    kit.clip("mc_icon_stem", { 161, 4, 2, 13 }, {}, kIconColour);
    kit.clip("mc_icon_flag", { 161, 4, 6, 3 }, {}, kIconColour);
    kit.beginContainer("mc_mp_panel", 0, 0);
    int x = 0;
    for (size_t i = 0; i < std::size(buttons); ++i) {
        kit.button(buttons[i].first, { x, 0, 24, 24 }, "musicPlayer", buttons[i].second, {}, kMusic);
        kit.staticText(std::string("txt_icon_") + buttons[i].second, icons[i], font, 14, { x, 4, 24, 18 }, kIconColour,
                       true);
        x += 28;
    }
    kit.textField("txt_song", "_root.songInfo", font, 12, { 0, 28, 174, 16 }, false, MenuMovieKit::Align::kRight);
    kit.endContainer();
    kit.endContainer();
}

// The blocks one after the other.
std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> all;
    for (const std::vector<uint8_t>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A folded map with a pin, `size` pixels square (alpha, red, green, blue),
// on a clear ground: the map button's icon.
std::vector<uint8_t> MapIcon(int size)
{
    std::vector<uint8_t> argb(size_t(4 * size * size), 0);
    const auto put = [&](int x, int y, MenuMovieKit::Fill colour) {
        uint8_t* p = &argb[size_t(4 * (y * size + x))];
        p[0] = 255, p[1] = colour.red, p[2] = colour.green, p[3] = colour.blue;
    };
    const int left = size / 6, width = size - 2 * left, top = size / 4, bottom = size - size / 8;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < left + width; ++x)
            put(x, y, (x - left) * 3 / width == 1 ? kMapFoldShade : kMapFold);
    const float pinX = float(size) / 2, pinY = float(top) + 1, radius = float(size) / 7;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (std::hypot(float(x) + 0.5f - pinX, float(y) + 0.5f - pinY) <= radius)
                put(x, y, kMapPin);
    return argb;
}

// The map: "btn_map", under a folded map, opens the panel
// inside "mc_map" (the game hides the controls and the map with its
// freeze, so the panel shows itself again after the command) naming the
// park on its destination line ("Display_string"): the park seen from above ("mc_map_view": the start a white dot, the teleport's
// place a yellow one), the destination line "txt_destination", "btn_tp_1"
// naming the park ("Display_string" with its level name, which the line
// then shows), "btn_tp_2" teleporting to the yellow dot ("teleport" with
// the park's level file) and closing the panel, and "btn_map_close"
// closing the panel.
void MapPanel(MenuMovieKit& kit, uint16_t font)
{
    const std::vector<uint8_t> open =
        Concat({ SetVisible({ "mc_hud", "mc_map" }, true), SetVisible({ "mc_hud", "mc_map", "mc_map_panel" }, true),
                 A().getUrl(std::string("FSCommand:Display_string"), kParkLevel).bytes() });
    const MenuMovieKit::Box button = { 10, 10, 30, 30 };
    kit.button("btn_map", button, "freezeMap", "true", open, kMap,
               kit.pictureDefinition(button, button.width, button.height, MapIcon(button.width)));
    // The teleport closes the panel as its button does: the ride goes on
    // at the yellow dot.
    const std::vector<uint8_t> close = Concat({ A().getUrl("FSCommand:freezeMap", "false").bytes(),
                                                SetVisible({ "mc_hud", "mc_map", "mc_map_panel" }, false) });
    // Left of the column where a lesson's clock and moves stand (they stay
    // up, and take their touches, while the map is open).
    kit.beginContainer("mc_map", 2, 50);
    kit.beginContainer("mc_map_panel", 0, 0);
    kit.backdrop("mc_map_back", { 0, 0, 358, 262 }, kRewardCard, kRewardCard, 235);
    kit.textField("txt_destination", "_root.destination", font, 14, { 8, 6, 342, 18 });
    kit.picture("mc_map_view", { 8, 30, kMapView, kMapView }, kMapView, kMapView, park_map::Picture(kMapView));
    kit.button("btn_tp_1", { 212, 40, 138, 30 }, "Display_string", kParkLevel, {}, kMap);
    kit.button("btn_tp_2", { 228, 80, 122, 30 }, "teleport", kTeleportFile, close, kMap);
    kit.disc("mc_teleport_dot", { 212, 89, 12, 12 }, {}, { kTeleportDot, kTeleportDot, { 20, 20, 30 }, 255, 2 });
    kit.button("btn_map_close", { 212, 224, 138, 30 }, "freezeMap", "false",
               SetVisible({ "mc_hud", "mc_map", "mc_map_panel" }, false));
    kit.caption("btn_tp_1", "SYSTEM::LEVEL_WONDERLAND");
    kit.caption("btn_tp_2", "BUTTONS::TELEPORT");
    kit.caption("btn_map_close", "BUTTONS::CLOSE");
    kit.endContainer();
    kit.endContainer();
}

// The moving stick's state in words under its button for two seconds, and
// its button dimmed while the stick stays put:
//   fscommand("GetString", _root.vpadMoving == "false" ? "HUD::STICK_STAYS"
//                                                      : "HUD::STICK_MOVES");
//   _root.vpadNote = _root.retval; _root.vpadNoteFade = 2 s of frames;
//   _root.mc_hud.btn_vpad_moving._alpha = moving ? 100 : 45;
std::vector<uint8_t> VPadNote()
{
    A code;
    pushRootPath(code, { "vpadMoving" });
    code.pushString("false").action(A::EQUALS2).ifTrue("note_stays");
    code.pushString("FSCommand:GetString").pushString("HUD::STICK_MOVES").getUrl2(0);
    code.raw(SetMember({ "mc_hud", "btn_vpad_moving" }, "_alpha", A().pushInt(100).bytes()));
    code.jump("note_shown");
    code.label("note_stays");
    code.pushString("FSCommand:GetString").pushString("HUD::STICK_STAYS").getUrl2(0);
    code.raw(SetMember({ "mc_hud", "btn_vpad_moving" }, "_alpha", A().pushInt(45).bytes()));
    code.label("note_shown");
    A retval;
    pushRootPath(retval, { "retval" });
    code.raw(SetMember({}, "vpadNote", retval.bytes()));
    code.raw(SetMember({}, "vpadNoteFade", A().pushInt(2 * MenuMovieKit::kFrameRate).bytes()));
    return code.bytes();
}

// Buttons of play, inside "mc_hud" where the HUD's touches go:
// "btn_vpad_moving" turns the moving d-pad off and on again ("VPadMoving"
// "false", then "true"), keeping its state in _root.vpadMoving, and says
// the new state for two seconds under the top row ("txt_vpad_note"); "btn_bonus"
// in "mc_bonus", shown while a pickup's bonus waits, banks it ("apply_bonus"
// "true"); "btn_exit_challenge"
// ("exitChallenge" "true") shows with a challenge's trick list; the
// leave-tutorial prompt "mc_leave_tutorial" holds "btn_exit_tutorial"
// ("exitTutorial" "true"). Both stand in the top right corner, where the
// score stands outside lessons.
void PlayButtons(MenuMovieKit& kit, uint16_t font)
{
    // "true" when _root.vpadMoving is "false", else "false", pushed.
    A next;
    pushRootPath(next, { "vpadMoving" });
    next.pushString("false").action(A::EQUALS2).ifTrue("vpad_on");
    next.pushString("false").jump("vpad_done");
    next.label("vpad_on").pushString("true").label("vpad_done");
    A store;
    store.pushString("_root").getVariable().pushString("vpadMoving").raw(next.bytes()).action(A::SET_MEMBER);
    kit.buttonWithArgument("btn_vpad_moving", { 48, 10, 30, 30 }, "VPadMoving", next.bytes(),
                           Concat({ store.bytes(), VPadNote() }));
    kit.staticText("txt_icon_vpad", "\xe2\x9c\x9b", font, 18, { 48, 14, 30, 24 }, kIconColour, true);
    kit.textField("txt_vpad_note", "_root.vpadNote", font, 12, { 10, 44, 220, 16 });
    kit.beginContainer("mc_bonus", 86, 10);
    kit.button("btn_bonus", { 0, 0, 30, 30 }, "apply_bonus", "true", SetVisible({ "mc_hud", "mc_bonus" }, false),
               kMenu);
    kit.staticText("txt_icon_bonus", "x4", font, 14, { 0, 7, 30, 18 }, MenuMovieKit::kCaptionColour, true);
    kit.endContainer();
    kit.button("btn_exit_challenge", career_layout::kExitButton, "exitChallenge", "true");
    kit.caption("btn_exit_challenge", "BUTTONS::EXIT");
    const MenuMovieKit::Box leave = career_layout::kLeaveTutorialButton;
    kit.beginContainer("mc_leave_tutorial", leave.x, leave.y);
    kit.button("btn_exit_tutorial", { 0, 0, leave.width, leave.height }, "exitTutorial", "true",
               SetVisible({ "mc_hud", "mc_leave_tutorial" }, false));
    kit.caption("btn_exit_tutorial", "BUTTONS::SKIP");
    kit.endContainer();
}

void Controls(MenuMovieKit& kit, uint16_t font)
{
    // The stick pad: a translucent round base as wide as the touch area,
    // darker while held, and a round knob the game moves with the finger.
    kit.beginContainer("mc_vpad", kDPadX, kDPadY);
    const int side = 2 * kStickRadius;
    const MenuMovieKit::Box pad = { -kStickRadius, -kStickRadius, side, side };
    kit.touchArea("btn_dpad", pad);
    kit.disc("mc_dpad", pad, { "pressed" }, { kStickBase, kStickEdge, kStickRing, 150, 3 });
    kit.disc("mc_thumb", kKnob, {}, { kKnobFill, kKnobEdge, kStickRing, 255, 2 });
    kit.endContainer();
    // The letters in the corners, clear of the buttons' middles, inside the
    // buttons: they show and hide with them.
    kit.letteredClip("mc_btn_a", kButtonA, { "down" }, kButtonAFill, { "A", font, 12, kIconColour, 2, 1 });
    kit.letteredClip("mc_btn_b", kButtonB, { "down" }, kButtonBFill, { "B", font, 12, kIconColour, 2, 1 });
    // The start button raises the pad's C, which no riding automat reads:
    // it stays hidden.
    kit.button("btn_start", { 300, 290, 60, 24 }, "", "");
    kit.button("btn_menu", { 455, 25, 20, 20 }, "openIGM", "", {}, kMenu);
    kit.staticText("txt_menu_icon", "||", font, 12, { 455, 28, 20, 16 }, MenuMovieKit::kCaptionColour, true);
    MapPanel(kit, font);
    kit.beginContainer("mc_balance", 190, 20);
    kit.progressClip("mc_bar", { 0, 0, 100, 10 }, 101);
    kit.clip("mc_left_side", { -20, -3, 16, 16 }, { "side_1", "side_2", "side_3", "side_4" });
    kit.clip("mc_right_side", { 104, -3, 16, 16 }, { "side_1", "side_2", "side_3", "side_4" });
    kit.endContainer();
}

// _root.<clip>.gotoAndStop(prefix + <value pushed by `value`>);
std::vector<uint8_t> ShowFrame(std::initializer_list<const char*> clip, const char* prefix,
                               const std::vector<uint8_t>& value)
{
    A code;
    code.pushString(prefix).raw(value).action(A::ADD2).pushInt(1);
    pushRootPath(code, clip);
    code.pushString("gotoAndStop").action(A::CALL_METHOD).pop();
    return code.bytes();
}

constexpr int kTutorialPanels = 10;

using career_layout::kPanel;

// A panel's body at the box: the dark, slightly clear backdrop that keeps
// its words readable over the sky and the park.
void PanelBack(MenuMovieKit& kit, const std::string& name, const MenuMovieKit::Box& box)
{
    kit.backdrop(name, box, career_layout::kPanelTop, career_layout::kPanelBottom, career_layout::kPanelAlpha);
}

// Who speaks in a dialog: the portrait's name the game sets in
// _root.narrator, the text of their name in the table "CAREER", the colour
// of their badge and, for a person, their skin and hair.
struct Speaker
{
    const char* portrait;
    const char* name;
    MenuMovieKit::Fill badge, skin, hair;
    bool person = true;
};
constexpr Speaker kSpeakers[] = {
    { "tovo", "SPEAKER_TOVO", { 60, 90, 200 }, { 200, 150, 110 }, { 40, 30, 25 } },
    { "kela", "SPEAKER_KELA", { 220, 80, 150 }, { 240, 195, 160 }, { 180, 90, 40 } },
    { "pask", "SPEAKER_PASK", { 60, 160, 90 }, { 170, 120, 80 }, { 20, 20, 20 } },
    { "dalve", "SPEAKER_DALVE", { 230, 140, 40 }, { 225, 180, 140 }, { 90, 50, 30 } },
    { "radio", "SPEAKER_RADIO", { 110, 110, 125 }, { 60, 60, 70 }, { 200, 200, 210 }, false },
};
constexpr int kPortraitSize = 44;

// A speaker's portrait, "mc_face_<portrait>": a round badge in their colour
// with a face (head, hair, eyes), or for the radio its box, grille and
// antenna.
void Face(MenuMovieKit& kit, const Speaker& speaker)
{
    kit.beginContainer(std::string("mc_face_") + speaker.portrait, 0, 0);
    const MenuMovieKit::Fill ring = { 240, 240, 240 };
    kit.disc("mc_badge", { 0, 0, kPortraitSize, kPortraitSize }, {}, { speaker.badge, speaker.badge, ring, 255, 2 });
    if (speaker.person) {
        kit.disc("mc_head", { 12, 10, 20, 24 }, {}, { speaker.skin, speaker.skin, speaker.skin, 255, 1 });
        kit.clip("mc_hair", { 12, 9, 20, 7 }, {}, speaker.hair);
        kit.clip("mc_eye_left", { 17, 20, 3, 3 }, {}, { 30, 25, 25 });
        kit.clip("mc_eye_right", { 24, 20, 3, 3 }, {}, { 30, 25, 25 });
    } else {
        kit.clip("mc_body", { 8, 16, 28, 18 }, {}, speaker.skin);
        kit.disc("mc_grille", { 11, 19, 12, 12 }, {}, { speaker.hair, speaker.hair, speaker.hair, 255, 1 });
        kit.clip("mc_antenna", { 30, 6, 2, 10 }, {}, speaker.hair);
    }
    kit.endContainer();
}

// The NPC dialog in the panel: the speaker's portrait and name, the paged
// field "txt_dialog" (bound to dialog_txt, a fixed three lines high) and
// the cue to touch and go on. display_dialog shows the portrait of
// _root.narrator and fetches its name.
void Dialog(MenuMovieKit& kit, uint16_t font)
{
    kit.beginContainer("mc_dialog", kPanel.x, kPanel.y);
    PanelBack(kit, "mc_dialog_back", { 0, 0, kPanel.width, kPanel.height });
    kit.beginContainer("mc_portrait", 8, 6);
    for (const Speaker& speaker : kSpeakers)
        Face(kit, speaker);
    kit.endContainer();
    kit.textField("txt_speaker", "_root.speaker_name", font, 16, { 60, 16, 146, 22 });
    kit.textField("txt_dialog", "_root.dialog_txt", font, 14, { 10, 56, 196, 58 }, true);
    kit.textField("txt_go_on", "_root.goOnCue", font, 12, { 10, 118, 196, 16 }, false, MenuMovieKit::Align::kRight);
    kit.endContainer();
}

// The challenge button and the two challenge screens in the panel: the
// list of a spot's four challenges ("btn_chal_1" to "btn_chal_4" send
// "chal_selected" with the skater's offer slot, 0 to 3, "btn_exit" "exit")
// and a challenge's page ("btn_start_chal" "start_challenge", "btn_exit2"
// "exitScreen2", each closing the page: the game shows the list again after
// "exitScreen2", under the page unless it closes).
void ChallengeScreens(MenuMovieKit& kit, uint16_t font)
{
    kit.beginContainer("mc_challenge", 150, 40);
    kit.clip("mc_challenge_icon", { 0, 0, 30, 30 });
    kit.textField("txt_cat_challenge", "_root.cat_challenge", font, 12, { 34, 0, 150, 16 });
    kit.textField("txt_desc_challenge", "_root.desc_challenge", font, 10, { 34, 16, 150, 14 });
    kit.textField("txt_prev_result", "_root.prev_result", font, 10, { 34, 30, 150, 14 });
    kit.endContainer();
    const MenuMovieKit::Box list = career_layout::kChallengeList;
    kit.beginContainer("mc_chal_scr1", list.x, list.y);
    PanelBack(kit, "mc_chal_list_back", { 0, 0, list.width, list.height });
    kit.textField("txt_chal_title", "_root.chal_title", font, 16, { 10, 6, 196, 20 });
    for (int i = 1; i <= 4; ++i)
        kit.button("btn_chal_" + std::to_string(i), { 6, 32 + 26 * (i - 1), 204, 24 }, "chal_selected",
                   std::to_string(i - 1));
    kit.button("btn_exit", { 6, 136, 80, 22 }, "exit", "");
    kit.caption("btn_exit", "BUTTONS::BACK");
    kit.endContainer();
    kit.beginContainer("mc_chal_scr2", kPanel.x, kPanel.y);
    PanelBack(kit, "mc_chal_page_back", { 0, 0, kPanel.width, kPanel.height });
    kit.textField("txt_chal_name", "_root.chal_name", font, 14, { 10, 8, 196, 48 }, true);
    kit.textField("txt_chal_best", "_root.chal_best", font, 12, { 10, 60, 196, 16 });
    kit.textField("txt_chal_level", "_root.chal_level", font, 12, { 10, 78, 196, 16 });
    kit.button("btn_start_chal", { 10, 106, 94, 26 }, "start_challenge", "",
               SetVisible({ "mc_hud", "mc_chal_scr2" }, false));
    kit.button("btn_exit2", { 112, 106, 94, 26 }, "exitScreen2", "", SetVisible({ "mc_hud", "mc_chal_scr2" }, false));
    kit.caption("btn_start_chal", "BUTTONS::START");
    kit.caption("btn_exit2", "BUTTONS::BACK");
    kit.endContainer();
}

// A lesson's moves down the right edge under its clock ("Time left" over
// the seconds): the rows "btn_trick_1" to "btn_trick_5" send
// "switch_moveList" with their number. The score challenge's objective
// line stands at the right edge too and the out-of-area alert under the
// clock. The tutorial's box ("mc_tutorial", its title bar, framed
// "panel_1" to "panel_10", and "mc_tutorial_text": title, text and the cue
// to touch) shows in the panel, "btn_skip" ("skip") under the dialog's;
// then the buy button ("buy_now").
void ChallengePanels(MenuMovieKit& kit, uint16_t font)
{
    const MenuMovieKit::Box objectives = career_layout::kObjectives;
    kit.beginContainer("mc_tricklist", objectives.x, objectives.y);
    PanelBack(kit, "mc_objectives_back", { 0, 0, objectives.width, objectives.height });
    kit.textField("txt_time_left", "_root.timeLeftTitle", font, 11, { 6, 1, objectives.width - 12, 14 });
    kit.textField("txt_lesson_clock", "_root.timerValue", font, 18, { 6, 13, objectives.width - 12, 22 });
    for (int i = 1; i <= 5; ++i)
        kit.button("btn_trick_" + std::to_string(i),
                   { 0, objectives.height + 2 + career_layout::kObjectiveRowStep * (i - 1), objectives.width,
                     career_layout::kObjectiveRowHeight },
                   "switch_moveList", std::to_string(i));
    kit.endContainer();
    kit.textField("txt_objective_line", "_root.txt_objective", font, 12, { 150, 88, 292, 16 }, false,
                  MenuMovieKit::Align::kRight);
    kit.textField("txt_alert_line", "_root.alert_txt", font, 14, { 100, 78, 280, 20 }, false,
                  MenuMovieKit::Align::kCentre);
    std::vector<std::string> panels;
    for (int i = 1; i <= kTutorialPanels; ++i)
        panels.push_back("panel_" + std::to_string(i));
    constexpr int kBar = 26;
    kit.clip("mc_tutorial", { kPanel.x, kPanel.y, kPanel.width, kBar }, panels, career_layout::kLessonBar);
    kit.beginContainer("mc_tutorial_text", kPanel.x, kPanel.y);
    PanelBack(kit, "mc_tutorial_back", { 0, kBar, kPanel.width, kPanel.height - kBar });
    kit.textField("txt_tutorial_title", "_root.tutTitle", font, 16, { 8, 3, 200, 20 });
    kit.textField("txt_tutorial", "_root.tutText", font, 14, { 8, kBar + 6, 200, 84 }, true);
    kit.textField("txt_tutorial_cue", "_root.tutCue", font, 12, { 8, 118, 200, 16 }, false,
                  MenuMovieKit::Align::kRight);
    kit.endContainer();
    kit.button("btn_skip", career_layout::kSkipButton, "skip", "");
    kit.button("btn_buy", { 200, 170, 80, 30 }, "buy_now", "");
    kit.caption("btn_skip", "BUTTONS::SKIP");
    kit.caption("btn_buy", "BUTTONS::BUY");
}

// The trophy banner and the unlocked-item banner: a dark card with the
// reward's title above and its text below the placeholder "mc_trac" at
// the screen's centre, where the game draws the part. The game sets the
// texts on the root.
void RewardBanners(MenuMovieKit& kit, uint16_t font)
{
    kit.clip("mc_trophy", { 150, 4, 180, 16 });
    kit.beginContainer("mc_unlocked", 140, 80);
    kit.clip("mc_reward_card", { 0, 0, 200, 160 }, {}, kRewardCard);
    kit.textField("txt_reward_title", "_root.rewardTitle", font, 16, { 10, 6, 180, 20 });
    kit.textField("txt_reward_info", "_root.rewardInfo", font, 12, { 10, 122, 180, 34 }, true);
    kit.placeholder("mc_trac", 100, 80);
    kit.endContainer();
}

// What the game calls: the most arguments each takes, and the work after
// its log line.
struct DisplayFunction
{
    const char* name;
    int arguments;
    std::vector<uint8_t> work;
};

// The tutorial's boxes 1 to 6 (the panel's frame): the title's and the
// text's names in the table "CAREER", and whether a lesson starts from it
// (its cue says to touch and start) or the tutorial goes on.
struct TutorialBox
{
    const char* title;
    const char* text;
    bool lesson;
};
constexpr TutorialBox kTutorialBoxes[] = {
    { "TUTO_BOX_RIDE", "TUTO_RIDE", true },      { "TUTO_BOX_OLLIE", "TUTO_OLLIE", true },
    { "TUTO_BOX_TRICKS", "TUTO_TRICKS", false }, { "TUTO_BOX_TRICKS", "TUTO_TRICKS_DO", true },
    { "TUTO_BOX_GRIND", "TUTO_GRIND", false },   { "TUTO_BOX_GRIND", "TUTO_GRIND_DO", true },
};

// fscommand("GetString", "CAREER::<name>"); _root.<variable> = _root.retval;
void FetchText(A& code, const char* name, const char* variable)
{
    code.pushString("FSCommand:GetString").pushString(std::string("CAREER::") + name).getUrl2(0);
    code.pushString("_root").getVariable().pushString(variable);
    pushRootPath(code, { "retval" });
    code.action(A::SET_MEMBER);
}

// The texts of the box p0 into tutTitle, tutText and tutCue.
std::vector<uint8_t> TutorialTexts()
{
    A code;
    for (size_t i = 0; i < std::size(kTutorialBoxes); ++i) {
        const std::string next = "tutorial_box_" + std::to_string(i + 2);
        code.raw(Argument(0)).pushInt(int32_t(i + 1)).action(A::EQUALS2).action(A::NOT).ifTrue(next);
        FetchText(code, kTutorialBoxes[i].title, "tutTitle");
        FetchText(code, kTutorialBoxes[i].text, "tutText");
        FetchText(code, kTutorialBoxes[i].lesson ? "LESSON_START" : "GO_ON", "tutCue");
        code.label(next);
    }
    return code.bytes();
}

// Pushes whether _root.narrator is the speaker's portrait.
std::vector<uint8_t> NarratorIs(const Speaker& speaker)
{
    A code;
    pushRootPath(code, { "narrator" });
    code.pushString(speaker.portrait).action(A::EQUALS2);
    return code.bytes();
}

// The portrait of _root.narrator alone, and its name into speaker_name
// (empty for a portrait of nobody known).
std::vector<uint8_t> ShowSpeaker()
{
    A code;
    code.raw(SetMember({}, "speaker_name", A().pushString("").bytes()));
    for (const Speaker& speaker : kSpeakers) {
        const std::string face = std::string("mc_face_") + speaker.portrait;
        code.raw(SetMember({ "mc_dialog", "mc_portrait", face.c_str() }, "_visible", NarratorIs(speaker)));
        const std::string next = std::string("speaker_not_") + speaker.portrait;
        code.raw(NarratorIs(speaker)).action(A::NOT).ifTrue(next);
        FetchText(code, speaker.name, "speaker_name");
        code.label(next);
    }
    return code.bytes();
}

// _root.mc_hud.<list>[prefix + p0]._visible = false;
std::vector<uint8_t> HideRow(const char* list, const char* prefix)
{
    A code;
    pushRootPath(code, { "mc_hud", list });
    code.pushString(prefix).raw(Argument(0)).action(A::ADD2).action(A::GET_MEMBER);
    code.pushString("_visible").pushBool(false).action(A::SET_MEMBER);
    return code.bytes();
}

// txt_objective: "<label>: <remaining> <second label>".
std::vector<uint8_t> ObjectiveLine()
{
    A line;
    line.raw(Argument(0)).pushString(": ").action(A::ADD2).raw(Argument(2)).action(A::ADD2);
    line.pushString(" ").action(A::ADD2).raw(Argument(1)).action(A::ADD2);
    return SetMember({}, "txt_objective", line.bytes());
}

std::vector<DisplayFunction> DisplayFunctions()
{
    A panel;
    panel.pushString("p0").getVariable();
    A showUnlocked;
    showUnlocked.pushString("FSCommand:display3dReward").pushString("").getUrl2(0);
    return {
        { "display_dialog_hud", 0, SetVisible({ "mc_dialog" }, true) },
        { "hide_dialog_hud", 0, SetVisible({ "mc_dialog" }, false) },
        { "display_dialog", 0, ShowSpeaker() },
        { "init_moveList", 0, {} },
        { "show_introChallenge", 0, {} },
        { "display_btn_challenge", 0, SetVisible({ "mc_hud", "mc_challenge" }, true) },
        { "hide_introChallenge", 0, {} },
        { "hide_btn_challenge", 0, SetVisible({ "mc_hud", "mc_challenge" }, false) },
        { "call_challenge_scr1", 13,
          Concat({ SetMember({}, "chal_title", Argument(0)), FillRows("mc_chal_scr1", "btn_chal_", 4, 1, 3),
                   SetVisible({ "mc_hud", "mc_chal_scr1" }, true) }) },
        { "call_challenge_scr2", 3,
          Concat({ SetMember({}, "chal_name", Argument(0)), SetMember({}, "chal_best", Argument(1)),
                   SetMember({}, "chal_level", Argument(2)), SetVisible({ "mc_hud", "mc_chal_scr2" }, true) }) },
        { "hide_chal_scr1", 0, SetVisible({ "mc_hud", "mc_chal_scr1" }, false) },
        { "exit_challenge_screen", 0,
          Concat(
              { SetVisible({ "mc_hud", "mc_chal_scr1" }, false), SetVisible({ "mc_hud", "mc_chal_scr2" }, false) }) },
        // The list's own clock stands for the one at the top meanwhile.
        { "init_chal_tricklist", 0,
          Concat({ SetVisible({ "mc_hud", "mc_tricklist" }, true), SetVisible({ "mc_hud", "btn_exit_challenge" }, true),
                   SetVisible({ "txt_timer" }, false), SetVisible({ "txt_time_title" }, false) }) },
        { "create_tricklist", 6, FillRows("mc_tricklist", "btn_trick_", 5, 0, 1) },
        { "move_done_tricklist", 1, HideRow("mc_tricklist", "btn_trick_") },
        { "remove_tricklist", 1, {} },
        { "exit_chal_tricklist", 0,
          Concat({ SetVisible({ "mc_hud", "mc_tricklist" }, false),
                   SetVisible({ "mc_hud", "btn_exit_challenge" }, false), SetVisible({ "txt_timer" }, true),
                   SetVisible({ "txt_time_title" }, true) }) },
        { "switch_controls", 4, {} },
        { "switch_move", 2, {} },
        { "init_chal_objectives", 0, SetVisible({ "mc_hud", "txt_objective_line" }, true) },
        { "exit_chal_objectives", 0, SetVisible({ "mc_hud", "txt_objective_line" }, false) },
        { "create_chal_objective", 3, ObjectiveLine() },
        { "f_display_objective_txt", 0, {} },
        { "display_alert", 0, {} },
        { "hide_alert", 0, {} },
        { "display_new_tutorial", 1,
          Concat({ SetVisible({ "mc_hud", "mc_tutorial" }, true), SetVisible({ "mc_hud", "mc_tutorial_text" }, true),
                   ShowFrame({ "mc_hud", "mc_tutorial" }, "panel_", panel.bytes()), TutorialTexts() }) },
        { "hide_new_tutorial", 0,
          Concat({ SetVisible({ "mc_hud", "mc_tutorial" }, false),
                   SetVisible({ "mc_hud", "mc_tutorial_text" }, false) }) },
        // The lesson runs under its trick list: the box steps aside.
        { "reduce_new_tutorial", 0,
          Concat({ SetVisible({ "mc_hud", "mc_tutorial" }, false),
                   SetVisible({ "mc_hud", "mc_tutorial_text" }, false) }) },
        { "show_skip", 0, SetVisible({ "mc_hud", "btn_skip" }, true) },
        { "hide_skip", 0, SetVisible({ "mc_hud", "btn_skip" }, false) },
        { "buy_now", 0, SetVisible({ "mc_hud", "btn_buy" }, true) },
        { "show_trophy", 3, SetVisible({ "mc_trophy" }, true) },
        { "hide_trophy", 0, SetVisible({ "mc_trophy" }, false) },
        { "show_unlocked", 1, Concat({ SetVisible({ "mc_unlocked" }, true), showUnlocked.bytes() }) },
        { "hide_unlocked", 0, SetVisible({ "mc_unlocked" }, false) },
    };
}

// The displays; those the player touches (challenge screens, trick list,
// tutorial) lie inside "mc_hud", where the HUD's touches go.
void Displays(MenuMovieKit& kit, uint16_t font)
{
    Dialog(kit, font);
    RewardBanners(kit, font);
    for (const DisplayFunction& function : DisplayFunctions())
        kit.loggedFunctionWithArguments("_root", function.name, function.arguments, function.work);
    A& script = kit.script();
    for (const char* hidden : { "mc_dialog", "mc_trophy", "mc_unlocked" })
        script.raw(SetVisible({ hidden }, false));
    for (const char* hidden : { "mc_challenge", "mc_chal_scr1", "mc_chal_scr2", "mc_tricklist", "mc_tutorial",
                                "mc_tutorial_text", "txt_objective_line", "btn_skip", "btn_buy" })
        script.raw(SetVisible({ "mc_hud", hidden }, false));
}

// _root.comboFade = frames;
std::vector<uint8_t> SetComboFade(int frames)
{
    return SetMember({}, "comboFade", A().pushInt(frames).bytes());
}

// The score board at the top right, "mc_scoreboard": the title and the
// total ("txt_hiscore", the best combo in a free ride). Under the clock,
// "mc_combo": the running combo's last trick ("txt_move") over its points
// ("txt_temp_score"), which become the banked points ("txt_score") when it
// lands, for kLandedFrames.
void ScoreLines(MenuMovieKit& kit, uint16_t font)
{
    kit.beginContainer("mc_scoreboard", 368, 4);
    kit.backdrop("mc_score_back", { 0, 0, 80, 44 }, { 20, 24, 44 }, { 40, 46, 80 }, 150);
    kit.textField("txt_score_title", "_root.score_title", font, 12, { 6, 3, 70, 16 });
    kit.textField("txt_hiscore", "_root.hiScore", font, 18, { 4, 19, 72, 22 }, false, MenuMovieKit::Align::kRight);
    kit.endContainer();
    kit.beginContainer("mc_combo", 120, 30);
    kit.textField("txt_move", "_root.moveName", font, 18, { 0, 0, 240, 22 }, false, MenuMovieKit::Align::kCentre);
    kit.textField("txt_temp_score", "_root.tempScore", font, 14, { 0, 24, 240, 18 }, false,
                  MenuMovieKit::Align::kCentre);
    kit.textField("txt_score", "_root.currScore", font, 16, { 0, 24, 240, 20 }, false, MenuMovieKit::Align::kCentre);
    kit.endContainer();
    A& script = kit.script();
    script.raw(SetComboFade(0));
    script.raw(SetVisible({ "mc_combo" }, false));
}

// The functions that show and hide the score's lines, the bonus button and
// the music player's panel.
std::vector<std::pair<const char*, std::vector<uint8_t>>> ScoreFunctions()
{
    return {
        { "start_combo",
          Concat({ SetVisible({ "mc_combo" }, true), SetVisible({ "mc_combo", "txt_temp_score" }, true),
                   SetVisible({ "mc_combo", "txt_score" }, false), SetComboFade(0) }) },
        { "landed_trick",
          Concat({ SetVisible({ "mc_combo" }, true), SetVisible({ "mc_combo", "txt_temp_score" }, false),
                   SetVisible({ "mc_combo", "txt_score" }, true), SetComboFade(kLandedFrames),
                   SetVisible({ "mc_hud", "mc_bonus" }, false) }) },
        { "bail",
          Concat({ SetVisible({ "mc_combo" }, false), SetComboFade(0), SetVisible({ "mc_hud", "mc_bonus" }, false) }) },
        { "bonus", SetVisible({ "mc_hud", "mc_bonus" }, true) },
        { "show_scoreboard", SetVisible({ "mc_scoreboard" }, true) },
        { "hide_scoreboard", SetVisible({ "mc_scoreboard" }, false) },
        { "hideSPlayer", SetVisible({ "mc_hud", "mc_music_player", "mc_mp_panel" }, false) },
        { "enableMusicPlayer", SetMember({ "mc_hud", "mc_music_player" }, "_alpha", A().pushInt(100).bytes()) },
        { "disableMusicPlayer", SetMember({ "mc_hud", "mc_music_player" }, "_alpha", A().pushInt(40).bytes()) },
    };
}

} // namespace

std::vector<uint8_t> TricksMovie()
{
    MenuMovieKit kit;
    const uint16_t font = menufonts::Embed(kit, menufonts::kDisplay, kIcons);
    kit.captionFont(font);
    kit.beginContainer("mc_hud", 0, 0);
    Controls(kit, font);
    MusicPlayerPanel(kit, font);
    PlayButtons(kit, font);
    ChallengeScreens(kit, font);
    ChallengePanels(kit, font);
    kit.endContainer();
    kit.textField("txt_timer", "_root.timerValue", font, 16, kClock);
    kit.textField("txt_time_title", "_root.time_title", font, 12, kClockTitle);
    ScoreLines(kit, font);
    for (const char* name : { "show_timer", "push_timer", "display_timer", "remove_timer", "reset_hud", "push_move",
                              "push_score", "push_hiScore", "pushMusic", "setMusicPlayerStatus" })
        kit.loggedFunction("_root", name, 0);
    for (const auto& [name, work] : ScoreFunctions())
        kit.loggedFunction("_root", name, 0, work);
    kit.loggedFunction("_root", "DisplayLeaveTutorial", 0, SetVisible({ "mc_hud", "mc_leave_tutorial" }, true));
    kit.loggedFunction("_root", "replaceVPad", 0, ReplaceVPad());
    kit.loggedFunction("_root", "localizedText", 0, LocalizedText());
    kit.loggedFunction("_root", "f_show_balance", 0, SetVisible({ "mc_hud", "mc_balance" }, true));
    kit.loggedFunction("_root", "f_hide_balance", 0, SetVisible({ "mc_hud", "mc_balance" }, false));
    kit.loggedFunction("_root", "desactivateTutorial", 0, SetVisible({ "mc_hud", "btn_map" }, true));
    kit.loggedFunction("_root", "activateTutorial", 0, SetVisible({ "mc_hud", "btn_map" }, false));
    Displays(kit, font);
    A& script = kit.script();
    script.raw(RideClock());
    for (const char* hidden : { "mc_balance", "btn_exit_challenge", "mc_leave_tutorial", "mc_bonus", "btn_start" })
        script.raw(SetVisible({ "mc_hud", hidden }, false));
    script.raw(SetVisible({ "mc_hud", "mc_map", "mc_map_panel" }, false));
    script.raw(SetVisible({ "mc_hud", "mc_music_player", "mc_mp_panel" }, false));
    return kit.finish();
}
