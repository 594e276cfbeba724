#pragma once
// The ear-clipping triangulator's search structure for ear tests
// (base/ear_clip_wrapper.h): the reflex vertices of the loaded outlines in
// a hierarchy of bounding rectangles.

#include "base/array.h"
#include "base/ear_clip_ear_edges.h"
#include "base/ear_clip_ear_triangle.h"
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
    int m_number, m_path; // its number in the order of adding, and the outline it comes from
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
// does, keeping each outline's points in order. The hierarchy is built on
// the first ear test it is asked: the grid answers most ears of most
// shapes, and then it is never needed.
template <class coord_t>
class reflex_tree
{
public:
    using vert = ear_clip::vert<coord_t>;

    // Room for count points, which add then writes in place.
    void reserve(int count)
    {
        m_points.resize(count);
        m_count = 0;
        m_built = false;
    }

    // Adds the point when keep, answering its number, else -1. It is
    // written in the slot after the last point either way, so that
    // adding takes no branch on keep: whether a vertex is reflex is a coin
    // toss along most outlines. Written in place: a point built apart and
    // copied in would stall the copy's wide load on its narrow stores.
    int add(coord_t x, coord_t y, int path, bool keep)
    {
        reflex_point& point = m_points[m_count];
        point.m_x = x;
        point.m_y = y;
        point.m_number = m_count;
        point.m_path = path;
        const int number = keep ? m_count : -1;
        m_count += keep;
        return number;
    }

    int size() const { return m_count; }

    // True when a point other than the corners lies inside the ear
    // or on its edges.
    bool any_inside(const ear_triangle<coord_t>& e)
    {
        if (!m_built)
            build();
        if (m_nodes.size() == 0)
            return false;
        const ear_edges<coord_t> edges(e);
        const int p = place(e.P().m_point), t = place(e.T().m_point), n = place(e.N().m_point);
        int stack[kMaxDepth];
        int top = 0;
        stack[top++] = 0;
        while (top > 0) {
            const node& nd = m_nodes[stack[--top]];
            // A node holding a corner's own point meets the ear: the
            // usual path down to the corners needs no geometric test.
            const bool holds_corner = holds_point(nd, p) | holds_point(nd, n) | holds_point(nd, t);
            if (!holds_corner && !edges.may_hold(nd.m_bounds))
                continue;
            if (nd.m_first_child < 0) {
                if (e.holds_any(m_xs.begin(), m_ys.begin(), nd.m_begin, nd.m_end))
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
    using bounds = turned_bounds<coord_t>;

    enum
    {
        kLeafPoints = 16,
        kMaxDepth = 64
    };

    // Halves along the outline are kept while their rectangles' areas
    // add up to at most this much of their parent's: halves of a run
    // along a shape stay near 1, halves of a scrambled run near 2.
    static constexpr double kRunSpread = 1.25;

    struct node
    {
        bounds m_bounds;
        int m_begin, m_end;
        int m_first_child; // -1 for a leaf; the second child follows the first
    };

    // Builds the hierarchy and keeps where each point went.
    void build()
    {
        m_built = true;
        m_points.resize(m_count);
        m_nodes.resize(0);
        if (m_points.size() == 0)
            return;
        m_nodes.push_back(node{});
        build_node(0, 0, m_points.size(), run_bounds(0, m_points.size()));
        m_place.resize(m_points.size());
        m_xs.resize(m_points.size());
        m_ys.resize(m_points.size());
        for (int i = 0; i < m_points.size(); i++) {
            m_place[m_points[i].m_number] = i;
            m_xs[i] = m_points[i].m_x;
            m_ys[i] = m_points[i].m_y;
        }
        pad_to_blocks(&m_xs);
        pad_to_blocks(&m_ys);
    }

    // Where the point numbered number sits in the hierarchy; -1 for none.
    int place(int number) const { return number < 0 ? -1 : m_place[number]; }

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

    array<reflex_point> m_points; // the points, then room for more
    int m_count = 0;
    array<coord_t> m_xs, m_ys; // the points' coordinates apart, for the leaves' scans
    array<int> m_place; // each point's place in the hierarchy, by number
    bool m_built = false;
    array<reflex_point> m_scratch;
    array<node> m_nodes;
};

} // namespace ear_clip
} // namespace swfplayer
