#pragma once
// The fonts of the game's menu movies, embedded with the glyphs their texts
// need: every character of the text tables in the six languages, the
// figures the game writes into fields, and the movie's own static texts.
// Their outlines are DejaVu Sans (fonts-dejavu-core), and for the kana and
// kanji it lacks Motoya L Cedar (fonts-motoya-l-cedar, Apache 2.0). The pack
// ships the same faces for the host to set texts in: DejaVu under the
// movies' font names, Motoya L Cedar as the Japanese face the host sets
// every Japanese text in ("mplus-1c-regular.ttf").

#include "packkit/MenuMovieKit.h"

#include <string>

namespace menufonts {

constexpr const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* kFace = "DejaVuSans.ttf";
constexpr const char* kJapaneseFolder = "/usr/share/fonts/truetype/motoya-l-cedar/";
constexpr const char* kJapaneseFace = "MTLc3m.ttf";
// The font names the game's movies use; in Japanese the host sets both in
// its Japanese face.
constexpr const char* kMenu = "francisc";
constexpr const char* kDisplay = "Capture it";

// Embeds the font `name` into the kit's movie with the glyphs above and those
// of `staticTexts`. A face that cannot be read leaves a font without glyphs
// (the host's face alone draws) and says so on stderr; the pack's copy of the
// same face then fails the run.
uint16_t Embed(packkit::MenuMovieKit& kit, const std::string& name, const std::string& staticTexts = "");

} // namespace menufonts
