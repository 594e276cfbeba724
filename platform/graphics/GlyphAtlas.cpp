/*
 * Packs glyph bitmaps into one square texture on shelves, left to right and then downwards, and
 * keeps each glyph's place under its key. The order for a caller is find, then fits on a miss,
 * clear when there is no room, and then add, which does not check for room itself. The shelf
 * position is shared by fits, add and clear, so fits must choose the same shelf as add will.
 */
#include "platform/graphics/GlyphAtlas.h"
#include "platform/graphics/GlTextures.h"

#include <algorithm>

namespace platform {

namespace {

// Glyphs keep a free texel around them, so filtering never mixes neighbours.
constexpr int PADDING = 1;
// The white block takes the first cells of the first shelf.
constexpr int WHITE = 2;

} // namespace

GlyphAtlas::~GlyphAtlas()
{
    if (m_texture)
        GL_CHECK(glDeleteTextures(1, &m_texture));
}

GLuint GlyphAtlas::texture()
{
    if (m_texture)
        return m_texture;
    m_texture = NewClampedTexture();
    const std::vector<uint8_t> empty(size_t(SIZE) * SIZE * 2, 0);
    GL_CHECK(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
    GL_CHECK(glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, SIZE, SIZE, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE,
                          empty.data()));
    // Fills sample at 1/512, the corner shared by these four texels, so linear filtering still
    // gives pure white.
    const std::vector<uint8_t> white(size_t(WHITE) * WHITE * 2, 255);
    GL_CHECK(glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, WHITE, WHITE, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, white.data()));
    return m_texture;
}

const GlyphAtlas::Glyph* GlyphAtlas::find(uint64_t key) const
{
    const auto found = m_glyphs.find(key);
    return found == m_glyphs.end() ? nullptr : &found->second;
}

void GlyphAtlas::clear()
{
    m_glyphs.clear();
    // The first shelf begins at x = 3, past the white block, whose texels are left alone here.
    m_shelfX = WHITE + PADDING;
    m_shelfY = 0;
    m_shelfHeight = WHITE + PADDING;
}

bool GlyphAtlas::fits(const GlyphBitmap& bitmap) const
{
    const int w = bitmap.width + PADDING, h = bitmap.height + PADDING;
    if (w > SIZE || h > SIZE)
        return false;
    // From x = 500 a bitmap 11 wide ends at 512 with its padding and stays; one 12 wide needs a
    // new shelf.
    if (m_shelfX + w <= SIZE)
        return m_shelfY + std::max(m_shelfHeight, h) <= SIZE;
    return m_shelfY + m_shelfHeight + h <= SIZE;
}

const GlyphAtlas::Glyph& GlyphAtlas::add(uint64_t key, const GlyphBitmap& bitmap)
{
    texture();
    if (bitmap.width <= 0 || bitmap.height <= 0)
        return m_glyphs.emplace(key, Glyph()).first->second;
    const int w = bitmap.width + PADDING, h = bitmap.height + PADDING;
    if (m_shelfX + w > SIZE) {
        m_shelfY += m_shelfHeight;
        m_shelfX = 0;
        m_shelfHeight = 0;
    }
    Glyph glyph;
    glyph.width = bitmap.width;
    glyph.height = bitmap.height;
    glyph.left = bitmap.left;
    glyph.top = bitmap.top;
    glyph.u0 = float(m_shelfX) / SIZE;
    glyph.v0 = float(m_shelfY) / SIZE;
    glyph.u1 = float(m_shelfX + bitmap.width) / SIZE;
    glyph.v1 = float(m_shelfY + bitmap.height) / SIZE;
    // Luminance and alpha both the coverage: modulated by a premultiplied
    // colour, the glyph comes out premultiplied too.
    m_upload.resize(bitmap.coverage.size() * 2);
    for (size_t i = 0; i < bitmap.coverage.size(); ++i)
        m_upload[2 * i] = m_upload[2 * i + 1] = bitmap.coverage[i];
    GL_CHECK(glBindTexture(GL_TEXTURE_2D, m_texture));
    // Rows are packed tightly: 3 texels take 6 bytes, which an alignment of 4 would read as 8.
    GL_CHECK(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
    GL_CHECK(glTexSubImage2D(GL_TEXTURE_2D, 0, m_shelfX, m_shelfY, bitmap.width, bitmap.height, GL_LUMINANCE_ALPHA,
                             GL_UNSIGNED_BYTE, m_upload.data()));
    m_shelfX += w;
    m_shelfHeight = std::max(m_shelfHeight, h);
    // A key already present would keep its old entry, so add only after find gave null. The
    // reference holds until clear.
    return m_glyphs.emplace(key, glyph).first->second;
}

} // namespace platform
