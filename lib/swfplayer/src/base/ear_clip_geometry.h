#pragma once
// The ear-clipping triangulator's vertices, boxes and orientation tests
// (base/ear_clip_wrapper.h), shared by its stages and its search structures.

#include <algorithm>

namespace swfplayer {
namespace ear_clip {

// A vertex of the rings being clipped: its ring neighbours by index.
template <class coord_t>
struct vert
{
    coord_t m_x;
    coord_t m_y;
    int m_next;
    int m_prev;
    int m_state;
    int m_point; // the number of this vertex's reflex point, or -1
};

template <class coord_t>
struct box
{
    coord_t m_min_x, m_min_y, m_max_x, m_max_y;
};

template <class coord_t>
inline void grow(box<coord_t>* b, coord_t x, coord_t y)
{
    b->m_min_x = std::min(b->m_min_x, x);
    b->m_min_y = std::min(b->m_min_y, y);
    b->m_max_x = std::max(b->m_max_x, x);
    b->m_max_y = std::max(b->m_max_y, y);
}

// Twice the signed area of a-b-c: positive when it turns left.
template <class coord_t>
inline coord_t orient(coord_t ax, coord_t ay, coord_t bx, coord_t by, coord_t cx, coord_t cy)
{
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

inline double orient_d(double ax, double ay, double bx, double by, double cx, double cy)
{
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

template <class coord_t>
inline double orient_d(const vert<coord_t>& a, const vert<coord_t>& b, const vert<coord_t>& c)
{
    return orient_d(a.m_x, a.m_y, b.m_x, b.m_y, c.m_x, c.m_y);
}

template <class coord_t>
inline bool same_position(const vert<coord_t>& a, const vert<coord_t>& b)
{
    return a.m_x == b.m_x && a.m_y == b.m_y;
}

inline int sign(double v)
{
    return (v > 0) - (v < 0);
}

} // namespace ear_clip
} // namespace swfplayer
