#pragma once
// A table cell: a content view that holds the row's parts (with a text
// label of its own), an optional accessory view on the right, and a reuse
// identifier by which the table keeps it for another row. A selected cell
// shows its selection colour behind the content, and the labels in its
// content view their highlighted colours.

#include "platform/views/Label.h"
#include "platform/views/View.h"

#include <memory>
#include <string>

namespace platform {

// The platform's selection-style values.
enum class CellSelectionStyle
{
    None = 0,
    Blue = 1,
    Gray = 2
};

class TableViewCell : public View
{
public:
    explicit TableViewCell(std::string reuseIdentifier);

    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }
    View& contentView() { return m_content; }
    Label& textLabel() { return m_textLabel; }
    View* accessoryView() const { return m_accessory; }
    void setAccessoryView(std::unique_ptr<View> view);

    CellSelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(CellSelectionStyle style) { m_selectionStyle = style; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected, bool animated = false);
    // The line drawn under the cell (the table's plain style); clear for none.
    void setSeparatorColour(const Colour& colour) { m_separator = colour; }

    void paint(ViewPainter& painter) const override;

protected:
    void layoutSubviews() override;

private:
    std::string m_reuseIdentifier;
    View& m_content;
    Label& m_textLabel;
    View* m_accessory = nullptr;
    CellSelectionStyle m_selectionStyle = CellSelectionStyle::Blue;
    bool m_selected = false;
    Colour m_separator = Colour::clear();
};

} // namespace platform
