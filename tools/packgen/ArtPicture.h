#pragma once
// A small RGBA picture the generator draws the overlay's sprites on: filled
// and outlined rectangles and text, colours 0xAARRGGBB, blended over what is
// there (straight alpha). Starts transparent white, so glyphs drawn in white
// stay white where they fade out, as tinting wants.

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

private:
    // Source-over of one pixel at coverage 0-255.
    void over(int x, int y, uint32_t argb, int coverage);

    int m_width, m_height;
    std::vector<uint8_t> m_rgba;
};
