/*
 * Turns touches into highlight changes and fired actions, and paints the look of the state that
 * results. The enabled, highlighted and selected flags are reduced to one state, which picks a
 * look from a four-entry table; whatever that look has not set comes from the normal one. A touch
 * must begin on the enabled button to be tracked, and only a tracked touch can move the highlight
 * or fire the actions.
 */
#include "platform/views/Button.h"

#include "platform/graphics/ViewPainter.h"

namespace platform {

namespace {

// The highlight darkens, and the disabled state fades, a look that has no
// picture of its own for that state.
constexpr float HIGHLIGHT_SHADE = 0.6f;
constexpr float DISABLED_ALPHA = 0.5f;
const Colour ROUNDED_BORDER{ 0.55f, 0.55f, 0.6f, 1.0f };
const Colour ROUNDED_HIGHLIGHT{ 0.1f, 0.4f, 0.9f, 1.0f };

// Maps the state values 0, 1, 2 and 4 to the table indexes 0 to 3. Selected is 4, which used
// directly would lie past the end of the four looks.
int slot(ControlState state)
{
    switch (state) {
    case ControlState::Highlighted:
        return 1;
    case ControlState::Disabled:
        return 2;
    case ControlState::Selected:
        return 3;
    default:
        return 0;
    }
}

} // namespace

Button::Button(ButtonType type, const ViewFrame& frame) : View(frame), m_type(type)
{
    // No flag is set with this colour: the normal look is the fallback, so its colour is read
    // either way.
    look(ControlState::Normal).titleColour =
        type == ButtonType::RoundedRect ? Colour{ 0.2f, 0.3f, 0.5f, 1.0f } : Colour::white();
}

Button::Look& Button::look(ControlState state)
{
    return m_looks[slot(state)];
}

const Button::Look& Button::look(ControlState state) const
{
    return m_looks[slot(state)];
}

void Button::setImage(ImageRef image, ControlState state)
{
    look(state).image = std::move(image);
}

void Button::setBackgroundImage(ImageRef image, ControlState state)
{
    look(state).background = std::move(image);
}

void Button::setTitle(std::string title, ControlState state)
{
    look(state).title = std::move(title);
    // The flag tells an empty title set on purpose from one never set, so a state can show no
    // title while the normal state has one.
    look(state).hasTitle = true;
}

void Button::setTitleColour(const Colour& colour, ControlState state)
{
    look(state).titleColour = colour;
    look(state).hasTitleColour = true;
}

const ImageRef& Button::image(ControlState state) const
{
    // Null means not set, so setting a null image for a state brings back the normal state's
    // picture rather than leaving the state without one.
    return look(state).image ? look(state).image : look(ControlState::Normal).image;
}

const ImageRef& Button::backgroundImage(ControlState state) const
{
    return look(state).background ? look(state).background : look(ControlState::Normal).background;
}

const std::string& Button::title(ControlState state) const
{
    return look(state).hasTitle ? look(state).title : look(ControlState::Normal).title;
}

const Colour& Button::titleColour(ControlState state) const
{
    return look(state).hasTitleColour ? look(state).titleColour : look(ControlState::Normal).titleColour;
}

ControlState Button::state() const
{
    if (!m_enabled)
        return ControlState::Disabled;
    if (m_highlighted)
        return ControlState::Highlighted;
    return m_selected ? ControlState::Selected : ControlState::Normal;
}

void Button::setEnabled(bool enabled)
{
    m_enabled = enabled;
    // Disabling drops a touch in progress: its end finds tracking off and fires nothing, even if
    // the button is enabled again before then.
    if (!enabled)
        m_highlighted = m_tracking = false;
}

bool Button::isOver(ViewPoint local) const
{
    const ViewFrame b = bounds();
    return local.x >= b.x && local.y >= b.y && local.x <= b.x + b.width && local.y <= b.y + b.height;
}

void Button::touchBegan(const Touch&)
{
    if (!m_enabled)
        return;
    m_tracking = true;
    m_highlighted = true;
}

void Button::touchMoved(const Touch& touch)
{
    // Tracking goes on when the touch leaves the button, so sliding back onto it highlights it
    // again.
    if (m_tracking)
        m_highlighted = isOver(locationOf(touch));
}

void Button::touchEnded(const Touch& touch)
{
    if (!m_tracking)
        return;
    // Both flags are cleared before the actions fire, because an action may destroy the button and
    // nothing of it may be written afterwards.
    m_tracking = false;
    m_highlighted = false;
    if (isOver(locationOf(touch)))
        sendTouchUpInside();
}

void Button::touchCancelled(const Touch&)
{
    m_tracking = false;
    m_highlighted = false;
}

void Button::sendTouchUpInside()
{
    // The handle is checked before m_actions is read on each round, as the vector goes with the
    // button. An index is used rather than an iterator because an added action may make the vector
    // reallocate; actions added meanwhile fire in this same run.
    const ViewHandle alive = handle();
    for (size_t i = 0; alive.get() && i < m_actions.size(); ++i) {
        // A copy: the action may add actions, or destroy the button and them.
        const Action action = m_actions[i];
        action(*this);
    }
}

void Button::paint(ViewPainter& painter) const
{
    const ControlState s = state();
    const ViewFrame b = bounds();
    if (m_type == ButtonType::RoundedRect) {
        // The border is what remains of this fill after the next one covers all but a one-point
        // rim.
        painter.fillRect(b, ROUNDED_BORDER);
        painter.fillRect({ b.x + 1.0f, b.y + 1.0f, b.width - 2.0f, b.height - 2.0f },
                         s == ControlState::Highlighted ? ROUNDED_HIGHLIGHT : Colour::white());
    }
    paintImages(painter, s);
    const std::string& text = title(s);
    if (text.empty())
        return;
    Colour colour = titleColour(s);
    // Only a borrowed colour fades, from alpha 1 to 0.5 for instance; a title colour set for the
    // disabled state is drawn as given.
    if (s == ControlState::Disabled && !look(s).hasTitleColour)
        colour.a *= DISABLED_ALPHA;
    TextStyle style;
    style.font = m_titleFont;
    style.alignment = TextAlignment::Centre;
    painter.drawText(text, style, colour, b);
}

void Button::paintImages(ViewPainter& painter, ControlState s) const
{
    // Either picture is enough: a state with only its own background is drawn unshaded, along with
    // the image it borrows from the normal state.
    const bool ownPicture = look(s).image || look(s).background;
    const float shade = s == ControlState::Highlighted && !ownPicture ? HIGHLIGHT_SHADE : 1.0f;
    const float alpha = s == ControlState::Disabled && !ownPicture ? DISABLED_ALPHA : 1.0f;
    // The background goes first, over the whole button, so that the image fitted into the bounds
    // lies on top of it.
    if (const ImageRef& background = backgroundImage(s))
        painter.drawImage(background, bounds(), alpha, shade);
    if (const ImageRef& picture = image(s))
        painter.drawImage(picture, picture->fitIn(bounds()), alpha, shade);
}

} // namespace platform
