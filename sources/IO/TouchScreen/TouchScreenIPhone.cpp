#include "IO/TouchScreen/TouchScreenIPhone.h"

#include <cmath>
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

void TouchScreenIPhone::route(BaseOperation op, float x, float y, Key key)
{
    const int slot = getID(key);
    if (slot < 0)
        return;
    (this->*op)(Point2D<short>(toCoordinate(x), toCoordinate(y)), slot);
}

void TouchScreenIPhone::touchBegan(float x, float y, double, int, float, float, Key key)
{
    route(&TouchScreenBase::touchBegan, x, y, key);
}

void TouchScreenIPhone::touchMoved(float x, float y, double, int, float, float, Key key)
{
    route(&TouchScreenBase::touchMoved, x, y, key);
}

void TouchScreenIPhone::touchEnded(float x, float y, double, int, float, float, Key key)
{
    route(&TouchScreenBase::touchEnded, x, y, key);
}

void TouchScreenIPhone::touchCancelled(float x, float y, double, int, float, float, Key key)
{
    route(&TouchScreenBase::touchCancelled, x, y, key);
}
