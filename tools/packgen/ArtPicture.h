#pragma once
// A small RGBA picture the generator draws the overlay's sprites and the
// catalogue's pictures on: filled and outlined rectangles, text, and shapes
// with smooth edges, borders and shadows; colours 0xAARRGGBB, blended over
// what is there (straight alpha). Starts transparent white, so glyphs drawn in white
// stay white where they fade out, as tinting wants.

#include "ArtShapes.h"
#include "GlyphRasterizer.h"

#include <cstdint>
#include <string>
#include <vector>

class ArtPicture
{
public:
    ArtPicture(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    // Rows top first, 4 bytes a pixel.
    const std::vector<uint8_t>& rgba() const { return m_rgba; }
    bool sameRows(int a, int b) const;
    // Rows y to y + height - 1 as a picture of their own.
    ArtPicture rows(int y, int height) const;

    void fill(int x, int y, int width, int height, uint32_t argb);
    // Makes the rectangle transparent again, whatever was drawn there.
    void clear(int x, int y, int width, int height);
    // A one-pixel border inside the rectangle.
    void outline(int x, int y, int width, int height, uint32_t argb);
    // The glyph's coverage in the colour, its bitmap's top-left at (x, y);
    // what falls outside the picture is dropped.
    void blend(const GlyphRasterizer::Glyph& glyph, int x, int y, uint32_t argb);
    // The text with its advance and line centred on (cx, cy).
    void label(const GlyphRasterizer& face, const std::u32string& text, int cx, int cy, uint32_t argb);
    // The shape filled, its edges smoothed; a border of borderWidth pixels
    // inside its edge in the border colour (none when 0).
    void shape(const ArtShape& shape, uint32_t fill, uint32_t border = 0, float borderWidth = 0.0f);
    // The shape moved by (dx, dy) and grown by spread pixels, its edge faded
    // over blur pixels: the soft shadow it casts, or a rim around it.
    void shadow(const ArtShape& shape, float dx, float dy, float spread, float blur, uint32_t argb);

private:
    // The colour over every pixel inside the shape moved by (dx, dy) and
    // shrunk by inset pixels, its edge faded over softness pixels.
    void cover(const ArtShape& shape, float dx, float dy, float inset, float softness, uint32_t argb);
    // Source-over of one pixel at coverage 0-255.
    void over(int x, int y, uint32_t argb, int coverage);

    int m_width, m_height;
    std::vector<uint8_t> m_rgba;
};
