#pragma once
// Where the pause menu "in_game_menu.swf" puts the buttons of its main
// screen, for tests that touch them: two columns of big buttons, "btn_quit"
// alone beneath them.

#include "packkit/MenuMovieKit.h"

namespace ingamemenu_layout {

using Box = packkit::MenuMovieKit::Box;

constexpr Box kFirstButton = { 30, 60, 200, 42 };
constexpr int kColumnStep = 220;
constexpr int kRowStep = 50;
constexpr Box kQuitButton = { 140, 210, 200, 42 };

} // namespace ingamemenu_layout
