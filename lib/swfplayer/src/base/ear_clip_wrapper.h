#pragma once
// Ear-clipping triangulation of filled outlines with holes.
//
// All outlines are first joined into one polygon by cutting a bridge from each
// hole's leftmost vertex to a visible vertex on its left; ears are then clipped
// while scanning the vertices from left to right. A hierarchy of bounding
// rectangles over the reflex vertices, in their order along the outlines,
// keeps the ear test local and a uniform grid of edges the bridge test; the
// scan skips vertices whose last ear test still holds.
//
// io_t supplies the input and takes the output:
//   int path_count() const; int point_count(int path) const;
//   void get_point(int path, int i, coord_t* x, coord_t* y) const;
//   void reserve_output(int triangle_count);
//   void emit_triangle(coord_t x0, coord_t y0, coord_t x1, coord_t y1, coord_t x2, coord_t y2);
//   bool has_debug_output() const; void clear_debug_output();
//   void emit_debug_segment(coord_t x0, coord_t y0, coord_t x1, coord_t y1);

#include "base/array.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace swfplayer {

template <class coord_t, class io_t>
class ear_clip_wrapper
{
public:
    // debug_halt_step > 0 stops after that many ears and emits the remaining
    // ring edges as debug segments.
    static void compute(io_t* io, int debug_halt_step)
    {
        tristate ts(io, debug_halt_step);
        compute_triangulation_impl(&ts);
    }

private:
    enum
    {
        LIVE = 0,
        CLIPPED = 2
    };
    enum
    {
        MAX_CELLS = 256
    };

    struct vert
    {
        coord_t m_x;
        coord_t m_y;
        int m_next;
        int m_prev;
        int m_state;
        int m_point; // where the reflex tree holds this vertex's position, or -1
    };

    struct path_info
    {
        int m_begin;
        int m_end;
        int m_leftmost;
    };

    struct box
    {
        coord_t m_min_x, m_min_y, m_max_x, m_max_y;
    };

    static void grow(box* b, coord_t x, coord_t y)
    {
        b->m_min_x = std::min(b->m_min_x, x);
        b->m_min_y = std::min(b->m_min_y, y);
        b->m_max_x = std::max(b->m_max_x, x);
        b->m_max_y = std::max(b->m_max_y, y);
    }

    // A uniform grid of singly linked item lists over a box.
    class cell_grid
    {
    public:
        void init(const box& bounds, int point_count)
        {
            m_bounds = bounds;
            const coord_t w = bounds.m_max_x - bounds.m_min_x;
            const coord_t h = bounds.m_max_y - bounds.m_min_y;
            m_w = w;
            m_h = h;
            m_cells_x = 1;
            m_cells_y = 1;
            if (point_count >= 1) {
                if (w * h > 0) {
                    const coord_t root = std::sqrt(coord_t(point_count));
                    m_cells_x = clamp_cells((w * w / (w * h)) * coord_t(0.707f) * root);
                    m_cells_y = clamp_cells((h * h / (w * h)) * coord_t(0.707f) * root);
                } else if (w <= 0) {
                    m_cells_y = clamp_cells(point_count * coord_t(0.49984902f));
                } else {
                    m_cells_x = clamp_cells(point_count * coord_t(0.49984902f));
                }
            }
            m_head.resize(m_cells_x * m_cells_y);
            for (int i = 0; i < m_head.size(); i++)
                m_head[i] = -1;
            m_links.resize(0);
        }

        int cell_x(coord_t x) const { return to_cell((x - m_bounds.m_min_x) * m_cells_x / m_w, m_cells_x); }
        int cell_y(coord_t y) const { return to_cell((y - m_bounds.m_min_y) * m_cells_y / m_h, m_cells_y); }

        void reserve_links(int count) { m_links.reserve(std::max(count, m_links.size())); }

        void add(int item, int cx, int cy)
        {
            int& head = m_head[cy * m_cells_x + cx];
            m_links.push_back(link{ item, head });
            head = m_links.size() - 1;
        }

