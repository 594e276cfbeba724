#pragma once
// A position in twips.

#include <cstring>

namespace swfplayer {

class point
{
public:
    point() : m_x(0), m_y(0) { }
    point(float x, float y) : m_x(x), m_y(y) { }

    float get_length() const;
    // Byte equality: 0.0 and -0.0 differ, and a NaN equals itself. Inline:
    // strip building compares points by the million.
    bool bitwise_equal(const point& p) const
    {
        return std::memcmp(&m_x, &p.m_x, sizeof m_x) == 0 && std::memcmp(&m_y, &p.m_y, sizeof m_y) == 0;
    }

    float m_x;
    float m_y;
};

} // namespace swfplayer
