/*
 * Loads one font face at a time through FreeType and copies its rendered characters out as
 * coverage bitmaps with metrics in whole pixels. A successful open() must come before render(),
 * which the metric methods build on or match: without a face they give false or 0. Rendering
 * reuses the face's single glyph slot, so render() copies the pixels out.
 */
#include "GlyphRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

struct GlyphRasterizer::Library
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

GlyphRasterizer::GlyphRasterizer() : m_library(new Library)
{
    if (FT_Init_FreeType(&m_library->library) != 0)
        m_error = "FreeType cannot start";
}

// The face goes first, because closing the library also destroys the faces it still owns.
GlyphRasterizer::~GlyphRasterizer()
{
    if (m_library->face)
        FT_Done_Face(m_library->face);
    if (m_library->library)
        FT_Done_FreeType(m_library->library);
    delete m_library;
}

bool GlyphRasterizer::open(const std::string& file, int pixelSize)
{
    if (!m_library->library)
        return false;
    if (m_library->face)
        FT_Done_Face(m_library->face);
    // Cleared so that no path can release the old face twice.
    m_library->face = nullptr;
    if (FT_New_Face(m_library->library, file.c_str(), 0, &m_library->face) != 0) {
        m_library->face = nullptr;
        m_error = file + ": cannot be read as a font (install fonts-dejavu-core)";
        return false;
    }
    if (FT_Set_Pixel_Sizes(m_library->face, 0, FT_UInt(pixelSize)) != 0) {
        m_error = file + ": has no size " + std::to_string(pixelSize);
        return false;
    }
    return true;
}

bool GlyphRasterizer::render(char32_t character, Glyph& out) const
{
    FT_Face face = m_library->face;
    // Index 0 is the font's missing-glyph box, refused here so it is neither drawn nor measured.
    if (!face || FT_Get_Char_Index(face, FT_ULong(character)) == 0 ||
        FT_Load_Char(face, FT_ULong(character), FT_LOAD_RENDER) != 0)
        return false;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // Advances are in 64ths of a pixel, rounded to nearest: 600 gives 632 >> 6 = 9.
    out.advance = int((slot->advance.x + 32) >> 6);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.width = int(bitmap.width);
    out.rows = int(bitmap.rows);
    out.coverage.resize(size_t(out.width) * size_t(out.rows));
    for (int row = 0; row < out.rows; ++row)
        for (int x = 0; x < out.width; ++x)
            out.coverage[size_t(row) * size_t(out.width) + size_t(x)] = bitmap.buffer[row * bitmap.pitch + x];
    return true;
}

int GlyphRasterizer::ascender() const
{
    return m_library->face ? int((m_library->face->size->metrics.ascender + 63) >> 6) : 0;
}

int GlyphRasterizer::lineHeight() const
{
    if (!m_library->face)
        return 0;
    const FT_Size_Metrics& metrics = m_library->face->size->metrics;
    // The descender is negative below the baseline, so it is negated, then rounded up: -200 gives
    // 263 >> 6 = 4.
    return ascender() + int((-metrics.descender + 63) >> 6);
}

int GlyphRasterizer::measure(const std::u32string& text) const
{
    // Characters without a glyph add nothing, and kerning is not applied.
    int width = 0;
    Glyph glyph;
    for (char32_t c : text)
        if (render(c, glyph))
            width += glyph.advance;
    return width;
}
