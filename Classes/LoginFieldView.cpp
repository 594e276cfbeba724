/*
 * Mirrors a text field as a drawable view: follow() copies the field's geometry and visibility,
 * paint() reads its text and editing state afresh, and a touch that ends inside makes it the first
 * responder. The field is only referenced, so it must outlive the view.
 */
#include "LoginFieldView.h"

#include "platform/graphics/ViewPainter.h"
#include "platform/text/Utf8.h"

namespace {

// A white box, framed grey while the field is edited, with dark text.
constexpr platform::Colour kBox = platform::Colour::bytes(250, 250, 250);
constexpr platform::Colour kFrame = platform::Colour::bytes(90, 90, 110);
constexpr platform::Colour kText = platform::Colour::bytes(24, 20, 40);
constexpr float kFrameWidth = 2.0f;
constexpr float kTextInset = 6.0f;

} // namespace

LoginFieldView::LoginFieldView(platform::TextField& field) : View(field.frame()), m_field(field)
{
    // Stays hidden until the first follow() takes the field's real visibility.
    setHidden(true);
}

void LoginFieldView::follow()
{
    setFrame(m_field.frame());
    setTransform(m_field.transform());
    setHidden(!m_field.isVisible());
}

void LoginFieldView::touchEnded(const platform::Touch& touch)
{
    if (m_field.isVisible() && pointInside(locationOf(touch)))
        m_field.becomeFirstResponder();
}

void LoginFieldView::paint(platform::ViewPainter& painter) const
{
    const platform::ViewFrame box = bounds();
    // The grey fills the whole box and the white one goes over it, inset by 2 on each side, which
    // leaves the frame: a 186 x 28 box gets a 182 x 24 middle.
    if (m_field.isFirstResponder())
        painter.fillRect(box, kFrame);
    painter.fillRect(
        { box.x + kFrameWidth, box.y + kFrameWidth, box.width - 2 * kFrameWidth, box.height - 2 * kFrameWidth }, kBox);
    std::string shown = m_field.text();
    if (m_field.isSecure()) {
        size_t characters = 0;
        // Counts code points, not bytes, so a two-byte letter gives one star.
        for (size_t at = 0; at < m_field.text().size(); ++characters)
            platform::nextCodePoint(m_field.text(), at);
        shown.assign(characters, '*');
    }
    if (shown.empty())
        return;
    platform::TextStyle style;
    style.font = platform::Font::bold(m_field.fontSize());
    painter.drawText(shown, style, kText, { box.x + kTextInset, box.y, box.width - 2 * kTextInset, box.height });
}
