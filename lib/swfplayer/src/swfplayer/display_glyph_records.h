#pragma once
// Draws runs of glyphs for static text and text fields: per glyph a rendered
// image from a glyph atlas (TrueType or bitmap font), the font's embedded
// shape, or a box for a missing glyph.

#include "base/array.h"
#include "swfplayer/text_glyph_record.h"

#include <cstdint>

namespace swfplayer {

class character;
class font;
class matrix;
class movie_definition_sub;

// The scale from a font's glyph units to a run of the text height (twips).
float glyph_run_scale(float text_height, const font* f);

// m is the text's matrix within inst; movie resolves the runs' fonts by id.
// color, when given, replaces the runs' colours (its alpha scales theirs).
// glow_size, blur_x and blur_y (pixels) select the atlas images of a
// filter pass; zeros draw the plain glyphs.
void display_glyph_records(const matrix& m, character* inst, array<text_glyph_record>& records,
                           movie_definition_sub* movie, rgba* color, uint8_t glow_size, uint8_t blur_x, uint8_t blur_y);
// Tessellates the embedded glyph shapes display_glyph_records would draw
// with the same matrix, drawing nothing.
void prepare_glyph_records(const matrix& m, character* inst, array<text_glyph_record>& records,
                           movie_definition_sub* movie);

} // namespace swfplayer
