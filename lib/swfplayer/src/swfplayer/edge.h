#pragma once
// One edge of a shape's path: a quadratic curve from the previous anchor
// (or the path's start) through its control point to its anchor; a straight
// edge has its control point on its anchor. Coordinates in twips.

#include "base/finite.h"

namespace swfplayer {

class edge
{
public:
    edge() = default;
    // A value that is not finite is stored as 0.
    edge(float cx, float cy, float ax, float ay)
        : m_cx(infinite_to_zero(cx)), m_cy(infinite_to_zero(cy)), m_ax(infinite_to_zero(ax)), m_ay(infinite_to_zero(ay))
    {
    }

    bool is_straight() const { return m_cx == m_ax && m_cy == m_ay; }

    float m_cx = 0;
    float m_cy = 0;
    float m_ax = 0;
    float m_ay = 0;
};

} // namespace swfplayer
