/*
 * Paints into an RGBA buffer in memory. Rectangles, glyphs and polygons all end in over(), which
 * drops pixels outside the picture and blends the rest, so drawing may overlap the edges. Shapes
 * and shadows reach it through cover(), which turns each pixel centre's signed distance from the
 * polygon into a coverage. The constructor, clear() and rows() write pixels directly, without
 * blending. Later calls lie on top of earlier ones, so their order matters.
 */
#include "ArtPicture.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

// Transparent white: glyphs drawn in white stay white where they fade out.
const uint8_t kTransparent[4] = { 255, 255, 255, 0 };

// How far the point lies from the shape's outline: negative inside.
float signedDistance(const ArtShape& shape, float px, float py)
{
    // The nearest edge gives the distance; the number of edges crossed to the right of the point,
    // odd or even, gives the sign, so either winding works. An empty shape is so far away that
    // cover() draws nothing.
    float nearest = std::numeric_limits<float>::max();
    bool inside = false;
    if (shape.empty())
        return nearest;
    for (size_t i = 0, j = shape.size() - 1; i < shape.size(); j = i++) {
        const ArtPoint& a = shape[j];
        const ArtPoint& b = shape[i];
        const float ex = b.x - a.x, ey = b.y - a.y;
        const float wx = px - a.x, wy = py - a.y;
        const float length = ex * ex + ey * ey;
        // A repeated point makes an edge of length 0; t = 0 then measures to the point itself
        // instead of dividing by 0.
        const float t = length > 0.0f ? std::clamp((wx * ex + wy * ey) / length, 0.0f, 1.0f) : 0.0f;
        nearest = std::min(nearest, std::hypot(wx - ex * t, wy - ey * t));
        // Level edges fail the first test, so ey is never 0 in the division.
        if ((a.y > py) != (b.y > py) && px < a.x + (py - a.y) * ex / ey)
            inside = !inside;
    }
    return inside ? -nearest : nearest;
}

} // namespace

ArtPicture::ArtPicture(int width, int height)
    : m_width(width), m_height(height), m_rgba(size_t(width) * size_t(height) * 4)
{
    for (size_t i = 0; i < m_rgba.size(); i += 4)
        std::copy(std::begin(kTransparent), std::end(kTransparent), &m_rgba[i]);
}

bool ArtPicture::sameRows(int a, int b) const
{
    const auto rowA = m_rgba.begin() + long(a) * m_width * 4;
    const auto rowB = m_rgba.begin() + long(b) * m_width * 4;
    return std::equal(rowA, rowA + m_width * 4, rowB);
}

ArtPicture ArtPicture::rows(int y, int height) const
{
    ArtPicture part(m_width, height);
    // Not clipped: the rows asked for must all exist in this picture.
    const auto first = m_rgba.begin() + long(y) * m_width * 4;
    std::copy(first, first + long(height) * m_width * 4, part.m_rgba.begin());
    return part;
}

void ArtPicture::over(int x, int y, uint32_t argb, int coverage)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    uint8_t* pixel = &m_rgba[(size_t(y) * size_t(m_width) + size_t(x)) * 4];
    const int alpha = int(argb >> 24) * coverage / 255;
    // An opaque colour at coverage 128 over an opaque pixel gives alpha 128, below 127 and out
    // 255, close to an even mix. Over a transparent pixel below is 0, so its hidden white does not
    // tint the result.
    const int below = pixel[3] * (255 - alpha) / 255;
    const int out = alpha + below;
    if (out == 0)
        return;
    const int source[3] = { int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF), int(argb & 0xFF) };
    for (int c = 0; c < 3; ++c)
        pixel[c] = uint8_t((source[c] * alpha + pixel[c] * below + out / 2) / out);
    pixel[3] = uint8_t(out);
}

void ArtPicture::fill(int x, int y, int width, int height, uint32_t argb)
{
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column)
            over(column, row, argb, 255);
}

void ArtPicture::clear(int x, int y, int width, int height)
{
    // Clipped here because the pixels are overwritten without over(), whose blending at alpha 0
    // would change nothing.
    const int left = std::max(x, 0);
    const int right = std::min(x + width, m_width);
    for (int row = std::max(y, 0); row < std::min(y + height, m_height); ++row)
        for (int column = left; column < right; ++column)
            std::copy_n(kTransparent, 4, &m_rgba[(size_t(row) * size_t(m_width) + size_t(column)) * 4]);
}

void ArtPicture::outline(int x, int y, int width, int height, uint32_t argb)
{
    fill(x, y, width, 1, argb);
    fill(x, y + height - 1, width, 1, argb);
    // The sides leave out the corner pixels, which a translucent colour would otherwise darken by
    // blending twice.
    fill(x, y + 1, 1, height - 2, argb);
    fill(x + width - 1, y + 1, 1, height - 2, argb);
}

void ArtPicture::blend(const GlyphRasterizer::Glyph& glyph, int x, int y, uint32_t argb)
{
    for (int row = 0; row < glyph.rows; ++row)
        for (int column = 0; column < glyph.width; ++column)
            over(x + column, y + row, argb, glyph.coverage[size_t(row) * size_t(glyph.width) + size_t(column)]);
}

void ArtPicture::label(const GlyphRasterizer& face, const std::u32string& text, int cx, int cy, uint32_t argb)
{
    int pen = cx - face.measure(text) / 2;
    const int baseline = cy - face.lineHeight() / 2 + face.ascender();
    GlyphRasterizer::Glyph glyph;
    for (char32_t c : text) {
        // A character the face cannot render is skipped and does not move the pen.
        if (!face.render(c, glyph))
            continue;
        blend(glyph, pen + glyph.left, baseline - glyph.top, argb);
        pen += glyph.advance;
    }
}

void ArtPicture::cover(const ArtShape& shape, float dx, float dy, float inset, float softness, uint32_t argb)
{
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            const float distance = signedDistance(shape, float(x) + 0.5f - dx, float(y) + 0.5f - dy) + inset;
            // Half coverage falls on the outline: with softness 4 it runs from 1 at distance -2 to
            // 0 at 2. Softness must be above 0.
            const float coverage = std::clamp(0.5f - distance / softness, 0.0f, 1.0f);
            if (coverage > 0.0f)
                over(x, y, argb, int(std::lround(coverage * 255.0f)));
        }
}

void ArtPicture::shape(const ArtShape& shape, uint32_t fill, uint32_t border, float borderWidth)
{
    if (borderWidth > 0.0f)
        cover(shape, 0.0f, 0.0f, 0.0f, 1.0f, border);
    // The fill lies over the border's colour, so a translucent fill lets it show through.
    cover(shape, 0.0f, 0.0f, borderWidth, 1.0f, fill);
}

void ArtPicture::shadow(const ArtShape& shape, float dx, float dy, float spread, float blur, uint32_t argb)
{
    // A negative inset grows the shape. The shadow also covers the shape's inside, so draw it
    // before the shape.
    cover(shape, dx, dy, -spread, blur, argb);
}