        // Calls fn(cx, cy) for every cell the segment a-b passes through,
        // column by column, each column's span widened by a thousandth of a
        // cell so that rounding never misses a cell; stops early (answering
        // true) when fn answers true. Work follows the segment's length in
        // cells, not its bounding box.
        template <class fn_t>
        bool any_cell_on_segment(coord_t ax, coord_t ay, coord_t bx, coord_t by, fn_t fn) const
        {
            if (bx < ax) {
                std::swap(ax, bx);
                std::swap(ay, by);
            }
            const int cx0 = cell_x(ax), cx1 = cell_x(bx);
            const coord_t dx = bx - ax;
            for (int cx = cx0; cx <= cx1; cx++) {
                coord_t y0 = ay, y1 = by;
                if (cx0 != cx1 && dx > 0) {
                    const coord_t left = cx == cx0 ? ax : m_bounds.m_min_x + m_w * coord_t(cx) / coord_t(m_cells_x);
                    const coord_t right =
                        cx == cx1 ? bx : m_bounds.m_min_x + m_w * coord_t(cx + 1) / coord_t(m_cells_x);
                    y0 = ay + (by - ay) * ((left - ax) / dx);
                    y1 = ay + (by - ay) * ((right - ax) / dx);
                }
                const coord_t slack = m_h / coord_t(m_cells_y) * coord_t(0.001f);
                const int cy0 = cell_y(std::min(y0, y1) - slack);
                const int cy1 = cell_y(std::max(y0, y1) + slack);
                for (int cy = cy0; cy <= cy1; cy++)
                    if (fn(cx, cy))
                        return true;
            }
            return false;
        }

        // Calls fn(item) for every item of cell (cx, cy), stopping early (and
        // answering true) when fn answers true.
        template <class fn_t>
        bool any_in_cell(int cx, int cy, fn_t fn) const
        {
            for (int l = m_head[cy * m_cells_x + cx]; l >= 0; l = m_links[l].m_next)
                if (fn(m_links[l].m_item))
                    return true;
            return false;
        }

        int cells_x() const { return m_cells_x; }
        int cells_y() const { return m_cells_y; }

        // About how many cell borders segments of these total extents cross.
        double lines_crossed(double span_x, double span_y) const
        {
            return (m_w > 0 ? span_x * m_cells_x / m_w : 0) + (m_h > 0 ? span_y * m_cells_y / m_h : 0);
        }

    private:
        struct link
        {
            int m_item;
            int m_next;
        };

        // NaN-safe: out-of-range and unordered values land in the border cells.
        static int to_cell(coord_t v, int cells)
        {
            if (!(v >= 0))
                return 0;
            if (v >= coord_t(cells - 1))
                return cells - 1;
            return int(v);
        }

        static int clamp_cells(coord_t v)
        {
            if (!(v >= 1))
                return 1;
            if (v >= coord_t(MAX_CELLS))
                return MAX_CELLS;
            return int(v);
        }

        box m_bounds{};
        coord_t m_w = 0, m_h = 0;
        int m_cells_x = 1, m_cells_y = 1;
        array<int> m_head;
        array<link> m_links;
    };

    struct reflex_point
    {
        coord_t m_x, m_y;
        int m_vertex, m_path; // the loaded vertex and outline it comes from
    };

    // The reflex points in a hierarchy of bounding boxes, each node also
    // bounded by a rectangle turned to its points' main direction. A node
    // whose points all lie on one outline halves them in their order along it
    // while the halves' rectangles together are not much larger than their
    // parent's: ears follow the outline, so a long thin ear between two teeth
    // meets only the thin rectangles of the teeth beside it, and corners that
    // are outline neighbours share one path down. A node holding several
    // outlines (holes), or an outline whose order does not follow its shape,
    // splits at the median of its box's longer side instead, as a 2-d tree
    // does, keeping each outline's points in order.
    class reflex_tree
    {
    public:
        void add(coord_t x, coord_t y, int vertex, int path) { m_points.push_back(reflex_point{ x, y, vertex, path }); }

        // Builds the tree and tells each vertex added where its point went.
        void build(array<vert>* verts)
        {
            m_nodes.resize(0);
            if (m_points.size() == 0)
                return;
            m_nodes.push_back(node{});
            build_node(0, 0, m_points.size(), run_bounds(0, m_points.size()));
            for (int i = 0; i < m_points.size(); i++)
                (*verts)[m_points[i].m_vertex].m_point = i;
        }

