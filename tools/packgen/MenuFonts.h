#pragma once
// The fonts of the game's menu movies, embedded with the glyphs their texts
// need: every character of the text tables in the six languages, the
// figures the game writes into fields, and the movie's own static texts.
// Their outlines are DejaVu Sans (fonts-dejavu-core), which the pack also
// ships under the movies' font names for the host to set texts in.

#include "packkit/MenuMovieKit.h"

#include <string>

namespace menufonts {

constexpr const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* kFace = "DejaVuSans.ttf";
// The font names the game's movies use.
constexpr const char* kMenu = "mplus-1c-regular";
constexpr const char* kDisplay = "Capture it";

// Embeds the font `name` into the kit's movie with the glyphs above and those
// of `staticTexts`. A face that cannot be read leaves a font without glyphs
// (the host's face alone draws) and says so on stderr; the pack's copy of the
// same face then fails the run.
uint16_t Embed(packkit::MenuMovieKit& kit, const std::string& name, const std::string& staticTexts = "");

} // namespace menufonts
