#pragma once
// Where the career's things are, for the samples that place them and the
// tests that look for them. In the park (units, Z up): the NPC who offers
// the challenges of set 1 and the zone that meets it. On the HUD
// "Tricks.swf" (pixels of its 480 x 320 stage): the panel at the right
// of the stage, clear of the skater in the middle and of the stick at the
// bottom left, that holds a dialog, a lesson's box or a challenge screen;
// the objectives down the right edge; the buttons that leave a lesson or
// the tutorial in the top right corner, where the score stands outside
// lessons; the dialog's "Skip" under its panel's right corner (the panel,
// drawn over the HUD's buttons, would hide it inside).

#include "packkit/MenuMovieKit.h"

namespace career_layout {

using Box = packkit::MenuMovieKit::Box;
using Fill = packkit::MenuMovieKit::Fill;

// The NPC stands on open ground right of the start's run, in sight from
// the start; its zone reaches kNpcReach around it on the ground.
constexpr float kNpcX = 420, kNpcY = -300;
constexpr float kNpcReach = 150;

constexpr Box kPanel = { 256, 96, 216, 140 };
// The challenge list is a row taller than the other panels.
constexpr Box kChallengeList = { 256, 96, 216, 164 };
// The lesson's clock over its moves, one row each.
constexpr Box kObjectives = { 364, 88, 108, 36 };
constexpr int kObjectiveRowHeight = 24;
constexpr int kObjectiveRowStep = 26;
constexpr Box kExitButton = { 362, 12, 88, 24 };
constexpr Box kLeaveTutorialButton = { 268, 12, 88, 24 };
constexpr Box kSkipButton = { 392, 240, 80, 22 };

// The panels' body, top to bottom, and the lesson box's title bar.
constexpr Fill kPanelTop = { 30, 36, 70 };
constexpr Fill kPanelBottom = { 16, 20, 40 };
constexpr uint8_t kPanelAlpha = 240;
constexpr Fill kLessonBar = { 200, 90, 30 };

} // namespace career_layout
