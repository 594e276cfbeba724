#pragma once
// The ear-clipping triangulator's search structure for ear tests
// (base/ear_clip_wrapper.h): the reflex vertices of the loaded outlines in
// a hierarchy of bounding rectangles, and the ear triangle it tests them
// against.

#include "base/array.h"
#include "base/ear_clip_geometry.h"

#include <algorithm>
#include <cmath>

namespace swfplayer {
namespace ear_clip {

// A reflex or collinear vertex of the loaded outlines.
template <class coord_t>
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
template <class coord_t>
class reflex_tree
{
public:
    using vert = ear_clip::vert<coord_t>;

    void add(coord_t x, coord_t y, int vertex, int path) { m_points.push_back(reflex_point{ x, y, vertex, path }); }

    // Builds the tree and tells each vertex added where its point went.
    void build(array<vert>* verts)
    {
        m_nodes.resize(0);
        if (m_points.size() == 0)
            return;
        m_nodes.push_back(node{});
        build_node(0, 0, m_points.size(), run_bounds(0, m_points.size()));
        m_xs.resize(m_points.size());
        m_ys.resize(m_points.size());
        for (int i = 0; i < m_points.size(); i++) {
            (*verts)[m_points[i].m_vertex].m_point = i;
            m_xs[i] = m_points[i].m_x;
            m_ys[i] = m_points[i].m_y;
        }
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
            const bool holds_corner =
                holds_point(nd, P.m_point) | holds_point(nd, N.m_point) | holds_point(nd, T.m_point);
            if (!holds_corner && !e.may_hold(nd.m_bounds))
                continue;
            if (nd.m_first_child < 0) {
                if (any_held(e, nd.m_begin, nd.m_end))
                    return true;
                continue;
            }
            stack[top++] = nd.m_first_child;
            stack[top++] = nd.m_first_child + 1;
        }
        return false;
    }

private:
    using box = ear_clip::box<coord_t>;
    using reflex_point = ear_clip::reflex_point<coord_t>;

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

    // One comparison, without a branch: a point before the node wraps
    // round to a large unsigned offset.
    static bool holds_point(const node& nd, int point)
    {
        return unsigned(point - nd.m_begin) < unsigned(nd.m_end - nd.m_begin);
    }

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

        // 1 when (x, y) lies in the ear's box, is no corner and is on the
        // inner side of all three edges (float orientations, as the
        // clipping's own tests), else 0; every test is made, without a
        // branch.
        int holds(coord_t x, coord_t y) const
        {
            const vert &P = m_P, &T = m_T, &N = m_N;
            const bool in_box =
                (x >= m_box.m_min_x) & (x <= m_box.m_max_x) & (y >= m_box.m_min_y) & (y <= m_box.m_max_y);
            const bool corner =
                ((x == P.m_x) & (y == P.m_y)) | ((x == T.m_x) & (y == T.m_y)) | ((x == N.m_x) & (y == N.m_y));
            const bool inside = (orient(P.m_x, P.m_y, T.m_x, T.m_y, x, y) >= 0) &
                (orient(T.m_x, T.m_y, N.m_x, N.m_y, x, y) >= 0) & (orient(N.m_x, N.m_y, P.m_x, P.m_y, x, y) >= 0);
            return in_box & !corner & inside;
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

    // Whether a point of [begin, end) lies in the ear. Which points pass
    // cannot be foreseen, so each is tested without a branch and the
    // answers are gathered.
    bool any_held(const ear& e, int begin, int end) const
    {
        int found = 0;
        for (int i = begin; i < end; i++)
            found |= e.holds(m_xs[i], m_ys[i]);
        return found != 0;
    }

    array<reflex_point> m_points;
    array<coord_t> m_xs, m_ys; // the points' coordinates apart, for the leaves' scans
    array<reflex_point> m_scratch;
    array<node> m_nodes;
};

} // namespace ear_clip
} // namespace swfplayer
