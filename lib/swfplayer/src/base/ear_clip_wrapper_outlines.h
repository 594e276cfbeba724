#pragma once
// ear_clip_wrapper: loading the outlines as rings, finding their reflex
// vertices, and ordering the vertices left to right.

#include "base/ear_clip_wrapper.h"

#include <algorithm>

namespace swfplayer {

// Loads every outline as a closed ring. Non-finite points are dropped: they
// have no place in the left-to-right order the whole method relies on.
template <class coord_t, class io_t>
inline void ear_clip_wrapper<coord_t, io_t>::load(tristate* ts)
{
    io_t* io = ts->m_io;
    int total = 0;
    for (int p = 0; p < io->path_count(); p++)
        total += io->point_count(p);
    ts->m_verts.reserve(std::max(0, total + 2 * io->path_count() - 2));
    for (int p = 0; p < io->path_count(); p++) {
        const int begin = ts->m_verts.size();
        for (int i = 0; i < io->point_count(p); i++) {
            vert v;
            io->get_point(p, i, &v.m_x, &v.m_y);
            if (!is_finite(v.m_x) || !is_finite(v.m_y))
                continue;
            const int index = ts->m_verts.size();
            v.m_next = index + 1;
            v.m_prev = index - 1;
            v.m_state = LIVE;
            v.m_point = -1;
            ts->m_verts.push_back(v);
            grow_bounds(ts, v, index == 0);
        }
        const int end = ts->m_verts.size();
        if (end > begin)
            add_path(ts, begin, end);
    }
}

template <class coord_t, class io_t>
inline void ear_clip_wrapper<coord_t, io_t>::grow_bounds(tristate* ts, const vert& v, bool first)
{
    if (first)
        ts->m_bounds = box{ v.m_x, v.m_y, v.m_x, v.m_y };
    ear_clip::grow(&ts->m_bounds, v.m_x, v.m_y);
}

template <class coord_t, class io_t>
inline void ear_clip_wrapper<coord_t, io_t>::add_path(tristate* ts, int begin, int end)
{
    ts->m_verts[end - 1].m_next = begin;
    ts->m_verts[begin].m_prev = end - 1;
    int leftmost = begin;
    for (int i = begin + 1; i < end; i++) {
        const vert& v = ts->m_verts[i];
        const vert& l = ts->m_verts[leftmost];
        if (v.m_x < l.m_x || (v.m_x == l.m_x && v.m_y < l.m_y))
            leftmost = i;
    }
    ts->m_paths.push_back(path_info{ begin, end, leftmost });
}

// Reflex and collinear vertices of the input as loaded. Clipping ears only
// ever makes vertices more convex, so the tree is never updated.
template <class coord_t, class io_t>
inline void ear_clip_wrapper<coord_t, io_t>::build_reflex_tree(tristate* ts)
{
    for (int p = 0; p < ts->m_paths.size(); p++) {
        const path_info& path = ts->m_paths[p];
        if (path.m_end - path.m_begin < 3)
            continue;
        for (int i = path.m_begin; i < path.m_end; i++) {
            const vert& a = ts->m_verts[i == path.m_begin ? path.m_end - 1 : i - 1];
            const vert& b = ts->m_verts[i];
            const vert& c = ts->m_verts[i + 1 == path.m_end ? path.m_begin : i + 1];
            if (ear_clip::orient(a.m_x, a.m_y, b.m_x, b.m_y, c.m_x, c.m_y) > 0)
                continue;
            ts->m_reflex_tree.add(b.m_x, b.m_y, i, p);
        }
    }
    ts->m_reflex_tree.build(&ts->m_verts);
    ts->m_reflex_grid.build(ts->m_reflex_tree.xs(), ts->m_reflex_tree.ys());
}

// Orders the vertices left to right (then bottom to top) and rewrites every
// link, so that equal points become adjacent. The sort moves each point's
// coordinates with its index, so that a comparison reads no vertex.
template <class coord_t, class io_t>
inline void ear_clip_wrapper<coord_t, io_t>::sort_and_remap(tristate* ts)
{
    struct entry
    {
        coord_t m_x, m_y;
        int m_index;
    };
    array<vert>& verts = ts->m_verts;
    const int count = verts.size();
    array<entry> order;
    order.resize(count);
    for (int i = 0; i < count; i++)
        order[i] = entry{ verts[i].m_x, verts[i].m_y, i };
    std::sort(order.begin(), order.end(),
              [](const entry& a, const entry& b) { return a.m_x < b.m_x || (a.m_x == b.m_x && a.m_y < b.m_y); });
    array<int> new_index;
    new_index.resize(count);
    for (int i = 0; i < count; i++)
        new_index[order[i].m_index] = i;
    for (int i = 0; i < count; i++) {
        verts[i].m_next = new_index[verts[i].m_next];
        verts[i].m_prev = new_index[verts[i].m_prev];
    }
    for (int p = 0; p < ts->m_paths.size(); p++)
        if (ts->m_paths[p].m_leftmost >= 0)
            ts->m_paths[p].m_leftmost = new_index[ts->m_paths[p].m_leftmost];
    // Each vertex moves to its new place along the permutation's cycles.
    for (int i = 0; i < count; i++)
        while (new_index[i] != i) {
            const int j = new_index[i];
            std::swap(verts[i], verts[j]);
            std::swap(new_index[i], new_index[j]);
        }
}

} // namespace swfplayer
