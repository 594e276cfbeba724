#pragma once
// The ear-clipping triangulator's index of edges (base/ear_clip_wrapper.h):
// where a bridge from a hole may go without crossing an outline.

#include "base/array.h"
#include "base/ear_clip_cell_grid.h"
#include "base/ear_clip_edge_boxes.h"
#include "base/ear_clip_edge_strips.h"
#include "base/ear_clip_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace swfplayer {
namespace ear_clip {

// An edge by its ends, the left one first (either when the edge is
// vertical); small, as an outline has one for each vertex.
struct edge_record
{
    int m_left, m_right;
    int m_stamp;
};

// The ring edges, for the bridge searches of the joining of outlines. With
// up to kDirectHolesMax holes, a hole's few searches test every edge in
// turn, rejecting four boxes at a time, for less than the grid's building
// and its mispredicted branches. With more holes the searches read the
// edges in strips of x (edge_strips), which need no grid either: a search
// reads the edges near its segment or ray. Once the searches have read the
// edges kDirectPasses times, the edges go into a uniform grid. Each grid
// search stamps the edges it has tested, so an edge entered in several
// cells is tested once.
template <class coord_t>
struct edge_index
{
    using vert = ear_clip::vert<coord_t>;
    using box = ear_clip::box<coord_t>;

    enum
    {
        kEntriesPerEdge = 2,
        kDirectPasses = 64,
        kDirectHolesMax = 16,
        // Eight, not four: a hostile shape's candidates at many heights lie
        // behind as many edges (1,000 pockets behind shelves a third
        // faster; the benchmark's outlines within 0.3%).
        kBlockers = 8
    };

    cell_grid<coord_t> m_grid;
    array<edge_record> m_edges;
    edge_boxes<coord_t> m_boxes; // the edges' boxes, for the searches that test every edge
    edge_strips<coord_t> m_strips; // the edges by their left ends, for shapes with many holes
    const array<vert>* m_verts = nullptr;
    box m_bounds{};
    int m_ring_edges = 0;
    int m_paths = 0;
    int m_direct_tests_left = 0; // edge tests the direct or strip searches may still make
    bool m_direct = false; // whether searches test every edge in turn before the grid, else read the strips
    bool m_sized = false; // the grid's columns and rows chosen
    bool m_gridded = false;
    int m_stamp = 0;
    int64_t m_edge_tests = 0; // crossing tests made, what the searches cost
    // The edges that crossed the latest segments, latest first.
    int m_blockers[kBlockers] = { -1, -1, -1, -1, -1, -1, -1, -1 };

    // Every ring edge, with room for one bridge for each further path.
    void add_ring_edges(const array<vert>& verts, const box& bounds, int paths)
    {
        m_verts = &verts;
        m_bounds = bounds;
        m_ring_edges = verts.size();
        m_paths = paths;
        m_direct = paths - 1 <= kDirectHolesMax;
        m_direct_tests_left = kDirectPasses * m_ring_edges;
        m_edges.reserve(m_ring_edges + paths);
        if (m_direct) {
            m_boxes.reserve(m_ring_edges + paths);
            for (int i = 0; i < m_ring_edges; i++)
                add(verts, i, verts[i].m_next);
            return;
        }
        // The strips keep the ring edges' boxes themselves: the ring edges
        // need only their records, written in one pass.
        m_edges.resize(m_ring_edges);
        for (int i = 0; i < m_ring_edges; i++)
            put_record(verts, i, i, verts[i].m_next);
        m_strips.build(verts, m_edges, paths);
    }

    // Edge id's record, from ia to ib.
    void put_record(const array<vert>& verts, int id, int ia, int ib)
    {
        // The ends exchanged by a mask, not a branch: which end is on the
        // left is a coin toss the branch predictor loses half the time.
        const int exchange = (ia ^ ib) & -int(!(verts[ia].m_x < verts[ib].m_x));
        m_edges[id].m_left = ia ^ exchange;
        m_edges[id].m_right = ib ^ exchange;
    }

