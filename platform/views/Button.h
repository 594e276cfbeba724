#pragma once
// A button: per state (normal, highlighted, disabled, selected) an image, a
// background image, a title and a title colour, each falling back on the
// normal state's; enabled, highlighted and selected flags; and the actions
// it fires on a touch that ends on it (touch up inside).
//
// A touch that begins on an enabled button highlights it while the touch
// stays on it (the edges count: a point as far right as the width is still
// on it) and fires the actions, once, when it ends there. A disabled button
// takes touches and does nothing with them.

#include "platform/text/Font.h"
#include "platform/graphics/Image.h"
#include "platform/views/View.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class ButtonType
{
    Custom,
    // A white rounded box under the title, blue while highlighted.
    RoundedRect
};

// The platform's control-state values.
enum class ControlState
{
    Normal = 0,
    Highlighted = 1,
    Disabled = 2,
    Selected = 4
};

class Button : public View
{
public:
    using Action = std::function<void(Button&)>;

    explicit Button(ButtonType type = ButtonType::Custom, const ViewFrame& frame = ViewFrame());

    ButtonType type() const { return m_type; }

    void setImage(ImageRef image, ControlState state = ControlState::Normal);
    void setBackgroundImage(ImageRef image, ControlState state = ControlState::Normal);
    void setTitle(std::string title, ControlState state = ControlState::Normal);
    void setTitleColour(const Colour& colour, ControlState state = ControlState::Normal);
    void setTitleFont(const Font& font) { m_titleFont = font; }
    const Font& titleFont() const { return m_titleFont; }

    // What the state shows: its own setting, else the normal state's.
    const ImageRef& image(ControlState state) const;
    const ImageRef& backgroundImage(ControlState state) const;
    const std::string& title(ControlState state) const;
    const Colour& titleColour(ControlState state) const;
    // The state shown now: disabled, else highlighted, else selected, else normal.
    ControlState state() const;
    const std::string& currentTitle() const { return title(state()); }

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted) { m_highlighted = highlighted; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }

    void addTouchUpInside(Action action) { m_actions.push_back(std::move(action)); }
    bool isTracking() const { return m_tracking; }

    void touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void touchCancelled(const Touch& touch) override;

    void paint(ViewPainter& painter) const override;

protected:
    // Whether a point of the button's own coordinates lies on it, edges included.
    bool isOver(ViewPoint local) const;
    // Fires the actions in the order added; an action may destroy the button.
    void sendTouchUpInside();

private:
    struct Look
    {
        ImageRef image;
        ImageRef background;
        std::string title;
        Colour titleColour;
        bool hasTitle = false;
        bool hasTitleColour = false;
    };

    Look& look(ControlState state);
    const Look& look(ControlState state) const;
    void paintImages(ViewPainter& painter, ControlState state) const;

    ButtonType m_type;
    Look m_looks[4];
    Font m_titleFont = Font::bold(15.0f);
    bool m_enabled = true;
    bool m_highlighted = false;
    bool m_selected = false;
    bool m_tracking = false;
    std::vector<Action> m_actions;
};

} // namespace platform
