#pragma once
// How a shape paints an area: a solid colour, a linear or radial gradient
// (drawn as a small generated texture stretched by the gradient matrix), or
// a bitmap. Styles live by value in their shape's arrays and are read from
// DefineShape tags, built by the drawing canvas and the text code, or
// blended per frame by morph shapes.

#include "base/array.h"
#include "swfplayer/base_fill_style.h"
#include "swfplayer/bitmap_character_def.h"
#include "swfplayer/bitmap_info.h"
#include "swfplayer/gradient_record.h"
#include "swfplayer/matrix.h"
#include "swfplayer/rgba.h"
#include "swfplayer/smart_ptr.h"

namespace swfplayer {

class movie_definition_sub;
class stream;

class fill_style : public base_fill_style
{
public:
    // The SWF fill style type byte.
    enum
    {
        SOLID = 0x00,
        LINEAR_GRADIENT = 0x10,
        RADIAL_GRADIENT = 0x12,
        FOCAL_GRADIENT = 0x13,
        REPEATING_BITMAP = 0x40,
        CLIPPED_BITMAP = 0x41,
        HARD_REPEATING_BITMAP = 0x42,
        HARD_CLIPPED_BITMAP = 0x43
    };
    // Width of a linear gradient's texture and side of a radial one's.
    static const int LINEAR_TEXTURE_WIDTH = 256;
    static const int LINEAR_TEXTURE_HEIGHT = 8;
    static const int RADIAL_TEXTURE_SIZE = 64;

    static bool is_gradient(int type) { return type == LINEAR_GRADIENT || type == RADIAL_GRADIENT; }
    static bool is_bitmap(int type) { return type >= REPEATING_BITMAP && type <= HARD_CLIPPED_BITMAP; }

    // One FILLSTYLE record. The movie (may be null) supplies bitmap
    // characters and keeps the gradient textures made here.
    void read(stream* in, int tag_code, movie_definition_sub* m);
    // Sets the gradient matrix from the MATRIX of the record: the SWF
    // gradient square, -16384 to 16384 twips, lands on the texture (0 to 256
    // across a linear one, 0 to 64 both ways on a radial one).
    void set_gradient_matrix_from(const matrix& gradient);

    bool apply(int fill_side, float ratio) const override;
    // A new bitmap of the gradient's colours; null for a fill that is not a
    // linear or radial gradient, or has no stops.
    bitmap_info* create_gradient_bitmap() const;
    // This style becomes a blended at t towards b; the gradient texture is
    // made again on the next apply.
    void set_lerp(const fill_style& a, const fill_style& b, float t);

    int m_type = SOLID;
    // The solid colour; for a gradient, its first stop's colour.
    rgba m_color;
    // Shape coordinates to gradient texture pixels.
    matrix m_gradient_matrix;
    array<gradient_record> m_gradients;
    // Made while reading, or on first apply.
    mutable smart_ptr<bitmap_info> m_gradient_bitmap;
    smart_ptr<bitmap_character_def> m_bitmap_character;
    // Shape coordinates to bitmap pixels.
    matrix m_bitmap_matrix;

private:
    void read_gradient(stream* in, int tag_code, movie_definition_sub* m);
    void read_bitmap(stream* in, movie_definition_sub* m);
    // The colour at an integer ratio, between the stops around it.
    rgba sample_gradient(int ratio) const;
};

} // namespace swfplayer
