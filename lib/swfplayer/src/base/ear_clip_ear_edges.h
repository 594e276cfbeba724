#pragma once
// The ear-clipping triangulator's culling of the hierarchy's nodes
// (base/ear_clip_reflex_tree.h) by an ear's edges, and the turned
// rectangles the nodes bound their points with.

#include "base/ear_clip_ear_triangle.h"
#include "base/ear_clip_geometry.h"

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

// The edges of an ear triangle: for each, its direction and where the edge
// function must reach, less a margin covering the rounding of the float
// point test many times over. Only ears that walk the hierarchy need them,
// so they are apart from the triangle every ear test makes.
template <class coord_t>
class ear_edges
{
public:
    using vert = ear_clip::vert<coord_t>;
    using box = ear_clip::box<coord_t>;

    explicit ear_edges(const ear_triangle<coord_t>& e) : m_box(e.bounding_box())
    {
        const double w = double(m_box.m_max_x) - m_box.m_min_x;
        const double h = double(m_box.m_max_y) - m_box.m_min_y;
        const vert* corners[4] = { &e.P(), &e.T(), &e.N(), &e.P() };
        for (int k = 0; k < 3; k++) {
            const double ax = corners[k]->m_x, ay = corners[k]->m_y;
            m_ex[k] = double(corners[k + 1]->m_x) - ax;
            m_ey[k] = double(corners[k + 1]->m_y) - ay;
            const double margin = 1e-5 * (std::fabs(m_ex[k]) * h + std::fabs(m_ey[k]) * w);
            m_floor[k] = m_ex[k] * ay - m_ey[k] * ax - margin;
        }
    }

    // False only when no point within b can pass the ear's holds().
    bool may_hold(const turned_bounds<coord_t>& b) const
    {
        const box& nb = b.m_box;
        if (nb.m_max_x < m_box.m_min_x || nb.m_min_x > m_box.m_max_x || nb.m_max_y < m_box.m_min_y ||
            nb.m_min_y > m_box.m_max_y)
            return false;
        return rect_meets_edge(b, 0) && rect_meets_edge(b, 1) && rect_meets_edge(b, 2);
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

    box m_box;
    double m_ex[3], m_ey[3], m_floor[3];
};

} // namespace ear_clip
} // namespace swfplayer
