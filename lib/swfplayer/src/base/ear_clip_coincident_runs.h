#pragma once
// The ear-clipping triangulator's runs of vertices at one position
// (base/ear_clip_wrapper.h), for the clipping of the sorted polygon.

#include "base/array.h"
#include "base/ear_clip_geometry.h"

#include <cstdint>

namespace swfplayer {
namespace ear_clip {

// Which neighbours in the sorted order share each vertex's position: equal
// points are neighbours in that order and never move while ears are
// clipped, so every ear test and retest walks its run by these marks
// instead of comparing coordinates again. A byte a vertex, so the marks
// of a vertex and its neighbours share a cache line even in large shapes.
template <class coord_t>
class coincident_runs
{
public:
    void build(const array<vert<coord_t>>& verts)
    {
        const int count = verts.size();
        m_marks.resize(count);
        for (int i = 0; i < count; i++) {
            const bool as_previous = i > 0 && same_position(verts[i - 1], verts[i]);
            const bool as_next = i + 1 < count && same_position(verts[i + 1], verts[i]);
            m_marks[i] = uint8_t(as_previous * kAsPrevious + as_next * kAsNext);
        }
    }

    // The first and last vertex at v's position.
    int first(int v) const
    {
        while (m_marks[v] & kAsPrevious)
            v--;
        return v;
    }
    int last(int v) const
    {
        while (m_marks[v] & kAsNext)
            v++;
        return v;
    }

private:
    enum
    {
        kAsPrevious = 1,
        kAsNext = 2
    };

    array<uint8_t> m_marks;
};

} // namespace ear_clip
} // namespace swfplayer
