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
    m_hasHighlightedColour = true;
}

void Label::paint(ViewPainter& painter) const
{
    if (!m_text.empty())
        painter.drawText(m_text, m_style, m_highlighted ? highlightedTextColour() : m_colour, bounds());
}

} // namespace platform
