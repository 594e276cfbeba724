/*
 * Measures and draws characters with three FreeType faces, one for each style. load fills the
 * faces, and every query then goes through sized, which sets the shared face to the wanted size
 * before a glyph or metric is read. Advances are cached by Font::glyphKey until unload, while
 * glyph pictures are rendered anew on each call. The const queries change the faces and caches, so
 * they must not run on several threads at once.
 */
#include "platform/text/FreeTypeTextMetrics.h"

#include "platform/log/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

namespace platform {

const char* const FreeTypeTextMetrics::FONT_FILES[3] = { "DejaVuSans.ttf", "DejaVuSans-Bold.ttf",
                                                         "DejaVuSans-Oblique.ttf" };

namespace {

// Points to FreeType's 26.6 fixed point, in 64ths: 17 points become 1088.
long toFixed26(float points)
{
    return std::lround(points * 64.0f);
}

} // namespace

FreeTypeTextMetrics::~FreeTypeTextMetrics()
{
    unload();
}

void FreeTypeTextMetrics::unload()
{
    // Faces go before the library, since FT_Done_FreeType frees the faces it still owns and their
    // pointers would then dangle.
    for (FT_Face& face : m_faces) {
        if (face)
            FT_Done_Face(face);
        face = nullptr;
    }
    if (m_library)
        FT_Done_FreeType(m_library);
    m_library = nullptr;
    // Cached advances and sizes belong to the old faces. With the sizes at zero, sized sets the
    // size anew on the next faces.
    m_advances.clear();
    for (long& size : m_sizes)
        size = 0;
}

bool FreeTypeTextMetrics::load(const std::string& folder)
{
    unload();
    if (FT_Init_FreeType(&m_library) != 0) {
        Log::write(LogLevel::Error, "views: FreeType does not start");
        m_library = nullptr;
        return false;
    }
    for (int style = 0; style < 3; ++style) {
        const std::string path = folder + FONT_FILES[style];
        // FT_IS_SCALABLE reads the face, so it may only run once FT_New_Face has succeeded.
        if (FT_New_Face(m_library, path.c_str(), 0, &m_faces[style]) != 0 || !FT_IS_SCALABLE(m_faces[style])) {
            Log::write(LogLevel::Error, "views: the font %s does not load", path.c_str());
            // unload skips the cleared slot; a face that opened but is not scalable is freed along
            // with the library.
            m_faces[style] = nullptr;
            unload();
            return false;
        }
    }
    return true;
}

FT_Face FreeTypeTextMetrics::sized(const Font& font) const
{
    const int style = static_cast<int>(font.style);
    assert(style >= 0 && style < 3);
    FT_Face face = m_faces[style];
    // Sizes under one point are raised to 64, which is one point, so a stored size of 0 never
    // matches a request.
    const long size = std::max(toFixed26(font.size), 64L);
    if (face && m_sizes[style] != size) {
        // A width of 0 means the same as the height, and at 72 dpi one point is one pixel.
        FT_Set_Char_Size(face, 0, size, 72, 72);
        m_sizes[style] = size;
    }
    return face;
}

float FreeTypeTextMetrics::advance(char32_t c, const Font& font) const
{
    const uint64_t key = font.glyphKey(c);
    const auto found = m_advances.find(key);
    if (found != m_advances.end())
        return found->second;
    FT_Face face = sized(font);
    float advance = 0.0f;
    if (face && FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0)
        advance = face->glyph->advance.x / 64.0f;
    // Failures are cached as 0 too; load clears them by way of unload.
    m_advances.emplace(key, advance);
    return advance;
}

TextMetrics::LineMetrics FreeTypeTextMetrics::lineMetrics(const Font& font) const
{
    FT_Face face = sized(font);
    if (!face)
        return {};
    const FT_Size_Metrics& m = face->size->metrics;
    return { std::ceil(m.ascender / 64.0f), std::ceil(m.height / 64.0f) };
}

bool FreeTypeTextMetrics::rasterize(char32_t c, const Font& font, GlyphBitmap& out) const
{
    FT_Face face = sized(font);
    if (!face || FT_Load_Char(face, c, FT_LOAD_RENDER) != 0 || face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
        return false;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.left = face->glyph->bitmap_left;
    out.top = face->glyph->bitmap_top;
    out.coverage.resize(static_cast<size_t>(out.width) * out.height);
    // Copied row by row because FreeType's rows may be padded: with width 5 and pitch 8, row 2, x
    // 3 moves from byte 19 to 13.
    for (int row = 0; row < out.height; ++row)
        for (int x = 0; x < out.width; ++x)
            out.coverage[static_cast<size_t>(row) * out.width + x] = bitmap.buffer[row * bitmap.pitch + x];
    return true;
}

} // namespace platform