        // True when a point other than the corners lies inside the ear P-T-N
        // (counterclockwise) or on its edges.
        bool any_inside(const vert& P, const vert& T, const vert& N) const
        {
            if (m_nodes.size() == 0)
                return false;
            const ear e(P, T, N);
            int stack[kMaxDepth];
            int top = 0;
            stack[top++] = 0;
            while (top > 0) {
                const node& nd = m_nodes[stack[--top]];
                // A node holding a corner's own point meets the ear: the
                // usual path down to the corners needs no geometric test.
                if (!holds_point(nd, P.m_point) && !holds_point(nd, N.m_point) && !holds_point(nd, T.m_point) &&
                    !e.may_hold(nd.m_bounds))
                    continue;
                if (nd.m_first_child < 0) {
                    for (int i = nd.m_begin; i < nd.m_end; i++)
                        if (e.holds(m_points[i]))
                            return true;
                    continue;
                }
                stack[top++] = nd.m_first_child;
                stack[top++] = nd.m_first_child + 1;
            }
            return false;
        }

    private:
        enum
        {
            kLeafPoints = 16,
            kMaxDepth = 64
        };

        // Halves along the outline are kept while their rectangles' areas
        // add up to at most this much of their parent's: halves of a run
        // along a shape stay near 1, halves of a scrambled run near 2.
        static constexpr double kRunSpread = 1.25;

        // A box and a rectangle along the unit axis u = (m_ux, m_uy) that
        // hold the same points: their projections on u lie in [m_s0, m_s1],
        // on v = (-uy, ux) in [m_t0, m_t1].
        struct bounds
        {
            box m_box;
            double m_ux, m_uy, m_s0, m_s1, m_t0, m_t1;

            double area() const { return (m_s1 - m_s0) * (m_t1 - m_t0); }
        };

        struct node
        {
            bounds m_bounds;
            int m_begin, m_end;
            int m_first_child; // -1 for a leaf; the second child follows the first
        };

        static bool holds_point(const node& nd, int point) { return nd.m_begin <= point && point < nd.m_end; }

        // Fills node id with the points [begin, end), whose bounds are b.
        // Each split halves the points, so the depth stays near log2 of their
        // count, far under kMaxDepth.
        void build_node(int id, int begin, int end, const bounds& b)
        {
            node nd{ b, begin, end, -1 };
            const int mid = begin + (end - begin) / 2;
            bounds lower{}, upper{};
            if (end - begin > kLeafPoints) {
                // Points keep their order, so those of one outline stay
                // together and the first and last tell whether there are more.
                bool along_outline = m_points[begin].m_path == m_points[end - 1].m_path;
                if (along_outline) {
                    lower = run_bounds(begin, mid);
                    upper = run_bounds(mid, end);
                    along_outline = lower.area() + upper.area() <= kRunSpread * b.area();
                }
                if (!along_outline) {
                    split_at_median(b.m_box, begin, mid, end);
                    lower = run_bounds(begin, mid);
                    upper = run_bounds(mid, end);
                }
                nd.m_first_child = m_nodes.size();
                m_nodes.push_back(node{});
                m_nodes.push_back(node{});
            }
            m_nodes[id] = nd;
            if (nd.m_first_child >= 0) {
                build_node(nd.m_first_child, begin, mid, lower);
                build_node(nd.m_first_child + 1, mid, end, upper);
            }
        }

        // Moves the mid - begin points of [begin, end) that come first along
        // the box's longer side to [begin, mid), keeping the order on each
        // side so that a run along an outline stays one.
        void split_at_median(const box& b, int begin, int mid, int end)
        {
            const bool by_x = b.m_max_x - b.m_min_x >= b.m_max_y - b.m_min_y;
            const auto key = [by_x](const reflex_point& p) { return by_x ? p.m_x : p.m_y; };
            m_scratch.resize(end - begin);
            std::copy(m_points.begin() + begin, m_points.begin() + end, m_scratch.begin());
            std::nth_element(m_scratch.begin(), m_scratch.begin() + (mid - begin), m_scratch.end(),
                             [&key](const reflex_point& p, const reflex_point& q) { return key(p) < key(q); });
            const coord_t median = key(m_scratch[mid - begin]);
            int ties = mid - begin; // how many points at the median go first
            for (int i = begin; i < end; i++)
                ties -= key(m_points[i]) < median;
            std::copy(m_points.begin() + begin, m_points.begin() + end, m_scratch.begin());
            int low = begin, high = mid;
            for (const reflex_point& p : m_scratch) {
                const bool first = key(p) < median || (key(p) == median && ties-- > 0);
                m_points[first ? low++ : high++] = p;
            }
        }

