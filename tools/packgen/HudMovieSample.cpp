// "Tricks.swf", the HUD, made with the menu kit: the controls inside
// "mc_hud" (the d-pad's container "mc_vpad" with the stick's touch area
// "btn_dpad", its base "mc_dpad" and knob "mc_thumb"; the buttons
// "mc_btn_a", "mc_btn_b", "btn_start", "btn_menu" and "btn_map"; the hidden
// map "mc_map"; the balance meter "mc_balance"; the music player's panel
// "mc_music_player"), the score, trick, timer and song lines and the logged
// root functions the game calls, in flat colours that tell the controls
// apart on a screenshot.

#include "MenuMovieSamples.h"

#include "packkit/MenuMovieKit.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace {

using packkit::MenuMovieKit;
using A = packkit::ActionAssembler;

constexpr MenuMovieKit::Fill kStick = { 90, 90, 120 };
constexpr MenuMovieKit::Fill kStickBase = { 140, 140, 170 };
constexpr MenuMovieKit::Fill kKnob = { 235, 235, 245 };
constexpr MenuMovieKit::Fill kButtonA = { 40, 180, 70 };
constexpr MenuMovieKit::Fill kButtonB = { 200, 50, 50 };
constexpr MenuMovieKit::Fill kMenu = { 240, 200, 40 };
constexpr MenuMovieKit::Fill kMusic = { 120, 60, 160 };
// The d-pad's radius, pixels; its home centre.
constexpr int kStickRadius = 50;
constexpr int kDPadX = 95;
constexpr int kDPadY = 235;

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
// _root.<variable> = _root.retval;
std::vector<uint8_t> LocalizedText()
{
    A code;
    const std::pair<const char*, const char*> titles[] = { { "HUD::SCORE", "score_title" },
                                                           { "HUD::TIME", "time_title" } };
    for (const auto& [key, variable] : titles) {
        code.pushString("FSCommand:GetString").pushString(key).getUrl2(0);
        code.pushString("_root").getVariable().pushString(variable);
        pushRootPath(code, { "retval" });
        code.action(A::SET_MEMBER);
    }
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

// The music player's buttons, each sending "musicPlayer" with its word.
void MusicPlayerPanel(MenuMovieKit& kit)
{
    const std::pair<const char*, const char*> buttons[] = {
        { "btn_mp_open", "openPlayer" }, { "btn_mp_play", "play" },    { "btn_mp_pause", "pause" },
        { "btn_mp_prev", "rewind" },     { "btn_mp_next", "forward" }, { "btn_mp_playlist", "playlist" },
    };
    kit.beginContainer("mc_music_player", 300, 140);
    int x = 0;
    for (const auto& [name, word] : buttons) {
        kit.button(name, { x, 0, 24, 24 }, "musicPlayer", word, {}, kMusic);
        x += 28;
    }
    kit.endContainer();
}

void Controls(MenuMovieKit& kit)
{
    kit.beginContainer("mc_vpad", kDPadX, kDPadY);
    const int side = 2 * kStickRadius;
    kit.button("btn_dpad", { -kStickRadius, -kStickRadius, side, side }, "", "", {}, kStick);
    kit.clip("mc_dpad", { -30, -30, 60, 60 }, { "pressed" }, kStickBase);
    kit.clip("mc_thumb", { -15, -15, 30, 30 }, {}, kKnob);
    kit.endContainer();
    kit.clip("mc_btn_a", { 440, 270, 36, 36 }, { "down" }, kButtonA);
    kit.clip("mc_btn_b", { 380, 290, 36, 26 }, { "down" }, kButtonB);
    kit.button("btn_start", { 300, 290, 40, 24 }, "", "");
    kit.button("btn_menu", { 455, 25, 20, 20 }, "openIGM", "", {}, kMenu);
    kit.button("btn_map", { 10, 10, 30, 30 }, "", "");
    kit.clip("mc_map", { 140, 60, 200, 200 });
    kit.beginContainer("mc_balance", 190, 20);
    kit.progressClip("mc_bar", { 0, 0, 100, 10 }, 101);
    kit.clip("mc_left_side", { -20, -3, 16, 16 }, { "side_1", "side_2", "side_3", "side_4" });
    kit.clip("mc_right_side", { 104, -3, 16, 16 }, { "side_1", "side_2", "side_3", "side_4" });
    kit.endContainer();
}

} // namespace

std::vector<uint8_t> TricksMovie()
{
    MenuMovieKit kit;
    const uint16_t font = kit.deviceFont("Capture it");
    kit.beginContainer("mc_hud", 0, 0);
    Controls(kit);
    MusicPlayerPanel(kit);
    kit.endContainer();
    kit.textField("txt_timer", "_root.timerValue", font, 16, { 215, 4, 60, 20 });
    const std::pair<const char*, const char*> lines[] = {
        { "txt_move", "_root.moveName" },   { "txt_temp_score", "_root.tempScore" }, { "txt_score", "_root.currScore" },
        { "txt_hiscore", "_root.hiScore" }, { "txt_song", "_root.songInfo" },
    };
    int y = 30;
    for (const auto& [name, variable] : lines) {
        kit.textField(name, variable, font, 14, { 290, y, 150, 18 });
        y += 20;
    }
    for (const char* name : { "show_timer",
                              "push_timer",
                              "display_timer",
                              "remove_timer",
                              "reset_hud",
                              "enableMusicPlayer",
                              "disableMusicPlayer",
                              "DisplayLeaveTutorial",
                              "start_combo",
                              "push_move",
                              "push_score",
                              "landed_trick",
                              "push_hiScore",
                              "bail",
                              "bonus",
                              "show_scoreboard",
                              "hide_scoreboard",
                              "pushMusic",
                              "setMusicPlayerStatus",
                              "hideSPlayer" })
        kit.loggedFunction("_root", name, 0);
    kit.loggedFunction("_root", "replaceVPad", 0, ReplaceVPad());
    kit.loggedFunction("_root", "localizedText", 0, LocalizedText());
    kit.loggedFunction("_root", "f_show_balance", 0, SetVisible({ "mc_hud", "mc_balance" }, true));
    kit.loggedFunction("_root", "f_hide_balance", 0, SetVisible({ "mc_hud", "mc_balance" }, false));
    kit.loggedFunction("_root", "desactivateTutorial", 0, SetVisible({ "mc_hud", "btn_map" }, true));
    kit.loggedFunction("_root", "activateTutorial", 0, SetVisible({ "mc_hud", "btn_map" }, false));
    A& script = kit.script();
    for (const char* hidden : { "mc_map", "mc_balance" })
        script.raw(SetVisible({ "mc_hud", hidden }, false));
    return kit.finish();
}
