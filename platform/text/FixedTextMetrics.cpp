/*
 * Scales the font size alone, so measuring needs no font file.
 */
#include "platform/text/FixedTextMetrics.h"

#include <cmath>

namespace platform {

float FixedTextMetrics::advance(char32_t, const Font& font) const
{
    return font.size * m_widthPerPoint;
}

TextMetrics::LineMetrics FixedTextMetrics::lineMetrics(const Font& font) const
{
    // Rounded up to whole points: size 17 gives ascent 17 (16.15) and height 21 (20.4).
    return { std::ceil(font.size * 0.95f), std::ceil(font.size * 1.2f) };
}

} // namespace platform