        // The box of the points [begin, end) and their rectangle along the
        // main axis of their spread (the eigenvector of the larger eigenvalue
        // of their covariance). The rectangle is widened by far more than
        // the rounding of its projections, so it holds every point.
        bounds run_bounds(int begin, int end) const
        {
            const reflex_point& o = m_points[begin];
            bounds b{};
            b.m_box = box{ o.m_x, o.m_y, o.m_x, o.m_y };
            double sx = 0, sy = 0, sxx = 0, sxy = 0, syy = 0; // about the first point
            for (int i = begin; i < end; i++) {
                const reflex_point& p = m_points[i];
                grow(&b.m_box, p.m_x, p.m_y);
                const double dx = double(p.m_x) - o.m_x, dy = double(p.m_y) - o.m_y;
                sx += dx;
                sy += dy;
                sxx += dx * dx;
                sxy += dx * dy;
                syy += dy * dy;
            }
            const double count = end - begin;
            main_axis(sxx - sx * sx / count, sxy - sx * sy / count, syy - sy * sy / count, &b.m_ux, &b.m_uy);
            b.m_s0 = b.m_t0 = INFINITY;
            b.m_s1 = b.m_t1 = -INFINITY;
            for (int i = begin; i < end; i++) {
                const double x = m_points[i].m_x, y = m_points[i].m_y;
                const double s = b.m_ux * x + b.m_uy * y, t = b.m_ux * y - b.m_uy * x;
                b.m_s0 = std::min(b.m_s0, s);
                b.m_s1 = std::max(b.m_s1, s);
                b.m_t0 = std::min(b.m_t0, t);
                b.m_t1 = std::max(b.m_t1, t);
            }
            const box& a = b.m_box;
            const double slack = 1e-9 *
                std::max(std::max(std::fabs(double(a.m_min_x)), std::fabs(double(a.m_max_x))),
                         std::max(std::fabs(double(a.m_min_y)), std::fabs(double(a.m_max_y))));
            b.m_s0 -= slack;
            b.m_t0 -= slack;
            b.m_s1 += slack;
            b.m_t1 += slack;
            return b;
        }

        // The unit eigenvector of the larger eigenvalue of the symmetric
        // matrix [xx xy; xy yy]; any axis when the two are equal.
        static void main_axis(double xx, double xy, double yy, double* ux, double* uy)
        {
            const double half_gap = (xx - yy) / 2;
            const double root = std::sqrt(half_gap * half_gap + xy * xy);
            const double x = half_gap >= 0 ? half_gap + root : xy;
            const double y = half_gap >= 0 ? xy : root - half_gap;
            const double length = std::sqrt(x * x + y * y);
            const bool usable = length > 0 && std::isfinite(length);
            *ux = usable ? x / length : 1;
            *uy = usable ? y / length : 0;
        }

        // The ear triangle with what its node tests share: its box and, for
        // each edge, the direction and where the edge function must reach,
        // less a margin covering the rounding of the float point test many
        // times over.
        class ear
        {
        public:
            ear(const vert& P, const vert& T, const vert& N) : m_P(P), m_T(T), m_N(N)
            {
                m_box = box{ std::min(P.m_x, std::min(T.m_x, N.m_x)), std::min(P.m_y, std::min(T.m_y, N.m_y)),
                             std::max(P.m_x, std::max(T.m_x, N.m_x)), std::max(P.m_y, std::max(T.m_y, N.m_y)) };
                const double w = double(m_box.m_max_x) - m_box.m_min_x;
                const double h = double(m_box.m_max_y) - m_box.m_min_y;
                const vert* corners[4] = { &P, &T, &N, &P };
                for (int k = 0; k < 3; k++) {
                    const double ax = corners[k]->m_x, ay = corners[k]->m_y;
                    m_ex[k] = double(corners[k + 1]->m_x) - ax;
                    m_ey[k] = double(corners[k + 1]->m_y) - ay;
                    const double margin = 1e-5 * (std::fabs(m_ex[k]) * h + std::fabs(m_ey[k]) * w);
                    m_floor[k] = m_ex[k] * ay - m_ey[k] * ax - margin;
                }
            }

            // False only when no point within b can pass holds().
            bool may_hold(const bounds& b) const
            {
                const box& nb = b.m_box;
                if (nb.m_max_x < m_box.m_min_x || nb.m_min_x > m_box.m_max_x || nb.m_max_y < m_box.m_min_y ||
                    nb.m_min_y > m_box.m_max_y)
                    return false;
                return rect_meets_edge(b, 0) && rect_meets_edge(b, 1) && rect_meets_edge(b, 2);
            }

