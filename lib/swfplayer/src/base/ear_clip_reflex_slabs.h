#pragma once
// The ear-clipping triangulator's first search for ear tests
// (base/ear_clip_wrapper.h): the reflex points in the vertices' left to
// right order, so that those in an ear's span of x are one run.

#include "base/array.h"
#include "base/ear_clip_ear_triangle.h"
#include "base/ear_clip_geometry.h"

#include <algorithm>
#include <limits>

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
        m_runs.resize(count);
        int points = 0;
        for (int run = 0; run < count;) {
            int end = run + 1;
            while (end < count && verts[end].m_x == verts[run].m_x)
                end++;
            int in_run = 0;
            for (int i = run; i < end; i++)
                in_run += verts[i].m_point >= 0;
            for (int i = run; i < end; i++)
                m_runs[i] = run_counts{ points, points + in_run };
            points += in_run;
            run = end;
        }
        fill_points(verts, points);
    }

    // The points in the vertices' order (a bridge's copies repeating their
    // vertex's), their coordinates padded to whole blocks.
    int size() const { return m_points; }
    const coord_t* xs() const { return m_coords.begin(); }
    const coord_t* ys() const { return m_coords.begin() + m_padded; }

    // 1 when a point other than the corners lies inside the ear or on its
    // edges, 0 when none does, found by testing every point between the
    // runs of the ear's leftmost and rightmost corners (vertices lo and hi);
    // -1, untested, when those are more than limit.
    int any_inside(const ear_triangle<coord_t>& e, int lo, int hi, int limit) const
    {
        const int begin = m_runs[lo].m_before, end = m_runs[hi].m_through;
        if (end - begin > limit)
            return -1;
        return e.holds_any(xs(), ys(), begin, end);
    }

private:
    // How many points come before a vertex's run of equal x, and up to its
    // end.
    struct run_counts
    {
        int m_before, m_through;
    };

    // The x of every point, then the y, each followed by NaN up to a whole
    // block: no ear's box holds those.
    void fill_points(const array<vert>& verts, int points)
    {
        m_points = points;
        m_padded = (points + kBlock - 1) / kBlock * kBlock;
        m_coords.resize(2 * m_padded);
        coord_t* x = m_coords.begin();
        coord_t* y = x + m_padded;
        for (int i = 0; i < verts.size(); i++) {
            if (verts[i].m_point < 0)
                continue;
            *x++ = verts[i].m_x;
            *y++ = verts[i].m_y;
        }
        std::fill(x, m_coords.begin() + m_padded, std::numeric_limits<coord_t>::quiet_NaN());
        std::fill(y, m_coords.end(), std::numeric_limits<coord_t>::quiet_NaN());
    }

    array<run_counts> m_runs; // by vertex
    int m_points = 0, m_padded = 0;
    array<coord_t> m_coords;
};

} // namespace ear_clip
} // namespace swfplayer
