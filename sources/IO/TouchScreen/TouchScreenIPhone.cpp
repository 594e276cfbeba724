#include "IO/TouchScreen/TouchScreenIPhone.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

TouchScreenIPhone::TouchScreenIPhone(float left, float top, float right, float bottom)
    : m_left(toCoordinate(left)), m_right(toCoordinate(right)), m_top(toCoordinate(top)), m_bottom(toCoordinate(bottom))
{
}

short TouchScreenIPhone::toCoordinate(float v)
{
    if (std::isnan(v))
        return 0;
    constexpr float lo = std::numeric_limits<short>::min();
    constexpr float hi = std::numeric_limits<short>::max();
    return static_cast<short>(std::trunc(std::fmin(std::fmax(v, lo), hi)));
}

void TouchScreenIPhone::update(double dt)
{
    for (int slot = 0; slot < MAX_TOUCHES; ++slot) {
        if (!m_endHeld[slot] || m_unseen[slot])
            continue;
        m_endHeld[slot] = false;
        // A slot that clear() lifted meanwhile keeps its own release.
        if (const Point2D<short>* point = getTouchPoint(slot))
            touchEnded(*point, slot);
    }
    TouchScreenBase::update(dt);
    // The readers of this pass come after the touch screen in the update order.
    std::fill(std::begin(m_unseen), std::end(m_unseen), false);
}

void TouchScreenIPhone::apply(BaseOperation op, float x, float y, int slot)
{
    (this->*op)(Point2D<short>(toCoordinate(x), toCoordinate(y)), slot);
}

int TouchScreenIPhone::route(BaseOperation op, float x, float y, Key key)
{
    const int slot = getID(key);
    if (slot >= 0)
        apply(op, x, y, slot);
    return slot;
}

void TouchScreenIPhone::end(BaseOperation op, float x, float y, Key key)
{
    const int slot = getID(key);
    if (slot < 0)
        return;
    if (m_unseen[slot])
        m_endHeld[slot] = true;
    else
        apply(op, x, y, slot);
}

void TouchScreenIPhone::touchBegan(float x, float y, double, int, float, float, Key key)
{
    const int slot = route(&TouchScreenBase::touchBegan, x, y, key);
    if (slot < 0)
        return;
    // A touch begun again before the pass goes on as the same press.
    m_endHeld[slot] = false;
    m_unseen[slot] = true;
}

void TouchScreenIPhone::touchMoved(float x, float y, double, int, float, float, Key key)
{
    const int slot = route(&TouchScreenBase::touchMoved, x, y, key);
    // A flick's last move and its end often come between the same two
    // passes: the readers see where it went before it lifts.
    if (slot >= 0 && getTouchPoint(slot))
        m_unseen[slot] = true;
}

void TouchScreenIPhone::touchEnded(float x, float y, double, int, float, float, Key key)
{
    end(&TouchScreenBase::touchEnded, x, y, key);
}

void TouchScreenIPhone::touchCancelled(float x, float y, double, int, float, float, Key key)
{
    end(&TouchScreenBase::touchCancelled, x, y, key);
}