            bool holds(const reflex_point& q) const
            {
                const vert &P = m_P, &T = m_T, &N = m_N;
                if (q.m_x < m_box.m_min_x || q.m_x > m_box.m_max_x || q.m_y < m_box.m_min_y || q.m_y > m_box.m_max_y)
                    return false;
                if ((q.m_x == P.m_x && q.m_y == P.m_y) || (q.m_x == T.m_x && q.m_y == T.m_y) ||
                    (q.m_x == N.m_x && q.m_y == N.m_y))
                    return false;
                return orient(P.m_x, P.m_y, T.m_x, T.m_y, q.m_x, q.m_y) >= 0 &&
                    orient(T.m_x, T.m_y, N.m_x, N.m_y, q.m_x, q.m_y) >= 0 &&
                    orient(N.m_x, N.m_y, P.m_x, P.m_y, q.m_x, q.m_y) >= 0;
            }

        private:
            // The edge function ex * y - ey * x, at its largest over the
            // rectangle's corners x = s * ux - t * uy, y = s * uy + t * ux,
            // reaches the edge line less the margin.
            bool rect_meets_edge(const bounds& b, int k) const
            {
                const double ex = m_ex[k], ey = m_ey[k];
                const double along = ex * b.m_uy - ey * b.m_ux;
                const double across = ex * b.m_ux + ey * b.m_uy;
                return along * (along > 0 ? b.m_s1 : b.m_s0) + across * (across > 0 ? b.m_t1 : b.m_t0) >= m_floor[k];
            }

            const vert &m_P, &m_T, &m_N;
            box m_box;
            double m_ex[3], m_ey[3], m_floor[3];
        };

        array<reflex_point> m_points;
        array<reflex_point> m_scratch;
        array<node> m_nodes;
    };

    // A set of vertex indices with a fast "next member at or after i": a bit
    // per vertex and a summary bit per word of 64.
    class vertex_set
    {
    public:
        void fill(int count)
        {
            m_count = count;
            m_words.resize((count + 63) / 64);
            m_summary.resize((m_words.size() + 63) / 64);
            for (int w = 0; w < m_words.size(); w++)
                m_words[w] = ~uint64_t(0);
            for (int s = 0; s < m_summary.size(); s++)
                m_summary[s] = 0;
            if (count % 64)
                m_words[m_words.size() - 1] = (uint64_t(1) << (count % 64)) - 1;
            for (int w = 0; w < m_words.size(); w++)
                m_summary[w / 64] |= uint64_t(1) << (w % 64);
        }

        void insert(int i)
        {
            m_words[i / 64] |= uint64_t(1) << (i % 64);
            m_summary[i / 4096] |= uint64_t(1) << (i / 64 % 64);
        }

        void erase(int i)
        {
            uint64_t& word = m_words[i / 64];
            word &= ~(uint64_t(1) << (i % 64));
            if (word == 0)
                m_summary[i / 4096] &= ~(uint64_t(1) << (i / 64 % 64));
        }

        // The first member at or after i, or the count when there is none.
        int next(int i) const
        {
            if (i >= m_count)
                return m_count;
            int w = i / 64;
            const uint64_t bits = m_words[w] & (~uint64_t(0) << (i % 64));
            if (bits)
                return w * 64 + __builtin_ctzll(bits);
            w++;
            for (int s = w / 64; s < m_summary.size(); s++) {
                const uint64_t words = m_summary[s] & (s == w / 64 ? ~uint64_t(0) << (w % 64) : ~uint64_t(0));
                if (words) {
                    const int found = s * 64 + __builtin_ctzll(words);
                    return found * 64 + __builtin_ctzll(m_words[found]);
                }
            }
            return m_count;
        }

    private:
        int m_count = 0;
        array<uint64_t> m_words;
        array<uint64_t> m_summary;
    };

    // An edge by its ends, the left one first (either when the edge is
    // vertical); small, as an outline has one for each vertex.
    struct edge_record
    {
        int m_left, m_right;
        int m_stamp;
    };

    struct tristate
    {
        tristate(io_t* io, int debug_halt_step) : m_io(io), m_debug_halt_step(debug_halt_step) { }
        io_t* m_io;
        array<vert> m_verts;
        array<path_info> m_paths;
        box m_bounds{};
        int m_pos = 0;
        reflex_tree m_reflex_tree;
        vertex_set m_untested;
        int m_debug_halt_step;
    };

