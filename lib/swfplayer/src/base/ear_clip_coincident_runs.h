#pragma once
// The ear-clipping triangulator's runs of vertices at one position
// (base/ear_clip_wrapper.h), for the clipping of the sorted polygon.

#include "base/array.h"
#include "base/ear_clip_geometry.h"

namespace swfplayer {
namespace ear_clip {

// For every vertex of the sorted polygon, the first and last vertex at its
// position: equal points are neighbours in the sorted order and never move
// while ears are clipped, so every ear test and retest reads its run
// instead of comparing the neighbours' coordinates again.
template <class coord_t>
class coincident_runs
{
public:
    void build(const array<vert<coord_t>>& verts)
    {
        const int count = verts.size();
        m_runs.resize(count);
        for (int run = 0; run < count;) {
            int end = run + 1;
            while (end < count && same_position(verts[end], verts[run]))
                end++;
            for (int i = run; i < end; i++)
                m_runs[i] = span{ run, end - 1 };
            run = end;
        }
    }

    int first(int v) const { return m_runs[v].m_first; }
    int last(int v) const { return m_runs[v].m_last; }

private:
    struct span
    {
        int m_first, m_last;
    };

    array<span> m_runs; // by vertex
};

} // namespace ear_clip
} // namespace swfplayer
