#pragma once
// A text control in the view tree: the view shows the control's text in its
// style and colour, and a touch that ends on it starts editing the control
// (the shell then types into it). A view whose user interaction is off lets
// taps through and so cannot be started by one.
//
// Ownership: the view owns its control, which counts as in the view for the
// view's whole life.

#include "platform/views/TextInput.h"
#include "platform/text/TextStyle.h"
#include "platform/views/View.h"

#include <memory>

namespace platform {

class TextEntryView : public View
{
public:
    TextEntryView(const ViewFrame& frame, std::unique_ptr<TextInput> input, const TextStyle& style);

    TextInput& input() const { return *m_input; }
    const TextStyle& style() const { return m_style; }
    const Font& font() const { return m_style.font; }
    void setFont(const Font& font) { m_style.font = font; }
    const Colour& textColour() const { return m_colour; }
    void setTextColour(const Colour& colour) { m_colour = colour; }

    void touchBegan(const Touch&) override { }
    void touchMoved(const Touch&) override { }
    void touchEnded(const Touch& touch) override;
    void touchCancelled(const Touch&) override { }
    void paint(ViewPainter& painter) const override;

private:
    std::unique_ptr<TextInput> m_input;
    TextStyle m_style;
    Colour m_colour = Colour::black();
};

} // namespace platform