    static coord_t orient(coord_t ax, coord_t ay, coord_t bx, coord_t by, coord_t cx, coord_t cy)
    {
        return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    }

    static double orient_d(double ax, double ay, double bx, double by, double cx, double cy)
    {
        return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    }

    static double orient_d(const vert& a, const vert& b, const vert& c)
    {
        return orient_d(a.m_x, a.m_y, b.m_x, b.m_y, c.m_x, c.m_y);
    }

    static bool same_position(const vert& a, const vert& b) { return a.m_x == b.m_x && a.m_y == b.m_y; }

    static int sign(double v) { return (v > 0) - (v < 0); }

    static void compute_triangulation_impl(tristate* ts)
    {
        load(ts);
        const int count = ts->m_verts.size();
        if (count < 3)
            return;
        build_reflex_tree(ts);
        sort_and_remap(ts);
        if (ts->m_paths.size() >= 2) {
            join_paths_into_one_poly(ts);
            sort_and_remap(ts);
        }
        ts->m_io->reserve_output(ts->m_verts.size() - 2);
        clip_ears(ts);
    }

    static bool is_finite(coord_t v) { return std::isfinite(v); }

    // Loads every outline as a closed ring. Non-finite points are dropped: they
    // have no place in the left-to-right order the whole method relies on.
    static void load(tristate* ts)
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

    static void grow_bounds(tristate* ts, const vert& v, bool first)
    {
        if (first)
            ts->m_bounds = box{ v.m_x, v.m_y, v.m_x, v.m_y };
        grow(&ts->m_bounds, v.m_x, v.m_y);
    }

    static void add_path(tristate* ts, int begin, int end)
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
    static void build_reflex_tree(tristate* ts)
    {
        for (int p = 0; p < ts->m_paths.size(); p++) {
            const path_info& path = ts->m_paths[p];
            if (path.m_end - path.m_begin < 3)
                continue;
            for (int i = path.m_begin; i < path.m_end; i++) {
                const vert& a = ts->m_verts[i == path.m_begin ? path.m_end - 1 : i - 1];
                const vert& b = ts->m_verts[i];
                const vert& c = ts->m_verts[i + 1 == path.m_end ? path.m_begin : i + 1];
                if (orient(a.m_x, a.m_y, b.m_x, b.m_y, c.m_x, c.m_y) > 0)
                    continue;
                ts->m_reflex_tree.add(b.m_x, b.m_y, i, p);
            }
        }
        ts->m_reflex_tree.build(&ts->m_verts);
    }

