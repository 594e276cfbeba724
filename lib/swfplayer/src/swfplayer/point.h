#pragma once
// A position in twips.

namespace swfplayer {

class point
{
public:
    point() : m_x(0), m_y(0) { }
    point(float x, float y) : m_x(x), m_y(y) { }

    float get_length() const;
    // Byte equality: 0.0 and -0.0 differ, and a NaN equals itself.
    bool bitwise_equal(const point& p) const;

    float m_x;
    float m_y;
};

} // namespace swfplayer
