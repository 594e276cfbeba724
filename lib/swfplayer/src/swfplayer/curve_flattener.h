#pragma once
// The curve flattening that both tessellators share, and the coordinate
// range they accept.

#include "swfplayer/point.h"
#include "swfplayer/tessellation_budget.h"

#include <cmath>

namespace swfplayer {

// Coordinates beyond this many twips are clamped, so that sums, middles and
// products of two differences stay finite.
const float MAX_TESSELLATION_COORDINATE = 1e18f;

inline float clamp_tessellation_coordinate(float v)
{
    return v < -MAX_TESSELLATION_COORDINATE ? -MAX_TESSELLATION_COORDINATE
        : v > MAX_TESSELLATION_COORDINATE   ? MAX_TESSELLATION_COORDINATE
                                            : v;
}

// The deepest a curve is split: one curve gives at most 2^16 segments,
// however large it is against the tolerance.
const int MAX_CURVE_DEPTH = 16;

inline point middle(const point& a, const point& b)
{
    return point((a.m_x + b.m_x) * 0.5f, (a.m_y + b.m_y) * 0.5f);
}

// Flattens the quadratic curve from p0 through c to p1 into straight
// segments, each passed to line_to(end point). The curve is split at its
// middle until the middle of its chord lies within tolerance of the
// curve's middle (Manhattan distance, in twips), or it is MAX_CURVE_DEPTH
// levels deep, or the budget allows no more segments.
template <class line_to_t>
void flatten_curve(const point& p0, const point& c, const point& p1, float tolerance, const tessellation_budget& budget,
                   const line_to_t& line_to, int depth = 0)
{
    const point chord_middle = middle(p0, p1);
    const point curve_middle = middle(chord_middle, c);
    const float deviation =
        std::fabs(chord_middle.m_x - curve_middle.m_x) + std::fabs(chord_middle.m_y - curve_middle.m_y);
    if (deviation < tolerance || depth >= MAX_CURVE_DEPTH || !budget.may_split_curves()) {
        line_to(p1);
        return;
    }
    flatten_curve(p0, middle(p0, c), curve_middle, tolerance, budget, line_to, depth + 1);
    flatten_curve(curve_middle, middle(c, p1), p1, tolerance, budget, line_to, depth + 1);
}

} // namespace swfplayer
