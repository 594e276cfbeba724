#pragma once
// Ear-clipping triangulation of filled outlines with holes.
//
// All outlines are first joined into one polygon by cutting a bridge from each
// hole's leftmost vertex to the nearest vertex on its left, in the
// left-to-right order, that it sees; ears are then clipped while scanning
// the vertices from left to right. The reflex vertices in that order, for
// ears wide in x a uniform grid of them, and for large ears
// a hierarchy of bounding rectangles over them in their order along the
// outlines, keep the ear test local, and the edges' boxes (few holes), the
// edges in strips of x (more) or a uniform grid of edges the bridge test;
// the scan skips vertices whose last ear test still holds.
//
// io_t supplies the input and takes the output:
//   int path_count() const; int point_count(int path) const;
//   void get_point(int path, int i, coord_t* x, coord_t* y) const;
//   void reserve_output(int triangle_count);
//   void emit_triangle(coord_t x0, coord_t y0, coord_t x1, coord_t y1, coord_t x2, coord_t y2);
//   void finish_output(); (called once, after the last triangle)
//   bool has_debug_output() const; void clear_debug_output();
//   void emit_debug_segment(coord_t x0, coord_t y0, coord_t x1, coord_t y1);
//
// The class is one template in several headers, by concern: this one (the
// stages in their order and the state they share), _outlines.h (loading the
// rings, the reflex vertices, the left-to-right order), _bridges.h (joining
// holes to their outlines) and _ears.h (clipping the ears), all included
// here; their definitions say inline, as those in a class body are, so that
// the optimiser weighs them as it did in one body. Its search structures
// live in namespace ear_clip, each in a header of its own:
// ear_clip_geometry.h (vertices, boxes, orientation tests),
// ear_clip_ear_triangle.h (the ear test's triangle), ear_clip_reflex_slabs.h,
// ear_clip_reflex_grid.h and ear_clip_reflex_tree.h (the ear test's runs,
// grid and hierarchy), ear_clip_ear_edges.h (the hierarchy's culling),
// ear_clip_cell_grid.h, ear_clip_edge_boxes.h, ear_clip_edge_strips.h and
// ear_clip_edge_index.h (the bridge test's boxes, strips and grid of
// edges), ear_clip_rank_sort.h (the sort after bridges),
// ear_clip_coincident_runs.h (the sorted vertices' runs of equal points)
// and ear_clip_vertex_set.h (the vertices still to test).

#include "base/array.h"
#include "base/ear_clip_coincident_runs.h"
#include "base/ear_clip_edge_index.h"
#include "base/ear_clip_ear_triangle.h"
#include "base/ear_clip_geometry.h"
#include "base/ear_clip_rank_sort.h"
#include "base/ear_clip_reflex_grid.h"
#include "base/ear_clip_reflex_slabs.h"
#include "base/ear_clip_reflex_tree.h"
#include "base/ear_clip_vertex_set.h"

#include <cmath>
#include <cstdint>

namespace swfplayer {

template <class coord_t, class io_t>
class ear_clip_wrapper
{
public:
    // debug_halt_step > 0 stops after that many ears and emits the remaining
    // ring edges as debug segments. bridge_tests_per_vertex_bit sets the
    // bound on the bridges' searches (tests lift or lower it).
    static void compute(io_t* io, int debug_halt_step, int bridge_tests_per_vertex_bit = kBridgeTestsPerVertexBit)
    {
        tristate ts(io, debug_halt_step, bridge_tests_per_vertex_bit);
        compute_triangulation_impl(&ts);
        io->finish_output();
    }

private:
    enum
    {
        LIVE = 0,
        CLIPPED = 2
    };
    enum
    {
        // Edge tests a polygon's bridge searches may make, as many times
        // over as its vertex count times that count's bits: 4,000
        // staggered slits across a box, whose searches grow with the
        // square of their count but cost little each, make three quarters
        // of it at most.
        kBridgeTestsPerVertexBit = 32,
        // The most points an ear test scans in its span of x before it
        // asks the grid.
        kSlabScanLimit = 64,
        // Shapes with fewer reflex points never build the grid: an ear's
        // span holds at most these, and scanning them costs less than the
        // grid's building and its scans of cells.
        kGridPointsMin = 128,
        // The most points an ear test scans in the grid before it walks
        // the hierarchy instead: so many that 1,000-point spikes never
        // build the hierarchy; fewer once it is built, as its walk down a
        // long ear then costs less than the scan (the 10,000-point comb).
        kGridScanLimit = 144,
        kGridScanLimitOnceBuilt = 96,
        // Points a large ear may scan in the grid beyond its limit,
        // for all ears together, as many times over as there are reflex
        // points; the hierarchy is built when they are spent.
        kGridSparePerPoint = 4,
        // Fewer vertices are sorted by buckets: the radix sort's three
        // passes over tables of 2,048 counts would cost more.
        kRadixSortMin = 768,
        // The insertion sort after the buckets gives up beyond this many
        // moves a point, when the points crowd into a few buckets.
        kBucketMovesPerPoint = 4
    };

