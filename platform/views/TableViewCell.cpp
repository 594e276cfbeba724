/*
 * Builds a cell from a content view with a label, an optional accessory and a painted background.
 * The selected flag and selection style together decide both the fill in paint and the label
 * colours.
 */
#include "platform/views/TableViewCell.h"

#include "platform/graphics/ViewPainter.h"

namespace platform {

namespace {

constexpr float MARGIN = 10.0f;
const Colour SELECTED_BLUE{ 0.02f, 0.44f, 0.86f, 1.0f };
const Colour SELECTED_GRAY{ 0.6f, 0.6f, 0.6f, 1.0f };

// Labels anywhere under the view show their highlighted colours, or not.
void highlightLabels(View& view, bool highlighted)
{
    for (View* child : view.subviews()) {
        if (auto* label = dynamic_cast<Label*>(child))
            label->setHighlighted(highlighted);
        highlightLabels(*child, highlighted);
    }
}

} // namespace

TableViewCell::TableViewCell(std::string reuseIdentifier)
    : m_reuseIdentifier(std::move(reuseIdentifier)), m_content(addSubview(std::make_unique<View>())),
      m_textLabel(m_content.addSubview(std::make_unique<Label>()))
{
    m_textLabel.setBackgroundColour(Colour::clear());
    m_textLabel.setFont(Font::bold(20.0f));
    m_textLabel.setHighlightedTextColour(Colour::white());
}

void TableViewCell::setAccessoryView(std::unique_ptr<View> view)
{
    if (m_accessory)
        m_accessory->removeFromSuperview();
    m_accessory = view ? &addSubview(std::move(view)) : nullptr;
    setNeedsLayout();
}

void TableViewCell::setSelected(bool selected, bool)
{
    m_selected = selected;
    // Labels in the accessory are left alone, and a later change of style does not recolour labels
    // until this runs again.
    highlightLabels(m_content, selected && m_selectionStyle != CellSelectionStyle::None);
}

// The accessory keeps its size, right and centred; the content fills the rest.
void TableViewCell::layoutSubviews()
{
    float contentWidth = width();
    if (m_accessory) {
        ViewFrame a = m_accessory->frame();
        a.x = width() - a.width - MARGIN;
        a.y = (height() - a.height) / 2.0f;
        m_accessory->setFrame(a);
        // With a cell 320 wide and an accessory 20 wide, the accessory sits at 290, the content is
        // 280 wide and the label 260.
        contentWidth = a.x - MARGIN;
    }
    m_content.setFrame({ 0.0f, 0.0f, contentWidth, height() });
    m_textLabel.setFrame({ MARGIN, 0.0f, contentWidth - 2.0f * MARGIN, height() });
}

void TableViewCell::paint(ViewPainter& painter) const
{
    const ViewFrame b = bounds();
    if (m_selected && m_selectionStyle != CellSelectionStyle::None)
        painter.fillRect(b, m_selectionStyle == CellSelectionStyle::Gray ? SELECTED_GRAY : SELECTED_BLUE);
    // Drawn after the selection fill, which would otherwise cover the line.
    if (m_separator.a > 0.0f)
        painter.fillRect({ b.x, b.y + b.height - 1.0f, b.width, 1.0f }, m_separator);
}

} // namespace platform
