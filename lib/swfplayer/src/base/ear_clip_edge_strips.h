#pragma once
// The ear-clipping triangulator's edges in strips of x
// (base/ear_clip_edge_index.h): what the bridge searches of shapes with
// many holes read instead of building a grid of edges.

#include "base/array.h"
#include "base/ear_clip_edge_boxes.h"
#include "base/ear_clip_geometry.h"

#include <algorithm>

namespace swfplayer {
namespace ear_clip {

// The ring edges' boxes ordered by their left ends, which the sorted
// vertices put in order of x: each group of boxes begins no further left
// than the one before it, and each has the furthest x that it or any group
// before it reaches. A search walks the groups leftwards from the last one
// that begins left of its box or ray, and stops where nothing further left
// reaches back to it; the boxes of the bridges, added later, are searched
// whole. Ids are the edge index's: ring edges first, then bridges.
template <class coord_t>
class edge_strips
{
public:
    using vert = ear_clip::vert<coord_t>;
    using box = ear_clip::box<coord_t>;

    // The ring edges (records with m_left and m_right, the left end
    // first; edge i from vertex i to its next), ordered by their left ends:
    // a vertex is the left end of its own edge, of its previous vertex's,
    // of both or of neither. Room for bridges more.
    template <class record_t>
    void build(const array<vert>& verts, const array<record_t>& edges, int bridges)
    {
        const int count = edges.size();
        m_ring_edges = count;
        // Each candidate is written, then kept or not by the count: which
        // end is on the left is a coin toss a branch would lose half the time.
        m_ids.resize(count + 1);
        int at = 0;
        for (int i = 0; i < count; i++) {
            const int prev = verts[i].m_prev;
            m_ids[at] = i;
            at += edges[i].m_left == i;
            m_ids[at] = prev;
            at += (prev != i) & (edges[prev].m_left == i);
        }
        m_ids.resize(count);
        m_boxes.add_all(count, [&](int k) {
            const vert &l = verts[edges[m_ids[k]].m_left], &r = verts[edges[m_ids[k]].m_right];
            return box{ l.m_x, std::min(l.m_y, r.m_y), r.m_x, std::max(l.m_y, r.m_y) };
        });
        m_reach.resize(m_boxes.group_count());
        for (int g = 0; g < m_reach.size(); g++)
            m_reach[g] = g == 0 ? m_boxes.group_box(g).m_max_x : std::max(m_reach[g - 1], m_boxes.group_box(g).m_max_x);
        m_bridges.reserve(bridges);
    }

    void add_bridge(const box& b) { m_bridges.add(b); }

    // Calls fn(id) for the edges whose boxes meet b, until fn answers true;
    // answers whether it did. *groups counts the groups read, the
    // bridges' too.
    template <class fn_t>
    bool any_meeting(const box& b, int* groups, fn_t fn) const
    {
        const auto edge = [&](int i) { return fn(m_ids[i]); };
        for (int g = last_group_from(b.m_max_x, true); g >= 0 && m_reach[g] >= b.m_min_x; g--) {
            ++*groups;
            if (m_boxes.any_meeting_in(g, g + 1, b, edge))
                return true;
        }
        *groups += m_bridges.group_count();
        return m_bridges.any_meeting(b, [&](int i) { return fn(m_ring_edges + i); });
    }

    // Calls fn(id) for the edges whose boxes span height y and begin left
    // of x, ring edges group by group leftwards while more_left(reach)
    // answers true for the furthest x the groups left reach, then every
    // bridge. *groups counts the groups read, the bridges' too.
    template <class more_t, class fn_t>
    void each_left_across(coord_t x, coord_t y, int* groups, more_t more_left, fn_t fn) const
    {
        const auto edge = [&](int i) { fn(m_ids[i]); };
        for (int g = last_group_from(x, false); g >= 0 && more_left(m_reach[g]); g--) {
            ++*groups;
            m_boxes.each_left_across_in(g, g + 1, x, y, edge);
        }
        *groups += m_bridges.group_count();
        m_bridges.each_left_across(x, y, [&](int i) { fn(m_ring_edges + i); });
    }

private:
    // The last group that begins left of x (or at x, when at_x), or -1.
    // The halves are chosen by selects, not a branch: each step's way is a
    // coin toss the branch predictor loses half the time.
    int last_group_from(coord_t x, bool at_x) const
    {
        int first = 0, count = m_boxes.group_count();
        while (count > 0) {
            const int half = count / 2;
            const coord_t begin = m_boxes.group_box(first + half).m_min_x;
            const bool left = begin < x || (at_x && begin == x);
            first = left ? first + half + 1 : first;
            count = left ? count - half - 1 : half;
        }
        return first - 1;
    }

    array<int> m_ids; // the ring edges' ids in the order of their left ends
    edge_boxes<coord_t> m_boxes;
    array<coord_t> m_reach; // the furthest x of each group and those before it
    edge_boxes<coord_t> m_bridges;
    int m_ring_edges = 0;
};

} // namespace ear_clip
} // namespace swfplayer
