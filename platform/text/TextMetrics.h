#pragma once
// Sizes of texts set in the views' fonts: the advance of each character, the
// height of a line, the size a text takes in a box (wrapping between words,
// or cutting the last line at the tail), and the coverage of a glyph for
// drawing. FreeTypeTextMetrics measures with the fonts in the data folder;
// FixedTextMetrics gives every character one width, for tests.

#include "platform/text/Font.h"
#include "platform/text/TextStyle.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

struct TextSize
{
    float width = 0.0f;
    float height = 0.0f;
};

// A glyph's coverage (0 to 255), rows top to bottom, placed left and top
// from the pen position on the baseline.
struct GlyphBitmap
{
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<uint8_t> coverage;
};

class TextMetrics
{
public:
    struct LineMetrics
    {
        // From the top of a line to its baseline.
        float ascent = 0.0f;
        float lineHeight = 0.0f;
    };

    virtual ~TextMetrics() = default;

    // How far one character moves the pen, in points.
    virtual float advance(char32_t c, const Font& font) const = 0;
    virtual LineMetrics lineMetrics(const Font& font) const = 0;
    // The glyph's picture for drawing; false when there is none (a metric
    // without pictures draws no text).
    virtual bool rasterize(char32_t c, const Font& font, GlyphBitmap& out) const;

    // The size the UTF-8 text takes in the font within a box of width x
    // height: the widest line and the lines that fit, whole points rounded up.
    TextSize measure(std::string_view text, const Font& font, float width, float height, LineBreak lineBreak) const;

    // The metric the pages measure with: the one installed (by the shell,
    // over the data folder's fonts), else a fixed metric.
    static const TextMetrics& shared();
    // Null puts the fixed metric back; the caller keeps the metric alive while installed.
    static void install(const TextMetrics* metrics);
};

} // namespace platform