    // An edge from ia to ib: a ring edge with the direct searches, else a
    // bridge (the strips hold the ring edges' boxes themselves).
    void add(const array<vert>& verts, int ia, int ib)
    {
        const vert& a = verts[ia];
        const vert& b = verts[ib];
        // Written in place: a record built apart and copied in would stall
        // the copy's wide load on its narrow stores.
        const int id = m_edges.size();
        m_edges.resize(id + 1);
        put_record(verts, id, ia, ib);
        const box around{ std::min(a.m_x, b.m_x), std::min(a.m_y, b.m_y), std::max(a.m_x, b.m_x),
                          std::max(a.m_y, b.m_y) };
        if (m_direct)
            m_boxes.add(around);
        else
            m_strips.add_bridge(around);
        if (m_gridded)
            add_to_grid(id);
    }

    // True when the segment v-w properly crosses an indexed edge; touching
    // at an end point is no crossing. The edges that crossed the latest
    // segments are tested first: a hole's refused candidates mostly lie
    // behind the same few edges.
    bool crosses(const vert& v, const vert& w)
    {
        const box b{ std::min(v.m_x, w.m_x), std::min(v.m_y, w.m_y), std::max(v.m_x, w.m_x), std::max(v.m_y, w.m_y) };
        const auto crosses_edge = [&](int id) {
            m_edge_tests++;
            return segment_crosses(v, w, (*m_verts)[m_edges[id].m_left], (*m_verts)[m_edges[id].m_right]);
        };
        for (int k = 0; k < kBlockers; k++) {
            const int id = m_blockers[k];
            if (id >= 0 && meets(m_edges[id], b) && crosses_edge(id)) {
                remember_blocker(id, k);
                return true;
            }
        }
        int crossing = -1;
        const bool crossed = any_crossing(v, w, b, [&](int id) {
            crossing = id;
            return crosses_edge(id);
        });
        if (crossed)
            remember_blocker(crossing, kBlockers - 1);
        return crossed;
    }

    // Calls crossed(id) for the edges whose boxes meet b, the segment v-w's,
    // until it answers true; answers whether it did.
    template <class crossed_t>
    bool any_crossing(const vert& v, const vert& w, const box& b, crossed_t crossed)
    {
        if (take_direct_pass())
            return m_boxes.any_meeting(b, crossed);
        if (strips_left()) {
            int groups = 0;
            const bool found = m_strips.any_meeting(b, &groups, crossed);
            take_strip_groups(groups);
            return found;
        }
        build_grid();
        const int stamp = ++m_stamp;
        const auto in_cell = [&](int id) {
            edge_record& e = m_edges[id];
            if (e.m_stamp == stamp)
                return false;
            e.m_stamp = stamp;
            return meets(e, b) && crossed(id);
        };
        return m_grid.any_cell_on_segment(v.m_x, v.m_y, w.m_x, w.m_y,
                                          [&](int cx, int cy) { return m_grid.any_in_cell(cx, cy, in_cell); });
    }

    bool meets(const edge_record& e, const box& b) const
    {
        const vert &l = (*m_verts)[e.m_left], &r = (*m_verts)[e.m_right];
        return r.m_x >= b.m_min_x && l.m_x <= b.m_max_x && std::max(l.m_y, r.m_y) >= b.m_min_y &&
            std::min(l.m_y, r.m_y) <= b.m_max_y;
    }

    // Puts edge id first among the latest crossings, moving those before
    // slot k down one.
    void remember_blocker(int id, int k)
    {
        for (; k > 0; k--)
            m_blockers[k] = m_blockers[k - 1];
        m_blockers[0] = id;
    }

    // The nearest edge that the ray from v to the left meets (the first
    // found among edges met at the same x), or -1.
    int nearest_left_hit(const vert& v)
    {
        coord_t best_x = 0;
        int best = -1;
        const auto consider = [&](int id) {
            const coord_t x = hit_x((*m_verts)[m_edges[id].m_left], (*m_verts)[m_edges[id].m_right], v.m_y);
            if (x < v.m_x && (best < 0 || x > best_x)) {
                best_x = x;
                best = id;
            }
        };
        if (take_direct_pass()) {
            m_boxes.each_left_across(v.m_x, v.m_y, consider);
            return best;
        }
        // Groups further left than the nearest hit so far reaches hold no
        // nearer one.
        if (strips_left()) {
            int groups = 0;
            m_strips.each_left_across(
                v.m_x, v.m_y, &groups, [&](coord_t reach) { return best < 0 || reach >= best_x; }, consider);
            take_strip_groups(groups);
            return best;
        }
        build_grid();
        const int stamp = ++m_stamp;
        const int cy = m_grid.cell_y(v.m_y);
        for (int cx = m_grid.cell_x(v.m_x); cx >= 0; cx--) {
            m_grid.any_in_cell(cx, cy, [&](int id) {
                edge_record& e = m_edges[id];
                const vert &l = (*m_verts)[e.m_left], &r = (*m_verts)[e.m_right];
                if (e.m_stamp != stamp && std::min(l.m_y, r.m_y) <= v.m_y && std::max(l.m_y, r.m_y) >= v.m_y &&
                    l.m_x < v.m_x)
                    consider(id);
                e.m_stamp = stamp;
                return false;
            });
            if (best >= 0 && m_grid.cell_x(best_x) >= cx)
                break;
        }
        return best;
    }

