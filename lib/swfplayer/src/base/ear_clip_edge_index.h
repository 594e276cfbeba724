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

namespace swfplayer {
namespace ear_clip {

// An edge by its ends, the left one first (either when the edge is
// vertical); small, as an outline has one for each vertex.
struct edge_record
{
    int m_left, m_right;
    int m_stamp;
};

// Where a leftward ray meets an edge, and the grid column where the grid's
// search would first meet it.
template <class coord_t>
struct ray_hit
{
    coord_t m_x;
    int m_column;
    int m_id;
};

// The ring edges, for the bridge searches of the joining of outlines. With
// up to kDirectHolesMax holes, a hole's few searches test every edge in
// turn, rejecting four boxes at a time, for less than the grid's building
// and its mispredicted branches; the nearest hit is the one the grid would
// find. With more holes the searches read the edges in strips of x
// (edge_strips), which need no grid either: a search reads the edges near
// its segment or ray, and the nearest hit is again the grid's. Once the
// searches have read the edges kDirectPasses times, the edges go into a
// uniform grid. Each grid search stamps the edges it has tested, so an
// edge entered in several cells is tested once.
template <class coord_t>
struct edge_index
{
    using vert = ear_clip::vert<coord_t>;
    using box = ear_clip::box<coord_t>;
    using ray_hit = ear_clip::ray_hit<coord_t>;

    enum
    {
        kEntriesPerEdge = 2,
        kDirectPasses = 64,
        kDirectHolesMax = 16,
        // Room for a direct nearest-hit search's edges, more than most
        // rays meet, made once.
        kHitsRoom = 64
    };

    cell_grid<coord_t> m_grid;
    array<edge_record> m_edges;
    edge_boxes<coord_t> m_boxes; // the edges' boxes, for the searches that test every edge
    edge_strips<coord_t> m_strips; // the edges by their left ends, for shapes with many holes
    array<ray_hit> m_hits; // a nearest-hit search's edges, when it tests every edge
    const array<vert>* m_verts = nullptr;
    box m_bounds{};
    int m_ring_edges = 0;
    int m_paths = 0;
    int m_direct_tests_left = 0; // edge tests the direct or strip searches may still make
    bool m_direct = false; // whether searches test every edge in turn before the grid, else read the strips
    bool m_sized = false; // the grid's columns and rows chosen
    bool m_gridded = false;
    int m_stamp = 0;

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
    // at an end point is no crossing.
    bool crosses(const vert& v, const vert& w)
    {
        const box b{ std::min(v.m_x, w.m_x), std::min(v.m_y, w.m_y), std::max(v.m_x, w.m_x), std::max(v.m_y, w.m_y) };
        const auto crosses_edge = [&](const edge_record& e) {
            return segment_crosses(v, w, (*m_verts)[e.m_left], (*m_verts)[e.m_right]);
        };
        if (take_direct_pass())
            return m_boxes.any_meeting(b, [&](int id) { return crosses_edge(m_edges[id]); });
        if (strips_left()) {
            int groups = 0;
            const bool crossed = m_strips.any_meeting(b, &groups, [&](int id) { return crosses_edge(m_edges[id]); });
            take_strip_groups(groups);
            return crossed;
        }
        build_grid();
        const int stamp = ++m_stamp;
        const auto crossed = [&](int id) {
            edge_record& e = m_edges[id];
            if (e.m_stamp == stamp)
                return false;
            e.m_stamp = stamp;
            const vert &l = (*m_verts)[e.m_left], &r = (*m_verts)[e.m_right];
            if (r.m_x < b.m_min_x || l.m_x > b.m_max_x || std::max(l.m_y, r.m_y) < b.m_min_y ||
                std::min(l.m_y, r.m_y) > b.m_max_y)
                return false;
            return crosses_edge(e);
        };
        return m_grid.any_cell_on_segment(v.m_x, v.m_y, w.m_x, w.m_y,
                                          [&](int cx, int cy) { return m_grid.any_in_cell(cx, cy, crossed); });
    }

    // The right end of the nearest edge that the ray from v to the left
    // meets, or -1: usually a vertex that v sees.
    int nearest_left_hit(const vert& v)
    {
        if (take_direct_pass())
            return nearest_left_hit_in_turn(v);
        if (strips_left())
            return nearest_left_hit_in_strips(v);
        build_grid();
        const int stamp = ++m_stamp;
        const int cy = m_grid.cell_y(v.m_y);
        coord_t best_x = 0;
        int best = -1;
        const auto consider = [&](int id) {
            edge_record& e = m_edges[id];
            const vert &l = (*m_verts)[e.m_left], &r = (*m_verts)[e.m_right];
            if (e.m_stamp == stamp || std::min(l.m_y, r.m_y) > v.m_y || std::max(l.m_y, r.m_y) < v.m_y ||
                !(l.m_x < v.m_x))
                return false;
            e.m_stamp = stamp;
            const coord_t x = hit_x(l, r, v.m_y);
            if (x < v.m_x && (best < 0 || x > best_x)) {
                best_x = x;
                best = e.m_right;
            }
            return false;
        };
        for (int cx = m_grid.cell_x(v.m_x); cx >= 0; cx--) {
            m_grid.any_in_cell(cx, cy, consider);
            if (best >= 0 && m_grid.cell_x(best_x) >= cx)
                break;
        }
        return best;
    }