    using vert = ear_clip::vert<coord_t>;
    using box = ear_clip::box<coord_t>;
    using reflex_tree = ear_clip::reflex_tree<coord_t>;
    using reflex_grid = ear_clip::reflex_grid<coord_t>;
    using reflex_slabs = ear_clip::reflex_slabs<coord_t>;
    using edge_index = ear_clip::edge_index<coord_t>;
    using vertex_set = ear_clip::vertex_set;

    // A vertex's position and index, as the sorts move them.
    struct order_entry
    {
        coord_t m_x, m_y;
        int m_index;
    };

    struct path_info
    {
        int m_begin;
        int m_end;
        int m_leftmost;
    };

    struct tristate
    {
        tristate(io_t* io, int debug_halt_step, int bridge_tests_per_vertex_bit)
            : m_io(io), m_debug_halt_step(debug_halt_step), m_bridge_tests_per_vertex_bit(bridge_tests_per_vertex_bit)
        {
        }
        io_t* m_io;
        array<vert> m_verts;
        array<path_info> m_paths;
        array<int> m_copy_of; // the vertex each bridge's copy repeats, by copy
        box m_bounds{};
        array<order_entry> m_order; // the sorts' order, index map and spare vertices
        array<int> m_new_index;
        array<vert> m_spare_verts;
        ear_clip::coincident_runs<coord_t> m_runs;
        reflex_slabs m_reflex_slabs;
        reflex_tree m_reflex_tree;
        reflex_grid m_reflex_grid; // built on the first ear too wide for its span's points
        bool m_grid_built = false;
        int m_grid_scan_limit = kGridScanLimit;
        int m_grid_spare = 0;
        vertex_set m_untested;
        int m_debug_halt_step;
        int m_bridge_tests_per_vertex_bit;
    };

    static void compute_triangulation_impl(tristate* ts)
    {
        load(ts);
        const int count = ts->m_verts.size();
        if (count < 3)
            return;
        index_reflex_points(ts);
        sort_and_remap(ts, false);
        if (ts->m_paths.size() >= 2) {
            join_paths_into_one_poly(ts);
            sort_and_remap(ts, true);
        }
        ts->m_runs.build(ts->m_verts);
        ts->m_reflex_slabs.build(ts->m_verts);
        ts->m_io->reserve_output(ts->m_verts.size() - 2);
        clip_ears(ts);
    }

    static bool is_finite(coord_t v) { return std::isfinite(v); }

    // Outlines (ear_clip_wrapper_outlines.h).
    static void load(tristate* ts);
    static void grow_bounds(tristate* ts, const vert& v, bool first);
    static void add_path(tristate* ts, int begin, int end);
    static void index_reflex_points(tristate* ts);
    static void sort_and_remap(tristate* ts, bool has_copies);
    static void sort_positions(const array<vert>& verts, array<order_entry>* order);
    static void sort_by_rank(const array<vert>& verts, const array<int>& copy_of, array<order_entry>* order,
                             array<int>* work);
    template <class point_t>
    static bool position_before(const point_t& a, const point_t& b);
    static bool sort_distinct_points(array<order_entry>* order);
    static bool bucket_sort_distinct(array<order_entry>* order);
    static void radix_sort_by_x(array<order_entry>* order);
    static uint32_t x_key(coord_t x);

    // Bridges (ear_clip_wrapper_bridges.h).
    static void join_paths_into_one_poly(tristate* ts);
    static int find_bridge_target(tristate* ts, edge_index* index, int v, int64_t budget);
    static int target_seen_along_ray(tristate* ts, edge_index* index, int v);
    static void add_bridge(tristate* ts, int v, int w);

    // Ears (ear_clip_wrapper_ears.h).
    static void clip_ears(tristate* ts);
    static void retest_at(tristate* ts, int v, int except);
    static void swap_outgoing_edges(tristate* ts, int pos, int n);
    static void clip(tristate* ts, int p0, int pos, int n);
    static void emit_debug_edges(tristate* ts);
    static int find_ear_vertex(tristate* ts, int p, int t);
    static int choose_third_corner(const array<vert>& verts, const vert& P, const vert& T, int first, int last);
    static bool wedge_blocked(const array<vert>& verts, const vert& P, const vert& T, const vert& N, int first,
                              int last);
    static bool ring_allows(const array<vert>& verts, const vert& P, const vert& N, int first, int last);
    static bool reflex_point_inside(tristate* ts, int p, int t, int n);
    static bool reflex_point_in_grid(tristate* ts, const ear_clip::ear_triangle<coord_t>& e);
    static void mark_refused_ear(tristate* ts, const vert& P, const vert& T, const vert& N);
};

} // namespace swfplayer

#include "base/ear_clip_wrapper_bridges.h"
#include "base/ear_clip_wrapper_ears.h"
#include "base/ear_clip_wrapper_outlines.h"
