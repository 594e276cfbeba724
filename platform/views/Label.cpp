/*
 * Keeps a text with its style and colours and hands them to the painter, inside an area narrowed
 * by the insets.
 */
#include "platform/views/Label.h"

#include "platform/graphics/ViewPainter.h"

namespace platform {

Label::Label(const ViewFrame& frame) : View(frame)
{
    setBackgroundColour(Colour::white());
    setUserInteractionEnabled(false);
}

void Label::setHighlightedTextColour(const Colour& colour)
{
    m_highlightedColour = colour;
    // The flag is needed because the colour itself has no value that means unset.
    m_hasHighlightedColour = true;
}

void Label::setTextInset(float side, float top)
{
    m_insetSide = side;
    m_insetTop = top;
}

void Label::paint(ViewPainter& painter) const
{
    if (m_text.empty())
        return;
    ViewFrame area = bounds();
    area.x += m_insetSide;
    area.y += m_insetTop;
    // The side inset comes off twice, the top one once: 100 by 50 with insets of 8 leaves 84 by
    // 42.
    area.width -= 2.0f * m_insetSide;
    area.height -= m_insetTop;
    painter.drawText(m_text, m_style, m_highlighted ? highlightedTextColour() : m_colour, area);
}

} // namespace platform
