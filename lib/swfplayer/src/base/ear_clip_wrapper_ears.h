#pragma once
// ear_clip_wrapper: clipping the ears of the joined polygon from left to
// right, and the debug output of a halted run.

#include "base/ear_clip_wrapper.h"

#include <algorithm>

namespace swfplayer {

// An ear test reads only the links of the vertices at its tip's
// position, so a vertex that failed fails again until a clip relinks one
// of them: the scan visits only vertices not known to fail. Refused ears
// draw their markers while being tested, so with debug output every
// vertex is tested again on each pass, as the markers expect.
template <class coord_t, class io_t>
inline void ear_clip_wrapper<coord_t, io_t>::clip_ears(tristate* ts)
{
    array<vert>& verts = ts->m_verts;
    const int count = verts.size();
    const bool retest_failures = ts->m_io->has_debug_output();
    vertex_set& untested = ts->m_untested;
    untested.fill(count);
    int debug_steps = ts->m_debug_halt_step;
    int pos = untested.next(0);
    while (pos < count) {
        // A clipped vertex links to itself, as does the last of a ring.
        const int p0 = verts[pos].m_prev;
        const bool live = p0 != pos;
        const int n = live ? find_ear_vertex(ts, p0, pos) : -1;
        if (n < 0) {
            if (!live || !retest_failures)
                untested.erase(pos);
            pos = untested.next(pos + 1);
            continue;
        }
        // The swap relinks the vertices at pos's and n's positions, all
        // retested below, and pos's old successor, whose new predecessor
        // (n's old one) sits at pos's position like its old one: its ear
        // test reads the same positions and keeps its answer.
        if (verts[n].m_prev != pos)
            swap_outgoing_edges(ts, pos, n);
        clip(ts, p0, pos, n);
        // pos itself is clipped: a visit would only find it so, and
        // marking it only to unmark it costs every clip two more writes.
        retest_at(ts, p0, pos);
        retest_at(ts, pos, pos);
        retest_at(ts, n, pos);
        untested.erase(pos);
        if (ts->m_debug_halt_step > 0) {
            if (--debug_steps == 0) {
                emit_debug_edges(ts);
                return;
            }
            if (ts->m_io->has_debug_output())
                ts->m_io->clear_debug_output();
        }
        pos = untested.next(ts->m_runs.first(std::min(p0, std::min(pos, n))));
    }
}

// Marks every vertex at v's position other than except for testing again.
template <class coord_t, class io_t>
inline void ear_clip_wrapper<coord_t, io_t>::retest_at(tristate* ts, int v, int except)
{
    const int first = ts->m_runs.first(v), last = ts->m_runs.last(v);
    for (int d = first; d <= last; d++)
        if (d != except)
            ts->m_untested.insert(d);
}

// N follows a duplicate of pos, not pos itself: exchange the outgoing
// edges of the two coincident vertices so that pos leads to N.
template <class coord_t, class io_t>
inline void ear_clip_wrapper<coord_t, io_t>::swap_outgoing_edges(tristate* ts, int pos, int n)
{
    array<vert>& verts = ts->m_verts;
    const int s = verts[pos].m_next;
    const int q = verts[n].m_prev;
    verts[q].m_next = s;
    verts[s].m_prev = q;
    verts[pos].m_next = n;
    verts[n].m_prev = pos;
}

template <class coord_t, class io_t>
inline void ear_clip_wrapper<coord_t, io_t>::clip(tristate* ts, int p0, int pos, int n)
{
    array<vert>& verts = ts->m_verts;
    verts[pos].m_state = CLIPPED;
    verts[pos].m_next = pos;
    verts[pos].m_prev = pos;
    verts[p0].m_next = n;
    verts[n].m_prev = p0;
    if (p0 != n && pos != n) {
        const vert &a = verts[p0], &b = verts[pos], &c = verts[n];
        ts->m_io->emit_triangle(a.m_x, a.m_y, b.m_x, b.m_y, c.m_x, c.m_y);
    }
}

template <class coord_t, class io_t>
inline void ear_clip_wrapper<coord_t, io_t>::emit_debug_edges(tristate* ts)
{
    io_t* io = ts->m_io;
    if (!io->has_debug_output())
        return;
    const array<vert>& verts = ts->m_verts;
    for (int i = 0; i < verts.size(); i++) {
        const vert& v = verts[i];
        if (v.m_state == CLIPPED)
            continue;
        io->emit_debug_segment(v.m_x, v.m_y, verts[v.m_next].m_x, verts[v.m_next].m_y);
        io->emit_debug_segment(v.m_x, v.m_y, verts[v.m_prev].m_x, verts[v.m_prev].m_y);
    }
}

// The third corner of an ear with tip t and predecessor p, or -1.
template <class coord_t, class io_t>
inline int ear_clip_wrapper<coord_t, io_t>::find_ear_vertex(tristate* ts, int p, int t)
{
    const array<vert>& verts = ts->m_verts;
    const vert& P = verts[p];
    const vert& T = verts[t];
    if (ear_clip::same_position(P, T))
        return T.m_next != p ? T.m_next : -1;
    const int first = ts->m_runs.first(t), last = ts->m_runs.last(t);
    const int n = choose_third_corner(verts, P, T, first, last);
    if (n < 0)
        return -1;
    const vert& N = verts[n];
    // Alone at its position, T has P before it and N after it: no other
    // ring's edge lies in the wedge, and P and N differ (the ear turns
    // left), so the ring allows the ear.
    const bool shared = first != last;
    if ((shared && (wedge_blocked(verts, P, T, N, first, last) || !ring_allows(verts, P, N, first, last))) ||
        reflex_point_inside(ts, p, t, n)) {
        mark_refused_ear(ts, P, T, N);
        return -1;
    }
    return n;
}

// Among the successors of the run, the one that turns left most tightly.
template <class coord_t, class io_t>
inline int ear_clip_wrapper<coord_t, io_t>::choose_third_corner(const array<vert>& verts, const vert& P, const vert& T,
                                                                int first, int last)
{
    int n = -1;
    for (int d = first; d <= last; d++) {
        if (verts[d].m_state == CLIPPED)
            continue;
        const int s = verts[d].m_next;
        const vert& S = verts[s];
        if (!(ear_clip::orient_d(P, T, S) > 0))
            continue;
        if (n < 0 || !(ear_clip::orient_d(T, verts[n], S) < 0))
            n = s;
    }
    return n;
}

// Another ring through T's position whose incoming edge lies inside the
// wedge P-T-N would be cut by the ear.
template <class coord_t, class io_t>
inline bool ear_clip_wrapper<coord_t, io_t>::wedge_blocked(const array<vert>& verts, const vert& P, const vert& T,
                                                           const vert& N, int first, int last)
{
    for (int d = first; d <= last; d++) {
        if (verts[d].m_state == CLIPPED)
            continue;
        const vert& Q = verts[verts[d].m_prev];
        if (ear_clip::same_position(Q, P) || ear_clip::same_position(Q, N))
            continue;
        if (ear_clip::orient_d(P, T, Q) > 0 && ear_clip::orient_d(T, N, Q) >= 0)
            return true;
    }
    return false;
}

// Counts, over the rings through T's position, the edges to N's and P's
// positions; the ear stays inside the polygon when either side is spare.
template <class coord_t, class io_t>
inline bool ear_clip_wrapper<coord_t, io_t>::ring_allows(const array<vert>& verts, const vert& P, const vert& N,
                                                         int first, int last)
{
    int b = 0, a = 0;
    for (int d = first; d <= last; d++) {
        if (verts[d].m_state == CLIPPED)
            continue;
        const vert& S = verts[verts[d].m_next];
        const vert& Q = verts[verts[d].m_prev];
        b += ear_clip::same_position(S, N) - ear_clip::same_position(Q, N);
        a += ear_clip::same_position(Q, P) - ear_clip::same_position(S, P);
    }
    return b >= 1 || a >= 1;
}

// Whether a reflex point lies in the ear of corners p, t and n: the points
// in its span of x answer for a narrow ear and for every ear of a shape
// with few points, the grid for a small one, the hierarchy for one whose
// box holds many points.
template <class coord_t, class io_t>
inline bool ear_clip_wrapper<coord_t, io_t>::reflex_point_inside(tristate* ts, int p, int t, int n)
{
    const array<vert>& verts = ts->m_verts;
    const ear_clip::ear_triangle<coord_t> e(verts[p], verts[t], verts[n]);
    const int lo = std::min(p, std::min(t, n)), hi = std::max(p, std::max(t, n));
    const int points = ts->m_reflex_slabs.size();
    const int limit = points < kGridPointsMin ? points : kSlabScanLimit;
    const int in_span = ts->m_reflex_slabs.any_inside(e, lo, hi, limit);
    return in_span >= 0 ? in_span != 0 : reflex_point_in_grid(ts, e);
}

template <class coord_t, class io_t>
inline bool ear_clip_wrapper<coord_t, io_t>::reflex_point_in_grid(tristate* ts,
                                                                  const ear_clip::ear_triangle<coord_t>& e)
{
    if (!ts->m_grid_built) {
        ts->m_reflex_grid.build(ts->m_reflex_slabs.xs(), ts->m_reflex_slabs.ys(), ts->m_reflex_slabs.size());
        ts->m_grid_built = true;
    }
    int scanned;
    const int inside = ts->m_reflex_grid.any_inside(e, ts->m_grid_scan_limit + ts->m_grid_spare, &scanned);
    if (inside < 0) {
        ts->m_grid_scan_limit = kGridScanLimitOnceBuilt;
        return ts->m_reflex_tree.any_inside(e);
    }
    ts->m_grid_spare -= std::max(0, scanned - ts->m_grid_scan_limit);
    return inside != 0;
}

// A square marker, 200 units out around the refused ear's centroid.
template <class coord_t, class io_t>
inline void ear_clip_wrapper<coord_t, io_t>::mark_refused_ear(tristate* ts, const vert& P, const vert& T, const vert& N)
{
    io_t* io = ts->m_io;
    if (!io->has_debug_output())
        return;
    const coord_t cx = (P.m_x + T.m_x + N.m_x) / 3;
    const coord_t cy = (P.m_y + T.m_y + N.m_y) / 3;
    const coord_t r = 200;
    io->emit_debug_segment(cx - r, cy - r, cx + r, cy - r);
    io->emit_debug_segment(cx + r, cy - r, cx + r, cy + r);
    io->emit_debug_segment(cx + r, cy + r, cx - r, cy + r);
    io->emit_debug_segment(cx - r, cy + r, cx - r, cy - r);
}

} // namespace swfplayer
