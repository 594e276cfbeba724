/*
 * Joins a text control to the view tree: the constructor marks the control as in the view, a touch
 * ending inside starts its editing, and painting reads its text back.
 */
#include "platform/views/TextEntryView.h"

#include "platform/graphics/ViewPainter.h"

#include <cassert>

namespace platform {

TextEntryView::TextEntryView(const ViewFrame& frame, std::unique_ptr<TextInput> input, const TextStyle& style)
    : View(frame), m_input(std::move(input)), m_style(style)
{
    assert(m_input);
    // becomeFirstResponder refuses a control that is not in the view, so without this no touch
    // could start editing.
    m_input->addToView();
}

void TextEntryView::touchEnded(const Touch& touch)
{
    if (pointInside(locationOf(touch)))
        m_input->becomeFirstResponder();
}

void TextEntryView::paint(ViewPainter& painter) const
{
    if (!m_input->text().empty())
        painter.drawText(m_input->text(), m_style, m_colour, bounds());
}

} // namespace platform
