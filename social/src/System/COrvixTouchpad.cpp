/*
 * Keeps the last two touch samples and derives the frame's event by comparing their down flags.
 * Update must run once a frame, before SetTouchEvent: a second call would turn a new press into a
 * held one.
 */
#include "System/COrvixTouchpad.h"

#include "NEW_STYLE_Game/OVQView.h"
#include "System/OrvixEvent.h"

namespace orvix {

namespace {

constexpr int kOverlayWidth = 480;
constexpr int kOverlayHeight = 320;

} // namespace

void COrvixTouchpad::Update(float x, float y, bool down)
{
    m_wasDown = m_down;
    m_eventX = m_x;
    m_eventY = m_y;
    m_x = static_cast<int>(x);
    m_y = static_cast<int>(y);
    m_down = down;
    if (m_down && !m_wasDown) {
        m_eventX = m_x;
        m_eventY = m_y;
    }
}

void COrvixTouchpad::SetTouchEvent(_event& event) const
{
    event.bTouchBegan = m_down && !m_wasDown;
    // The inverse of the 2D layer's turn of the screen.
    if (ovq_isLandscapeRight) {
        // Portrait (100, 50) becomes (430, 100) here and (50, 220) in the other branch.
        event.x = kOverlayWidth - m_eventY;
        event.y = m_eventX;
    } else {
        event.x = m_eventY;
        event.y = kOverlayHeight - m_eventX;
    }
    if (m_down)
        event.type = m_wasDown ? _event::TOUCH_HELD : _event::TOUCH_BEGAN;
    else
        event.type = m_wasDown ? _event::TOUCH_ENDED : _event::TOUCH_NONE;
}

} // namespace orvix
