#pragma once
// One GL texture (luminance and alpha, both the glyph's coverage) holding
// the glyphs the views have drawn, packed in shelves, keyed by face, size
// and character, with a white block in its corner for filled rectangles, so
// that fills and texts draw in one batch. When a glyph no longer fits, the
// caller empties the atlas and adds again.

#include "platform/text/Font.h"
#include "platform/text/TextMetrics.h"

#include <GLES/gl.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace platform {

class GlyphAtlas
{
public:
    static constexpr int SIZE = 512;

    struct Glyph
    {
        float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
        int width = 0, height = 0, left = 0, top = 0;
    };

    GlyphAtlas() { clear(); }
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The texture, made on first use in the current context.
    GLuint texture();
    // The filter the texture was last given (SetFilter).
    GLint& filter() { return m_filter; }
    // The centre of the white block, for fills.
    float whiteU() const { return 1.0f / SIZE; }
    float whiteV() const { return 1.0f / SIZE; }

    // The glyph of a Font::glyphKey, or null before it was added.
    const Glyph* find(uint64_t key) const;
    // Whether a glyph of that size still fits.
    bool fits(const GlyphBitmap& bitmap) const;
    // Packs and uploads a glyph that fits; an empty one (a space, or a
    // character without a picture) takes no room.
    const Glyph& add(uint64_t key, const GlyphBitmap& bitmap);
    // Forgets every glyph; the white block stays.
    void clear();
    size_t glyphCount() const { return m_glyphs.size(); }

private:
    GLuint m_texture = 0;
    GLint m_filter = GL_LINEAR;
    int m_shelfX = 0, m_shelfY = 0, m_shelfHeight = 0;
    std::unordered_map<uint64_t, Glyph> m_glyphs;
    std::vector<uint8_t> m_upload;
};

} // namespace platform
