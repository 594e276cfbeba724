#pragma once
// A metric in which every character, in every style, is the same fraction
// of the font size wide; lines are 1.2 sizes high. It has no glyph pictures.
// Tests measure with it where DejaVu's figures would only blur the point.

#include "platform/text/TextMetrics.h"

namespace platform {

class FixedTextMetrics : public TextMetrics
{
public:
    explicit FixedTextMetrics(float widthPerPoint = 0.5f) : m_widthPerPoint(widthPerPoint) { }

    float advance(char32_t c, const Font& font) const override;
    LineMetrics lineMetrics(const Font& font) const override;

private:
    float m_widthPerPoint;
};

} // namespace platform
