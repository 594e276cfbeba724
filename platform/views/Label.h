#pragma once
// A label: a UTF-8 text in a font, colour and alignment, on one or more
// lines, cut at the tail or shrunk to fit its width. Inside a selected table
// cell it shows its highlighted colour. Labels take no touches.

#include "platform/text/TextStyle.h"
#include "platform/views/View.h"

#include <string>

namespace platform {

class Label : public View
{
public:
    // White, as the platform's labels start.
    explicit Label(const ViewFrame& frame = ViewFrame());

    const std::string& text() const { return m_text; }
    void setText(std::string text) { m_text = std::move(text); }
    const Colour& textColour() const { return m_colour; }
    void setTextColour(const Colour& colour) { m_colour = colour; }
    // The colour while highlighted; the text colour until set.
    const Colour& highlightedTextColour() const { return m_hasHighlightedColour ? m_highlightedColour : m_colour; }
    void setHighlightedTextColour(const Colour& colour);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted) { m_highlighted = highlighted; }

    const Font& font() const { return m_style.font; }
    void setFont(const Font& font) { m_style.font = font; }
    TextAlignment alignment() const { return m_style.alignment; }
    void setAlignment(TextAlignment alignment) { m_style.alignment = alignment; }
    // 0 for as many lines as the height holds.
    int numberOfLines() const { return m_style.lines; }
    void setNumberOfLines(int lines) { m_style.lines = lines < 0 ? 0 : lines; }
    LineBreak lineBreak() const { return m_style.lineBreak; }
    void setLineBreak(LineBreak lineBreak) { m_style.lineBreak = lineBreak; }
    bool adjustsFontSizeToFitWidth() const { return m_style.shrinkToFit; }
    void setAdjustsFontSizeToFitWidth(bool shrink) { m_style.shrinkToFit = shrink; }
    void setMinimumFontSize(float size) { m_style.minimumFontSize = size; }
    // How the text is set: what drawing and measuring use.
    const TextStyle& style() const { return m_style; }
    // The text drawn that far in from the frame's sides and top, as a text
    // view keeps it (a label's text touches its frame).
    void setTextInset(float side, float top);

    void paint(ViewPainter& painter) const override;

private:
    std::string m_text;
    Colour m_colour = Colour::black();
    Colour m_highlightedColour;
    bool m_hasHighlightedColour = false;
    bool m_highlighted = false;
    TextStyle m_style;
    float m_insetSide = 0.0f;
    float m_insetTop = 0.0f;
};

} // namespace platform
