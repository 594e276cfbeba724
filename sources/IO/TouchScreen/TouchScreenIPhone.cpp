#include "IO/TouchScreen/TouchScreenIPhone.h"

TouchScreenIPhone::TouchScreenIPhone(float left, float top, float right, float bottom)
    : m_left(static_cast<short>(left)), m_right(static_cast<short>(right)), m_top(static_cast<short>(top)),
      m_bottom(static_cast<short>(bottom))
{
}
