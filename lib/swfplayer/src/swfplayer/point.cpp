#include "swfplayer/point.h"

#include <cmath>
#include <cstring>

namespace swfplayer {

float point::get_length() const
{
    return std::sqrt(m_x * m_x + m_y * m_y);
}

bool point::bitwise_equal(const point& p) const
{
    return std::memcmp(&m_x, &p.m_x, sizeof m_x) == 0 && std::memcmp(&m_y, &p.m_y, sizeof m_y) == 0;
}

} // namespace swfplayer
