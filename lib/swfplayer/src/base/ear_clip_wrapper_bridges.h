#pragma once
// ear_clip_wrapper: joining the outlines into one polygon by bridges from
// each hole to a vertex on its left that it sees.

#include "base/ear_clip_wrapper.h"

#include <algorithm>

namespace swfplayer {

template <class coord_t, class io_t>
inline void ear_clip_wrapper<coord_t, io_t>::join_paths_into_one_poly(tristate* ts)
{
    std::sort(ts->m_paths.begin(), ts->m_paths.end(),
              [](const path_info& a, const path_info& b) { return a.m_leftmost < b.m_leftmost; });
    ts->m_copy_of.reserve(2 * (ts->m_paths.size() - 1));
    edge_index index;
    index.add_ring_edges(ts->m_verts, ts->m_bounds, ts->m_paths.size());
    // Visibility tests left for the whole polygon: a hostile outline
    // cannot make the search quadratic.
    int budget = kBridgeTestsPerVertex * ts->m_verts.size();
    for (int p = 1; p < ts->m_paths.size(); p++) {
        const int v = ts->m_paths[p].m_leftmost;
        const int w = find_bridge_target(ts, &index, v, &budget);
        add_bridge(ts, v, w);
        index.add(ts->m_verts, v, w);
    }
}

// A vertex on the left of v, in sorted order, that v can see: its
// neighbour in that order, else the right end of the first edge on v's
// left, else the nearest in sorted order while the budget of tests lasts.
template <class coord_t, class io_t>
inline int ear_clip_wrapper<coord_t, io_t>::find_bridge_target(tristate* ts, edge_index* index, int v, int* budget)
{
    const array<vert>& verts = ts->m_verts;
    if (!index->crosses(verts[v], verts[v - 1]))
        return v - 1;
    const int hit = index->nearest_left_hit(verts[v]);
    if (hit >= 0 && hit < v) {
        int last = hit;
        while (last + 1 < verts.size() && ear_clip::same_position(verts[last + 1], verts[hit]))
            last++;
        const int w = std::min(last, v - 1);
        if (!index->crosses(verts[v], verts[w]))
            return w;
    }
    for (int w = v - 2; w >= 0 && *budget > 0; w--, --*budget)
        if (!index->crosses(verts[v], verts[w]))
            return w;
    return hit >= 0 && hit < v ? hit : v - 1;
}

// Cuts the ring open at v and w and joins them with a two-way bridge made
// of copies: w -> v -> ... around the hole ... -> v' -> w' -> rest.
template <class coord_t, class io_t>
inline void ear_clip_wrapper<coord_t, io_t>::add_bridge(tristate* ts, int v, int w)
{
    array<vert>& verts = ts->m_verts;
    const int v_copy = verts.size();
    const int w_copy = v_copy + 1;
    const vert vc = verts[v];
    const vert wc = verts[w];
    verts.push_back(vc);
    verts.push_back(wc);
    ts->m_copy_of.push_back(v);
    ts->m_copy_of.push_back(w);
    verts[v].m_prev = w;
    verts[w].m_next = v;
    verts[v_copy].m_next = w_copy;
    verts[w_copy].m_prev = v_copy;
    verts[vc.m_prev].m_next = v_copy;
    verts[wc.m_next].m_prev = w_copy;
}

} // namespace swfplayer