    // Orders the vertices left to right (then bottom to top) and rewrites every
    // link, so that equal points become adjacent.
    static void sort_and_remap(tristate* ts)
    {
        array<vert>& verts = ts->m_verts;
        const int count = verts.size();
        array<int> order;
        order.resize(count);
        for (int i = 0; i < count; i++)
            order[i] = i;
        std::sort(order.begin(), order.end(), [&verts](int a, int b) {
            const vert& va = verts[a];
            const vert& vb = verts[b];
            return va.m_x < vb.m_x || (va.m_x == vb.m_x && va.m_y < vb.m_y);
        });
        array<int> new_index;
        new_index.resize(count);
        for (int i = 0; i < count; i++)
            new_index[order[i]] = i;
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

    // The edge index used while joining outlines.
    struct edge_index
    {
        cell_grid m_grid;
        array<edge_record> m_edges;
        const array<vert>* m_verts = nullptr;
        int m_stamp = 0;

        // Every ring edge, with room for one bridge for each further path.
        // Each edge is entered in every cell it crosses, so long edges make
        // the grid coarser: the entries stay near kEntriesPerEdge per edge.
        void add_ring_edges(const array<vert>& verts, const box& bounds, int paths)
        {
            m_verts = &verts;
            const int count = verts.size();
            double span_x = 0, span_y = 0;
            for (int i = 0; i < count; i++) {
                const vert &a = verts[i], &b = verts[a.m_next];
                span_x += std::fabs(double(b.m_x) - a.m_x);
                span_y += std::fabs(double(b.m_y) - a.m_y);
            }
            m_grid.init(bounds, count);
            const double crossings = m_grid.lines_crossed(span_x, span_y);
            const double allowed = (kEntriesPerEdge - 1) * double(count);
            if (crossings > allowed) {
                const double scale = allowed / crossings;
                m_grid.init(bounds, int(count * scale * scale));
            }
            m_grid.reserve_links(kEntriesPerEdge * count + paths * (m_grid.cells_x() + m_grid.cells_y()));
            m_edges.reserve(count + paths);
            for (int i = 0; i < count; i++)
                add(verts, i, verts[i].m_next);
        }

        void add(const array<vert>& verts, int ia, int ib)
        {
            const vert& a = verts[ia];
            const vert& b = verts[ib];
            const bool a_left = a.m_x < b.m_x;
            m_edges.push_back(edge_record{ a_left ? ia : ib, a_left ? ib : ia, 0 });
            const int id = m_edges.size() - 1;
            m_grid.any_cell_on_segment(a.m_x, a.m_y, b.m_x, b.m_y, [&](int cx, int cy) {
                m_grid.add(id, cx, cy);
                return false;
            });
        }

        // True when the segment v-w properly crosses an indexed edge; touching
        // at an end point is no crossing.
        bool crosses(const vert& v, const vert& w)
        {
            const box b{ std::min(v.m_x, w.m_x), std::min(v.m_y, w.m_y), std::max(v.m_x, w.m_x),
                         std::max(v.m_y, w.m_y) };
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
                return segment_crosses(v, w, l, r);
            };
            return m_grid.any_cell_on_segment(v.m_x, v.m_y, w.m_x, w.m_y,
                                              [&](int cx, int cy) { return m_grid.any_in_cell(cx, cy, crossed); });
        }

        // The right end of the nearest edge that the ray from v to the left
        // meets, or -1: usually a vertex that v sees.
        int nearest_left_hit(const vert& v)
        {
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

    static void join_paths_into_one_poly(tristate* ts)
    {
        std::sort(ts->m_paths.begin(), ts->m_paths.end(),
                  [](const path_info& a, const path_info& b) { return a.m_leftmost < b.m_leftmost; });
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

    enum
    {
        kBridgeTestsPerVertex = 8,
        kEntriesPerEdge = 2
    };

    // A vertex on the left of v, in sorted order, that v can see: its
    // neighbour in that order, else the right end of the first edge on v's
    // left, else the nearest in sorted order while the budget of tests lasts.
    static int find_bridge_target(tristate* ts, edge_index* index, int v, int* budget)
    {
        const array<vert>& verts = ts->m_verts;
        if (!index->crosses(verts[v], verts[v - 1]))
            return v - 1;
        const int hit = index->nearest_left_hit(verts[v]);
        if (hit >= 0 && hit < v) {
            int first, last;
            coincident_run(verts, hit, &first, &last);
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
    static void add_bridge(tristate* ts, int v, int w)
    {
        array<vert>& verts = ts->m_verts;
        const int v_copy = verts.size();
        const int w_copy = v_copy + 1;
        const vert vc = verts[v];
        const vert wc = verts[w];
        verts.push_back(vc);
        verts.push_back(wc);
        verts[v].m_prev = w;
        verts[w].m_next = v;
        verts[v_copy].m_next = w_copy;
        verts[w_copy].m_prev = v_copy;
        verts[vc.m_prev].m_next = v_copy;
        verts[wc.m_next].m_prev = w_copy;
    }

    // An ear test reads only the links of the vertices at its tip's
    // position, so a vertex that failed fails again until a clip relinks one
    // of them: the scan visits only vertices not known to fail. Refused ears
    // draw their markers while being tested, so with debug output every
    // vertex is tested again on each pass, as the markers expect.
    static void clip_ears(tristate* ts)
    {
        array<vert>& verts = ts->m_verts;
        const int count = verts.size();
        const bool retest_failures = ts->m_io->has_debug_output();
        vertex_set& untested = ts->m_untested;
        untested.fill(count);
        int debug_steps = ts->m_debug_halt_step;
        int pos = untested.next(0);
        while (pos < count) {
            const int p0 = verts[pos].m_prev;
            const bool live = verts[pos].m_state != CLIPPED && p0 != pos;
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
            retest_at(ts, p0);
            retest_at(ts, pos);
            retest_at(ts, n);
            if (ts->m_debug_halt_step > 0) {
                if (--debug_steps == 0) {
                    emit_debug_edges(ts);
                    return;
                }
                if (ts->m_io->has_debug_output())
                    ts->m_io->clear_debug_output();
            }
            pos = std::min(p0, std::min(pos, n));
            while (pos > 0 && same_position(verts[pos - 1], verts[pos]))
                pos--;
            pos = untested.next(pos);
        }
    }

    // Marks every vertex at v's position for testing again.
    static void retest_at(tristate* ts, int v)
    {
        int first, last;
        coincident_run(ts->m_verts, v, &first, &last);
        for (int d = first; d <= last; d++)
            ts->m_untested.insert(d);
    }

    // N follows a duplicate of pos, not pos itself: exchange the outgoing
    // edges of the two coincident vertices so that pos leads to N.
    static void swap_outgoing_edges(tristate* ts, int pos, int n)
    {
        array<vert>& verts = ts->m_verts;
        const int s = verts[pos].m_next;
        const int q = verts[n].m_prev;
        verts[q].m_next = s;
        verts[s].m_prev = q;
        verts[pos].m_next = n;
        verts[n].m_prev = pos;
    }

    static void clip(tristate* ts, int p0, int pos, int n)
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

    static void emit_debug_edges(tristate* ts)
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

    // The run [first, last] of vertices at the same position as t.
    static void coincident_run(const array<vert>& verts, int t, int* first, int* last)
    {
        int lo = t, hi = t;
        while (lo > 0 && same_position(verts[lo - 1], verts[t]))
            lo--;
        while (hi + 1 < verts.size() && same_position(verts[hi + 1], verts[t]))
            hi++;
        *first = lo;
        *last = hi;
    }

    // The third corner of an ear with tip t and predecessor p, or -1.
    static int find_ear_vertex(tristate* ts, int p, int t)
    {
        const array<vert>& verts = ts->m_verts;
        const vert& P = verts[p];
        const vert& T = verts[t];
        if (same_position(P, T))
            return T.m_next != p ? T.m_next : -1;
        int first, last;
        coincident_run(verts, t, &first, &last);
        const int n = choose_third_corner(verts, P, T, first, last);
        if (n < 0)
            return -1;
        const vert& N = verts[n];
        if (wedge_blocked(verts, P, T, N, first, last) || !ring_allows(verts, P, N, first, last) ||
            ts->m_reflex_tree.any_inside(P, T, N)) {
            mark_refused_ear(ts, P, T, N);
            return -1;
        }
        return n;
    }

    // Among the successors of the run, the one that turns left most tightly.
    static int choose_third_corner(const array<vert>& verts, const vert& P, const vert& T, int first, int last)
    {
        int n = -1;
        for (int d = first; d <= last; d++) {
            if (verts[d].m_state == CLIPPED)
                continue;
            const int s = verts[d].m_next;
            const vert& S = verts[s];
            if (!(orient_d(P, T, S) > 0))
                continue;
            if (n < 0 || !(orient_d(T, verts[n], S) < 0))
                n = s;
        }
        return n;
    }

    // Another ring through T's position whose incoming edge lies inside the
    // wedge P-T-N would be cut by the ear.
    static bool wedge_blocked(const array<vert>& verts, const vert& P, const vert& T, const vert& N, int first,
                              int last)
    {
        for (int d = first; d <= last; d++) {
            if (verts[d].m_state == CLIPPED)
                continue;
            const vert& Q = verts[verts[d].m_prev];
            if (same_position(Q, P) || same_position(Q, N))
                continue;
            if (orient_d(P, T, Q) > 0 && orient_d(T, N, Q) >= 0)
                return true;
        }
        return false;
    }

    // Counts, over the rings through T's position, the edges to N's and P's
    // positions; the ear stays inside the polygon when either side is spare.
    static bool ring_allows(const array<vert>& verts, const vert& P, const vert& N, int first, int last)
    {
        int b = 0, a = 0;
        for (int d = first; d <= last; d++) {
            if (verts[d].m_state == CLIPPED)
                continue;
            const vert& S = verts[verts[d].m_next];
            const vert& Q = verts[verts[d].m_prev];
            b += same_position(S, N) - same_position(Q, N);
            a += same_position(Q, P) - same_position(S, P);
        }
        return b >= 1 || a >= 1;
    }

    // A square marker, 200 units out around the refused ear's centroid.
    static void mark_refused_ear(tristate* ts, const vert& P, const vert& T, const vert& N)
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
};

} // namespace swfplayer
