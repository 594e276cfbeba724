#pragma once
// An axis-aligned rectangle in twips.

namespace swfplayer {

class stream;

class rect
{
public:
    rect() : m_x_min(0), m_x_max(0), m_y_min(0), m_y_max(0) { }

    // A RECT record: five bits of width, then four signed fields of it.
    void read(stream* in);
    bool point_test(float x, float y) const;
    // Touching edges count as overlapping.
    bool bound_test(const rect& r) const;
    void twips_to_pixels();
    void set_lerp(const rect& a, const rect& b, float t);

    float m_x_min;
    float m_x_max;
    float m_y_min;
    float m_y_max;
};

} // namespace swfplayer
