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
    // reflex points. One pass counts the points before each vertex's run
    // and through each vertex, and copies every vertex's coordinates into
    // the slot after the last point, which only a point keeps: a branch on
    // whether a vertex has a point would be a coin toss along most
    // outlines. A pass back then gives each vertex its run's end.
    void build(const array<vert>& verts)
    {
        const int count = verts.size();
        m_runs.resize(count);
        m_stride = padded(count);
        m_coords.resize(2 * m_stride);
        coord_t* x = m_coords.begin();
        coord_t* y = x + m_stride;
        int points = 0, before = 0;
        for (int i = 0; i < count; i++) {
            const vert& v = verts[i];
            const bool run_starts = i == 0 || v.m_x != verts[i - 1].m_x;
            before = run_starts ? points : before;
            x[points] = v.m_x;
            y[points] = v.m_y;
            points += v.m_point >= 0;
            m_runs[i] = run_counts{ before, points };
        }
        int through = points;
        for (int i = count - 1; i >= 0; i--) {
            const bool run_ends = i == count - 1 || verts[i + 1].m_x != verts[i].m_x;
            through = run_ends ? m_runs[i].m_through : through;
            m_runs[i].m_through = through;
        }
        pad_points(points);
    }

    // The points in the vertices' order (a bridge's copies repeating their
    // vertex's), their coordinates padded to whole blocks.
    int size() const { return m_points; }
    const coord_t* xs() const { return m_coords.begin(); }
    const coord_t* ys() const { return m_coords.begin() + m_stride; }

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

    static int padded(int count) { return (count + kBlock - 1) / kBlock * kBlock; }

    // NaN after the points up to a whole block, in the x and in the y: no
    // ear's box holds those.
    void pad_points(int points)
    {
        m_points = points;
        coord_t* x = m_coords.begin();
        std::fill(x + points, x + padded(points), std::numeric_limits<coord_t>::quiet_NaN());
        std::fill(x + m_stride + points, x + m_stride + padded(points), std::numeric_limits<coord_t>::quiet_NaN());
    }

    array<run_counts> m_runs; // by vertex
    int m_points = 0;
    int m_stride = 0; // where the y begin: room for every vertex's x
    array<coord_t> m_coords;
};

} // namespace ear_clip
} // namespace swfplayer
