#pragma once
// The ear-clipping triangulator's ear triangle (base/ear_clip_wrapper.h) and
// the turned rectangles its search structures bound their points with: what
// every search for a point inside an ear tests.

#include "base/ear_clip_geometry.h"

#include <algorithm>
#include <cmath>

namespace swfplayer {
namespace ear_clip {

// A box and a rectangle along the unit axis u = (m_ux, m_uy) that hold the
// same points: their projections on u lie in [m_s0, m_s1], on v = (-uy, ux)
// in [m_t0, m_t1].
template <class coord_t>
struct turned_bounds
{
    box<coord_t> m_box;
    double m_ux, m_uy, m_s0, m_s1, m_t0, m_t1;

    double area() const { return (m_s1 - m_s0) * (m_t1 - m_t0); }
};

// The ear triangle P-T-N (counterclockwise) with what the tests of its
// candidates share: its box and, for each edge, the direction and where the
// edge function must reach, less a margin covering the rounding of the float
// point test many times over.
template <class coord_t>
class ear_triangle
{
public:
    using vert = ear_clip::vert<coord_t>;
    using box = ear_clip::box<coord_t>;

    ear_triangle(const vert& P, const vert& T, const vert& N) : m_P(P), m_T(T), m_N(N)
    {
        m_box = box{ std::min(P.m_x, std::min(T.m_x, N.m_x)), std::min(P.m_y, std::min(T.m_y, N.m_y)),
                     std::max(P.m_x, std::max(T.m_x, N.m_x)), std::max(P.m_y, std::max(T.m_y, N.m_y)) };
        const double w = double(m_box.m_max_x) - m_box.m_min_x;
        const double h = double(m_box.m_max_y) - m_box.m_min_y;
        const vert* corners[4] = { &P, &T, &N, &P };
        for (int k = 0; k < 3; k++) {
            const double ax = corners[k]->m_x, ay = corners[k]->m_y;
            m_ex[k] = double(corners[k + 1]->m_x) - ax;
            m_ey[k] = double(corners[k + 1]->m_y) - ay;
            const double margin = 1e-5 * (std::fabs(m_ex[k]) * h + std::fabs(m_ey[k]) * w);
            m_floor[k] = m_ex[k] * ay - m_ey[k] * ax - margin;
        }
    }

    const vert& P() const { return m_P; }
    const vert& T() const { return m_T; }
    const vert& N() const { return m_N; }
    const box& bounding_box() const { return m_box; }

    // False only when no point within b can pass holds().
    bool may_hold(const turned_bounds<coord_t>& b) const
    {
        const box& nb = b.m_box;
        if (nb.m_max_x < m_box.m_min_x || nb.m_min_x > m_box.m_max_x || nb.m_max_y < m_box.m_min_y ||
            nb.m_min_y > m_box.m_max_y)
            return false;
        return rect_meets_edge(b, 0) && rect_meets_edge(b, 1) && rect_meets_edge(b, 2);
    }

    // 1 when (x, y) lies in the ear's box, is no corner and is on the inner
    // side of all three edges (float orientations, as the clipping's own
    // tests), else 0; every test is made, without a branch.
    int holds(coord_t x, coord_t y) const
    {
        const vert &P = m_P, &T = m_T, &N = m_N;
        const bool in_box = (x >= m_box.m_min_x) & (x <= m_box.m_max_x) & (y >= m_box.m_min_y) & (y <= m_box.m_max_y);
        const bool corner =
            ((x == P.m_x) & (y == P.m_y)) | ((x == T.m_x) & (y == T.m_y)) | ((x == N.m_x) & (y == N.m_y));
        const bool inside = (orient(P.m_x, P.m_y, T.m_x, T.m_y, x, y) >= 0) &
            (orient(T.m_x, T.m_y, N.m_x, N.m_y, x, y) >= 0) & (orient(N.m_x, N.m_y, P.m_x, P.m_y, x, y) >= 0);
        return in_box & !corner & inside;
    }

    // Whether one of the points [begin, end) of xs and ys passes holds().
    // Which points pass cannot be foreseen, so each is tested without a
    // branch and the answers are gathered.
    bool holds_any(const coord_t* xs, const coord_t* ys, int begin, int end) const
    {
        int found = 0;
        for (int i = begin; i < end; i++)
            found |= holds(xs[i], ys[i]);
        return found != 0;
    }

private:
    // The edge function ex * y - ey * x, at its largest over the
    // rectangle's corners x = s * ux - t * uy, y = s * uy + t * ux, reaches
    // the edge line less the margin.
    bool rect_meets_edge(const turned_bounds<coord_t>& b, int k) const
    {
        const double ex = m_ex[k], ey = m_ey[k];
        const double along = ex * b.m_uy - ey * b.m_ux;
        const double across = ex * b.m_ux + ey * b.m_uy;
        return along * (along > 0 ? b.m_s1 : b.m_s0) + across * (across > 0 ? b.m_t1 : b.m_t0) >= m_floor[k];
    }

    const vert &m_P, &m_T, &m_N;
    box m_box;
    double m_ex[3], m_ey[3], m_floor[3];
};

} // namespace ear_clip
} // namespace swfplayer
