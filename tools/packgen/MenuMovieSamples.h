#pragma once
// The menu movies of the sample pack, as bytes, for the pack and for the
// Flash player's tests.

#include <cstdint>
#include <vector>

// "dummy.swf", the movie loaded at start-up: 480 x 320 pixels, 30 frames a
// second, 24 frames: a gradient background, a curved logo with a hole, a
// static-text title "SKATE" in the embedded font "SampleSans" and a loading
// bar (a morph shape) that grows over the frames.
std::vector<uint8_t> SplashMovie();
// "menu.swf": the embedded font "SampleSans", a panel and two buttons
// ("btn_play", "btn_options") on rounded, gradient-filled backgrounds, and
// four text fields in "SampleSans": "title" (HTML set by the first frame's
// script, bold with a coloured word), "status_text" (bound to
// _root.status), "name_input" (a bordered input field bound to player_name,
// at most 12 bytes) and "caption" (with a glow filter). Below the panel the
// DefineButton2 "Play" (a release sends "play") and the clip "btn_back";
// "btn_options" and "btn_back" go to their labels "pressed" and "released"
// and send "options" and "back" on release. The first frame's script also
// attaches three rows of the exported "list_row", draws an underline and
// makes the empty clip "options_panel" with a MovieClipLoader
// ("panel_loader"); releasing "btn_options" loads "menu_panel.swf" into that
// clip, and once it is loaded the status reads "Options".
std::vector<uint8_t> MenuMovie();
// "menu_panel.swf": a rounded dusk panel with the static text "OPTIONS" in
// "SampleSans", loaded by "menu.swf" into its "options_panel".
std::vector<uint8_t> MenuPanelMovie();
// "Loader.swf", the loading screen: a progress clip "mc_anim_loading" of
// 101 frames, each stopping, whose bar grows to its full width at frame 100;
// a text field "txt_tip" in the device font "Capture it" bound to
// tip_text; and a root onEnterFrame that, when the root's id_tip changes,
// sends the FSCommand "GetString" "LOADING::TIP_<id_tip>" and shows the
// answer "retval" (nothing for 0).
std::vector<uint8_t> LoaderMovie();
// "char_select.swf", the main menu (MainMenuSamples.cpp says what it holds).
std::vector<uint8_t> CharSelectMovie();
// "in_game_menu.swf", the pause menu (InGameMenuSamples.cpp says what it
// holds).
std::vector<uint8_t> InGameMenuMovie();
// "Tricks.swf", the HUD: inside "mc_hud" the d-pad's container "mc_vpad"
// at (95, 235) holding "btn_dpad" (a button 100 pixels across, centred,
// with a "hitzone" and the labels "pressed" and "released"), "mc_dpad"
// (frames idle, "pressed") and the knob "mc_thumb" at the centre; the clips
// "mc_btn_a" at (440, 270) and "mc_btn_b" at (380, 290) (frames up,
// "down"); the buttons "btn_start", "btn_menu" at (455, 25) (its release
// sends "openIGM") and "btn_map"; the hidden clip "mc_map"; and
// "mc_balance" holding "mc_bar" (101 frames), "mc_left_side" and
// "mc_right_side" (5 frames), hidden at first; and the music player's
// panel "mc_music_player" at (300, 140) holding the buttons "btn_mp_open",
// "btn_mp_play", "btn_mp_pause", "btn_mp_prev", "btn_mp_next" and
// "btn_mp_playlist", which send "musicPlayer" with "openPlayer", "play",
// "pause", "rewind", "forward" and "playlist". The lines "txt_timer", "txt_move",
// "txt_temp_score", "txt_score", "txt_hiscore" and "txt_song" show
// _root.timerValue, moveName, tempScore, currScore, hiScore and songInfo.
// Logged root functions: "show_timer", "push_timer", "display_timer",
// "remove_timer", "reset_hud", "enableMusicPlayer", "disableMusicPlayer",
// "DisplayLeaveTutorial", "start_combo", "push_move", "push_score",
// "landed_trick", "push_hiScore", "bail", "bonus", "show_scoreboard",
// "hide_scoreboard", "pushMusic", "setMusicPlayerStatus", "hideSPlayer",
// "f_show_balance" and "f_hide_balance" (show and hide "mc_balance"),
// "desactivateTutorial" and "activateTutorial" (show and hide "btn_map"),
// "replaceVPad" (moves "mc_vpad" to VPadCoorX, VPadCoorY) and
// "localizedText" (the titles score_title and time_title through
// "GetString"). Hidden until the game shows them, the displays of
// challenges, the tutorial and rewards, with root functions that log their
// arguments (HudMovieSample.cpp lists them).
std::vector<uint8_t> TricksMovie();
