#pragma once
// ear_clip_wrapper: joining the outlines into one polygon by bridges from
// each hole to a vertex on its left that it sees.

#include "base/ear_clip_wrapper.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace swfplayer {

template <class coord_t, class io_t>
inline void ear_clip_wrapper<coord_t, io_t>::join_paths_into_one_poly(tristate* ts)
{
    std::sort(ts->m_paths.begin(), ts->m_paths.end(),
              [](const path_info& a, const path_info& b) { return a.m_leftmost < b.m_leftmost; });
    ts->m_copy_of.reserve(2 * (ts->m_paths.size() - 1));
    edge_index index;
    index.add_ring_edges(ts->m_verts, ts->m_bounds, ts->m_paths.size());
    // The edge tests the searches may make for the whole polygon, which
    // grow as n log n with its n vertices: only a hostile polygon, whose
    // searches test many candidates against many edges, spends them.
    const int count = ts->m_verts.size();
    const int bits = 32 - __builtin_clz(unsigned(count));
    const int64_t budget = int64_t(ts->m_bridge_tests_per_vertex_bit) * count * bits;
    for (int p = 1; p < ts->m_paths.size(); p++) {
        const int v = ts->m_paths[p].m_leftmost;
        const int w = find_bridge_target(ts, &index, v, budget);
        add_bridge(ts, v, w);
        index.add(ts->m_verts, v, w);
    }
}

// The nearest vertex on the left of v in sorted order whose segment to v
// crosses no edge, else v's neighbour in that order; once the index has
// made the budget's edge tests, one that a leftward ray shows v sees.
template <class coord_t, class io_t>
inline int ear_clip_wrapper<coord_t, io_t>::find_bridge_target(tristate* ts, edge_index* index, int v, int64_t budget)
{
    const array<vert>& verts = ts->m_verts;
    for (int w = v - 1; w >= 0; w--) {
        if (index->m_edge_tests >= budget)
            return target_seen_along_ray(ts, index, v);
        if (!index->crosses(verts[v], verts[w]))
            return w;
    }
    return v - 1;
}

// The left end of the nearest edge that the ray from v to the left meets,
// unless vertices lie in the triangle of v, the ray's hit and that end:
// then the one of them nearest in angle to the ray (the nearest of those on
// one line), as no edge can come between it and v. Checked all the same, as
// outlines that cross break that rule: v's neighbour when v does not see it.
template <class coord_t, class io_t>
inline int ear_clip_wrapper<coord_t, io_t>::target_seen_along_ray(tristate* ts, edge_index* index, int v)
{
    const array<vert>& verts = ts->m_verts;
    const vert& V = verts[v];
    const int hit = index->nearest_left_hit(V);
    if (hit < 0)
        return v - 1;
    const ear_clip::edge_record& e = index->m_edges[hit];
    const vert &L = verts[e.m_left], &R = verts[e.m_right];
    // The ray meets an edge along its line at the edge's right end.
    int best = L.m_y == R.m_y ? e.m_right : e.m_left;
    const double vx = V.m_x, vy = V.m_y, ix = edge_index::hit_x(L, R, V.m_y);
    const int side = ear_clip::sign(ear_clip::orient_d(vx, vy, ix, vy, L.m_x, L.m_y));
    const auto inside = [&](const vert& q) {
        return ear_clip::sign(ear_clip::orient_d(vx, vy, ix, vy, q.m_x, q.m_y)) * side >= 0 &&
            ear_clip::sign(ear_clip::orient_d(ix, vy, L.m_x, L.m_y, q.m_x, q.m_y)) * side >= 0 &&
            ear_clip::sign(ear_clip::orient_d(L.m_x, L.m_y, vx, vy, q.m_x, q.m_y)) * side >= 0;
    };
    const auto nearer_in_angle = [&](const vert& q, const vert& b) {
        const double dx = vx - q.m_x, dy = std::fabs(q.m_y - vy);
        const double b_dx = vx - b.m_x, b_dy = std::fabs(b.m_y - vy);
        return dy * b_dx < b_dy * dx || (dy * b_dx == b_dy * dx && dx < b_dx);
    };
    // The triangle holds only vertices left of v from the end's x on.
    const int first = int(
        std::lower_bound(verts.begin(), verts.begin() + v, L.m_x, [](const vert& q, coord_t x) { return q.m_x < x; }) -
        verts.begin());
    for (int w = first; side != 0 && w < v; w++)
        if (verts[w].m_x < V.m_x && inside(verts[w]) && nearer_in_angle(verts[w], verts[best]))
            best = w;
    return index->crosses(V, verts[best]) ? v - 1 : best;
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
