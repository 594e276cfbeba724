/*
 * Holds the shared metric and measures text by running a real TextLayout, so measured sizes follow
 * the same line breaking as any other layout.
 */
#include "platform/text/TextMetrics.h"

#include "platform/text/FixedTextMetrics.h"
#include "platform/text/TextLayout.h"

#include <cmath>

namespace platform {

namespace {

const TextMetrics* s_installed = nullptr;

} // namespace

bool TextMetrics::rasterize(char32_t, const Font&, GlyphBitmap&) const
{
    return false;
}

TextSize TextMetrics::measure(std::string_view text, const Font& font, float width, float height,
                              LineBreak lineBreak) const
{
    TextStyle style;
    style.font = font;
    // Zero sets no line limit, so only the height bounds the count.
    style.lines = 0;
    style.lineBreak = lineBreak;
    TextLayout layout;
    layout.build(*this, text, style, width, height);
    // Only the width is rounded here: three characters of 8.5 take 25.5, reported as 26.
    return { std::ceil(layout.width()), layout.height() };
}

const TextMetrics& TextMetrics::shared()
{
    static const FixedTextMetrics fixed;
    return s_installed ? *s_installed : fixed;
}

void TextMetrics::install(const TextMetrics* metrics)
{
    s_installed = metrics;
}

} // namespace platform
