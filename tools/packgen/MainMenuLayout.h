#pragma once
// Where the main menu movie "char_select.swf" puts the pieces that tests
// look for in its frames: boxes in pixels of its 480 x 320 stage, filled
// with the menu kit's colours (buttons kButtonFill, clips kClipFill). Each
// screen shows alone; a button's caption sits on its middle line, so a
// check of its colour looks at its swatch: a plain strip along its top.

#include "packkit/MenuMovieKit.h"

namespace mainmenu_layout {

using Box = packkit::MenuMovieKit::Box;

// The title screen's column of big buttons, Play first.
constexpr Box kPlayButton = { 140, 84, 200, 38 };
constexpr int kTitleButtonStep = 44;
// Beneath them a row of three: the language choice, the social overlay
// ("btn_social") and the catalogue.
constexpr Box kSocialButton = { 167, 270, 146, 40 };
// The language screen's buttons, "btn_lang_en" first, in two columns of three.
constexpr Box kFirstLanguageButton = { 40, 80, 190, 40 };
constexpr int kLanguageColumnStep = 210;
constexpr int kLanguageRowStep = 50;
// The title's version badge, worded as the credits' version line.
constexpr const char* kVersionBadge = "V 1.0";
// The shop's lock beside the part's state, shown until a part is loaded.
constexpr Box kLock = { 150, 236, 16, 16 };
// The character and shop screens' bottom row of buttons, left to right:
// the character screen's "btn_select" is the fifth.
constexpr Box RowButton(int index)
{
    return { 8 + 93 * index, 272, 87, 40 };
}
constexpr int kSelectIndex = 4;
// The character screen's arrows beside the name, "btn_left" (the next
// character) and "btn_right" (the one before).
constexpr Box kLeftArrow = { 140, 224, 40, 30 };
constexpr Box kRightArrow = { 300, 224, 40, 30 };
// The character's stance in words, over its button, the first of the row.
constexpr Box kStanceWord = { 8, 250, 87, 20 };
// The mode screen's two, either side of the chosen skater and the two
// beside it.
constexpr Box kFreeRideButton = { 12, 130, 134, 60 };
constexpr Box kCareerButton = { 334, 130, 134, 60 };

// A strip along a button's top, clear of its caption.
constexpr Box SwatchOf(const Box& button)
{
    return { button.x + 4, button.y + 2, button.width - 8, 4 };
}

} // namespace mainmenu_layout
