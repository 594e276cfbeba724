/*
 * Lets the highlight decide how a touch ends: touchMoved clears it outside the bounds, and
 * touchEnded then cancels the base button's tracking instead of finishing it.
 */
#include "VUV/UIIconButton.h"

namespace vuv {

void UIIconButton::touchMoved(const platform::Touch& touch)
{
    const platform::ViewPoint p = locationOf(touch);
    if (p.x < 0.0f || p.y < 0.0f || p.x > width() || p.y > height()) {
        setHighlighted(false);
        setSelected(false);
    }
}

void UIIconButton::touchEnded(const platform::Touch& touch)
{
    if (isHighlighted()) {
        Button::touchEnded(touch);
        return;
    }
    // Ends the tracking without firing.
    Button::touchCancelled(touch);
    setSelected(false);
}

} // namespace vuv