    // The edge nearest_left_hit finds in the grid, from a test of every
    // edge in turn.
    int nearest_left_hit_in_turn(const vert& v)
    {
        size_grid();
        start_hits();
        m_boxes.each_left_across(v.m_x, v.m_y, [&](int id) { add_hit(v, id); });
        place_hits(v, -1);
        return right_end(pick_nearest());
    }

    // The same from the strips, leftwards only while edges further left
    // may reach the nearest hit so far: those that do not are hit further
    // left and in no column right of the nearest hit's, so they cannot come
    // first when the nearest hit lies in its own column (else, rarely,
    // every strip is read).
    int nearest_left_hit_in_strips(const vert& v)
    {
        size_grid();
        int groups = 0;
        coord_t nearest_x = 0;
        start_hits();
        const bool whole = m_strips.each_left_across(
            v.m_x, v.m_y, &groups, [&](coord_t reach) { return m_hits.size() == 0 || reach >= nearest_x; },
            [&](int id) {
                if (add_hit(v, id))
                    nearest_x = m_hits.size() == 1 ? m_hits.back().m_x : std::max(nearest_x, m_hits.back().m_x);
            });
        const int column = whole ? -1 : m_grid.cell_x(nearest_x);
        place_hits(v, column);
        ray_hit nearest = pick_nearest();
        if (!whole && (nearest.m_id < 0 || nearest.m_x != nearest_x || nearest.m_column < column)) {
            start_hits();
            m_strips.each_left_across(
                v.m_x, v.m_y, &groups, [](coord_t) { return true; }, [&](int id) { add_hit(v, id); });
            place_hits(v, -1);
            nearest = pick_nearest();
        }
        take_strip_groups(groups);
        return right_end(nearest);
    }

    void start_hits()
    {
        if (m_hits.capacity() < kHitsRoom)
            m_hits.reserve(kHitsRoom);
        m_hits.resize(0);
    }

    // Keeps edge id when v's leftward ray meets it; answers whether.
    bool add_hit(const vert& v, int id)
    {
        const coord_t x = hit_x((*m_verts)[m_edges[id].m_left], (*m_verts)[m_edges[id].m_right], v.m_y);
        if (!(x < v.m_x))
            return false;
        m_hits.push_back(ray_hit{ x, -1, id });
        return true;
    }

    // Gives each hit the column where the grid's search, walking v's row
    // leftwards from v's column, first meets it, and keeps those met from
    // first_column on: an edge's columns end at its right end's, so the
    // others are dropped without walking the edge.
    void place_hits(const vert& v, int first_column)
    {
        const int cx_v = m_grid.cell_x(v.m_x), cy = m_grid.cell_y(v.m_y);
        int kept = 0;
        for (const ray_hit& hit : m_hits) {
            const vert &l = (*m_verts)[m_edges[hit.m_id].m_left], &r = (*m_verts)[m_edges[hit.m_id].m_right];
            if (first_column > 0 && m_grid.cell_x(r.m_x) < first_column)
                continue;
            const int column = last_column_in_row(l, r, cx_v, cy);
            if (column >= 0)
                m_hits[kept++] = ray_hit{ hit.m_x, column, hit.m_id };
        }
        m_hits.resize(kept);
    }

    // The nearest hit as the grid finds it (its id -1 when none): among
    // edges hit at the same x the grid keeps the first it meets, column by
    // column leftwards, in a cell the last entered (the highest number)
    // first, and it stops once the nearest hit so far lies right of the
    // column.
    ray_hit pick_nearest()
    {
        std::sort(m_hits.begin(), m_hits.end(), [](const ray_hit& a, const ray_hit& b) {
            return a.m_column > b.m_column || (a.m_column == b.m_column && a.m_id > b.m_id);
        });
        ray_hit best{ 0, -1, -1 };
        for (const ray_hit& hit : m_hits) {
            if (best.m_id >= 0 && m_grid.cell_x(best.m_x) > hit.m_column)
                break;
            if (best.m_id < 0 || hit.m_x > best.m_x)
                best = hit;
        }
        return best;
    }

    int right_end(const ray_hit& hit) const { return hit.m_id >= 0 ? m_edges[hit.m_id].m_right : -1; }

    // The rightmost column, up to last, where the grid enters the edge l-r
    // in row cy, or -1.
    int last_column_in_row(const vert& l, const vert& r, int last, int cy) const
    {
        int column = -1;
        m_grid.any_cell_on_segment(l.m_x, l.m_y, r.m_x, r.m_y, [&](int cx, int row) {
            if (row == cy && cx <= last)
                column = cx;
            return false;
        });
        return column;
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
