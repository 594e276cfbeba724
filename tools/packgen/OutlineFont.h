#pragma once
// Embeds the outlines of a TrueType face, read with FreeType, as the glyphs
// of a Flash font (DefineFont3 units: 1,024 twentieths of a pixel to the
// em), so that static texts find their glyphs and a text the host cannot
// set in its own face of that name still draws. Only the characters asked
// for are taken, so that a movie carries just the glyphs its texts need.

#include "packkit/SwfFontTags.h"

#include <string>
#include <vector>

// The font `name` with the glyphs of `characters`, each from the first of
// `faceFiles` that has it (characters no face has are left out), in code
// order; false, with the reason in `error`, when a face cannot be read.
bool OutlineFont(const std::vector<std::string>& faceFiles, const std::string& name, const std::u32string& characters,
                 packkit::swftags::FontDefinition& font, std::string& error);
