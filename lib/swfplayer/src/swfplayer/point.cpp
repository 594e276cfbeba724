/*
 * Measures a point's distance from the origin: (3, 4) gives 5.
 */
#include "swfplayer/point.h"

#include <cmath>

namespace swfplayer {

float point::get_length() const
{
    return std::sqrt(m_x * m_x + m_y * m_y);
}

} // namespace swfplayer