    // True, taking the tests from the budget, when a search may test every
    // edge in turn.
    bool take_direct_pass()
    {
        if (!m_direct || m_gridded || m_direct_tests_left < m_edges.size())
            return false;
        m_direct_tests_left -= m_edges.size();
        return true;
    }

    // Whether the searches may still read the strips: each takes the edges
    // of the groups it read from the budget afterwards.
    bool strips_left() const { return !m_direct && !m_gridded && m_direct_tests_left > 0; }

    void take_strip_groups(int groups) { m_direct_tests_left -= groups * edge_boxes<coord_t>::kGroupSize; }

    // Each edge is entered in every cell it crosses, so long edges make
    // the grid coarser: the entries stay near kEntriesPerEdge per edge.
    void build_grid()
    {
        if (m_gridded)
            return;
        m_gridded = true;
        size_grid();
        m_grid.clear();
        m_grid.reserve_links(kEntriesPerEdge * m_ring_edges + m_paths * (m_grid.cells_x() + m_grid.cells_y()));
        for (int id = 0; id < m_edges.size(); id++)
            add_to_grid(id);
    }

    void size_grid()
    {
        if (m_sized)
            return;
        m_sized = true;
        const array<vert>& verts = *m_verts;
        double span_x = 0, span_y = 0;
        for (int i = 0; i < m_ring_edges; i++) {
            const vert &a = verts[m_edges[i].m_left], &b = verts[m_edges[i].m_right];
            span_x += std::fabs(double(b.m_x) - a.m_x);
            span_y += std::fabs(double(b.m_y) - a.m_y);
        }
        const int count = m_ring_edges;
        m_grid.size(m_bounds, count);
        const double crossings = m_grid.lines_crossed(span_x, span_y);
        const double allowed = (kEntriesPerEdge - 1) * double(count);
        if (crossings > allowed) {
            const double scale = allowed / crossings;
            m_grid.size(m_bounds, int(count * scale * scale));
        }
    }

    void add_to_grid(int id)
    {
        const vert &a = (*m_verts)[m_edges[id].m_left], &b = (*m_verts)[m_edges[id].m_right];
        m_grid.any_cell_on_segment(a.m_x, a.m_y, b.m_x, b.m_y, [&](int cx, int cy) {
            m_grid.add(id, cx, cy);
            return false;
        });
    }

    // Where the edge l-r (l on the left) meets the line at height y (its
    // right end when it lies along the line).
    static coord_t hit_x(const vert& l, const vert& r, coord_t y)
    {
        if (l.m_y == r.m_y)
            return r.m_x;
        const coord_t t = (y - l.m_y) / (r.m_y - l.m_y);
        return std::min(r.m_x, std::max(l.m_x, l.m_x + (r.m_x - l.m_x) * t));
    }

    static bool segment_crosses(const vert& v, const vert& w, const vert& e0, const vert& e1)
    {
        const double e0x = e0.m_x, e0y = e0.m_y, e1x = e1.m_x, e1y = e1.m_y;
        const int sv = sign(orient_d(e0x, e0y, e1x, e1y, v.m_x, v.m_y));
        const int sw = sign(orient_d(e0x, e0y, e1x, e1y, w.m_x, w.m_y));
        if (sv == 0 || sw == 0 || sv == sw)
            return false;
        const int s0 = sign(orient_d(v.m_x, v.m_y, w.m_x, w.m_y, e0x, e0y));
        const int s1 = sign(orient_d(v.m_x, v.m_y, w.m_x, w.m_y, e1x, e1y));
        return s0 * s1 <= 0;
    }
};

} // namespace ear_clip
} // namespace swfplayer
