#pragma once
// The ear-clipping triangulator's first search for ear tests
// (base/ear_clip_wrapper.h): the reflex points in the vertices' left to
// right order, so that those in an ear's span of x are one run.

#include "base/array.h"
#include "base/ear_clip_ear_triangle.h"
#include "base/ear_clip_geometry.h"

namespace swfplayer {
namespace ear_clip {

// The reflex points as the sorted vertices hold them, with, for every
// vertex, how many come before and up to the end of its run of equal x.
// An ear's corners are vertices, so the points whose x lies in its box are
// those from the run of its leftmost corner to that of its rightmost: a
// narrow ear, as most ears of most shapes are, finds its few candidates
// without any search, and a small shape needs nothing more. A bridge's
// copies keep their vertex's point, which is then tested twice: no answer
// changes.
template <class coord_t>
class reflex_slabs
{
public:
    using vert = ear_clip::vert<coord_t>;

    // verts are sorted left to right; those with a point number are the
    // reflex points.
    void build(const array<vert>& verts)
    {
        const int count = verts.size();
        m_before.resize(count);
        m_through.resize(count);
        int points = 0;
        for (int run = 0; run < count;) {
            int end = run + 1;
            while (end < count && verts[end].m_x == verts[run].m_x)
                end++;
            int in_run = 0;
            for (int i = run; i < end; i++)
                in_run += verts[i].m_point >= 0;
            for (int i = run; i < end; i++) {
                m_before[i] = points;
                m_through[i] = points + in_run;
            }
            points += in_run;
            run = end;
        }
        fill_points(verts, points);
    }

    // 1 when a point other than the corners lies inside the ear or on its
    // edges, 0 when none does, found by testing every point between the
    // runs of the ear's leftmost and rightmost corners (vertices lo and hi);
    // -1, untested, when those are more than limit.
    int any_inside(const ear_triangle<coord_t>& e, int lo, int hi, int limit) const
    {
        const int begin = m_before[lo], end = m_through[hi];
        if (end - begin > limit)
            return -1;
        return e.holds_any(m_xs.begin(), m_ys.begin(), begin, end);
    }

private:
    void fill_points(const array<vert>& verts, int points)
    {
        m_xs.resize(points);
        m_ys.resize(points);
        int k = 0;
        for (int i = 0; i < verts.size(); i++) {
            if (verts[i].m_point < 0)
                continue;
            m_xs[k] = verts[i].m_x;
            m_ys[k] = verts[i].m_y;
            k++;
        }
        pad_to_blocks(&m_xs);
        pad_to_blocks(&m_ys);
    }

    array<int> m_before; // for each vertex, the points before its run of equal x
    array<int> m_through; // for each vertex, the points up to the end of its run
    array<coord_t> m_xs, m_ys;
};

} // namespace ear_clip
} // namespace swfplayer
