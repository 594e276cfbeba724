#pragma once
// Renders characters of a TrueType face into coverage bitmaps with
// FreeType, at one pixel size, for the generator's bitmap fonts and labels.
// The same FreeType renders the same bytes, so the output depends on the
// face file and the library version alone.

#include "packkit/Utf8.h"

#include <cstdint>
#include <string>
#include <vector>

class GlyphRasterizer
{
public:
    struct Glyph
    {
        int advance = 0; // pixels the pen moves
        int left = 0; // from the pen to the bitmap's left column
        int top = 0; // from the baseline up to the bitmap's top row
        int width = 0, rows = 0;
        std::vector<uint8_t> coverage; // rows top first, width bytes each
    };

    GlyphRasterizer();
    ~GlyphRasterizer();
    GlyphRasterizer(const GlyphRasterizer&) = delete;
    GlyphRasterizer& operator=(const GlyphRasterizer&) = delete;

    // Opens the face at the pixel size; false, with the reason in error().
    bool open(const std::string& file, int pixelSize);
    // False when the face has no glyph for the character.
    bool render(char32_t character, Glyph& out) const;
    // The face's line: ascender above the baseline, height in all.
    int ascender() const;
    int lineHeight() const;
    // The advance of a whole text.
    int measure(const std::u32string& text) const;

    const std::string& error() const { return m_error; }

private:
    struct Library;
    Library* m_library;
    std::string m_error;
};

using packkit::DecodeUtf8;
