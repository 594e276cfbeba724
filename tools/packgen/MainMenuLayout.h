#pragma once
// Where the main menu movie "char_select.swf" puts the pieces that tests
// look for in its frames: boxes in pixels of its 480 x 320 stage, filled
// with the menu kit's colours (buttons kButtonFill, clips kClipFill).

#include "packkit/MenuMovieKit.h"

namespace mainmenu_layout {

using Box = packkit::MenuMovieKit::Box;

// The title screen's first button.
constexpr Box kPlayButton = { 10, 40, 60, 30 };
// The language screen's buttons, "btn_lang_en" first, side by side.
constexpr Box kFirstLanguageButton = { 10, 80, 40, 30 };
constexpr int kLanguageButtonStep = 45;
// The shop's lock, shown until a part is loaded.
constexpr Box kLock = { 440, 250, 30, 30 };

} // namespace mainmenu_layout
