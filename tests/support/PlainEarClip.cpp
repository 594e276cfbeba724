/*
 * Turns closed outlines into triangles by cutting ears off rings of vertices linked by index. The
 * outlines are loaded as rings, their reflex corners are noted, and the vertices are sorted by
 * position. Several outlines are then joined by bridges, and the scan clips ears, appending each
 * one's corners to the result. The steps share one vertex array and depend on its sorted order: a
 * lower index lies left or below, and equal points are neighbours. Whatever reorders the array
 * must therefore remap the links and each outline's leftmost index.
 */
#include "support/PlainEarClip.h"

#include <algorithm>
#include <numeric>

namespace testsupport {

namespace {

// Twice the signed area of a-b-c: positive when c lies left of a-b.
float orient(float ax, float ay, float bx, float by, float cx, float cy)
{
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// The same formula in double precision, used for bridges and for the turns at an ear. The reflex
// tests stay on the float one, so the two may disagree on nearly straight corners.
double orientD(double ax, double ay, double bx, double by, double cx, double cy)
{
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

int sign(double v)
{
    return (v > 0) - (v < 0);
}

} // namespace

std::vector<float> PlainEarClip::triangulate(const std::vector<std::vector<float>>& paths, int debug_halt_step,
                                             std::vector<float>* debug_edges)
{
    PlainEarClip t(debug_halt_step, debug_edges);
    t.load(paths);
    // Fewer than three points make no triangle, even as two outlines that
    // a bridge would join into a ring of four vertices.
    if (t.m_verts.size() < 3)
        return {};
    // Reads the outlines as given, so corners that only arise from bridges never count as reflex
    // points.
    t.findReflexPoints(paths);
    t.sortAndRemap();
    if (t.m_paths.size() >= 2) {
        t.joinPaths();
        // The bridge copies were appended at the end. Sorting again puts each beside its original,
        // where findEarVertex looks for vertices sharing a position.
        t.sortAndRemap();
    }
    t.scan();
    return t.m_triangles;
}

// Each outline with points becomes a ring in input order.
void PlainEarClip::load(const std::vector<std::vector<float>>& paths)
{
    for (const std::vector<float>& path : paths) {
        const int count = int(path.size() / 2);
        if (count == 0)
            continue;
        const int begin = int(m_verts.size());
        for (int i = 0; i < count; i++) {
            const int index = begin + i;
            // The links are provisional at both ends: with begin 3 and count 4, vertex 6 points on
            // to 7 and vertex 3 back to 2, until the lines after the loop close the ring 3-4-5-6.
            m_verts.push_back(Vertex{ path[2 * i], path[2 * i + 1], index + 1, index - 1, false });
        }
        const int end = begin + count;
        m_verts[end - 1].next = begin;
        m_verts[begin].prev = end - 1;
        int leftmost = begin;
        // Ties in x go to the lower y, the order sortAndRemap uses.
        for (int i = begin + 1; i < end; i++)
            if (m_verts[i].x < m_verts[leftmost].x ||
                (m_verts[i].x == m_verts[leftmost].x && m_verts[i].y < m_verts[leftmost].y))
                leftmost = i;
        m_paths.push_back(Path{ leftmost });
    }
}

// Corners of the outlines as given that do not turn strictly left.
void PlainEarClip::findReflexPoints(const std::vector<std::vector<float>>& paths)
{
    for (const std::vector<float>& path : paths) {
        const int count = int(path.size() / 2);
        if (count < 3)
            continue;
        for (int i = 0; i < count; i++) {
            // The corners before and after i, wrapping round: with 4 points, i = 0 has a = 3 and c
            // = 1.
            const int a = (i + count - 1) % count, c = (i + 1) % count;
            const float bx = path[2 * i], by = path[2 * i + 1];
            if (!(orient(path[2 * a], path[2 * a + 1], bx, by, path[2 * c], path[2 * c + 1]) > 0))
                m_reflex.push_back(Point{ bx, by });
        }
    }
    std::sort(m_reflex.begin(), m_reflex.end(), [](const Point& a, const Point& b) { return a.x < b.x; });
}

// Left to right, then bottom to top; equal points as the sort leaves them.
void PlainEarClip::sortAndRemap()
{
    const int count = int(m_verts.size());
    std::vector<int> order(size_t(count), 0);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [this](int a, int b) {
        const Vertex &va = m_verts[size_t(a)], &vb = m_verts[size_t(b)];
        return va.x < vb.x || (va.x == vb.x && va.y < vb.y);
    });
    // The inverse of order, from old index to new: order {2, 0, 1} gives new_index {1, 2, 0}.
    std::vector<int> new_index(size_t(count), 0);
    for (int i = 0; i < count; i++)
        new_index[size_t(order[size_t(i)])] = i;
    std::vector<Vertex> sorted;
    for (int i = 0; i < count; i++) {
        Vertex v = m_verts[size_t(order[size_t(i)])];
        v.next = new_index[size_t(v.next)];
        v.prev = new_index[size_t(v.prev)];
        sorted.push_back(v);
    }
    m_verts.swap(sorted);
    for (Path& path : m_paths)
        path.leftmost = new_index[size_t(path.leftmost)];
}

void PlainEarClip::joinPaths()
{
    // Joins outlines from left to right. The leftmost indices are distinct, so every one after the
    // first is at least 1 and bridgeTarget's fallback v - 1 exists.
    std::sort(m_paths.begin(), m_paths.end(), [](const Path& a, const Path& b) { return a.leftmost < b.leftmost; });
    const auto edge = [this](int a, int b) {
        const Vertex &va = m_verts[size_t(a)], &vb = m_verts[size_t(b)];
        // Keeps only the box and which diagonal of it the edge is: (0,4)-(3,1) has the product -9,
        // so it falls from (min_x, max_y) to (max_x, min_y). The direction is lost, which refused
        // does not need.
        return Edge{ std::min(va.x, vb.x), std::min(va.y, vb.y), std::max(va.x, vb.x), std::max(va.y, vb.y),
                     (vb.x - va.x) * (vb.y - va.y) > 0 };
    };
    for (int i = 0; i < int(m_verts.size()); i++)
        m_edges.push_back(edge(i, m_verts[size_t(i)].next));
    for (size_t p = 1; p < m_paths.size(); p++) {
        const int v = m_paths[p].leftmost;
        const int w = bridgeTarget(v);
        addBridge(v, w);
        // Later bridges must not cross this one either. Edges hold coordinates, not indices, so
        // they stay valid while vertices are appended.
        m_edges.push_back(edge(v, w));
    }
}

// The first vertex left of v, nearest first, whose segment to v crosses
// no edge; v's neighbour when every one does.
int PlainEarClip::bridgeTarget(int v) const
{
    for (int w = v - 1; w >= 0; w--)
        if (!refused(v, w))
            return w;
    return v - 1;
}

// Whether the segment v-w crosses an edge whose box meets its box: v and w
// strictly on either side of the edge's line, the edge's ends not strictly
// on one side of the segment's.
bool PlainEarClip::refused(int v, int w) const
{
    const Vertex &V = m_verts[size_t(v)], &W = m_verts[size_t(w)];
    const float min_x = std::min(V.x, W.x), min_y = std::min(V.y, W.y);
    const float max_x = std::max(V.x, W.x), max_y = std::max(V.y, W.y);
    for (const Edge& e : m_edges) {
        if (e.max_x < min_x || e.min_x > max_x || e.max_y < min_y || e.min_y > max_y)
            continue;
        const double x0 = e.min_x, x1 = e.max_x;
        const double y0 = e.rises ? e.min_y : e.max_y, y1 = e.rises ? e.max_y : e.min_y;
        const int sv = sign(orientD(x0, y0, x1, y1, V.x, V.y));
        const int sw = sign(orientD(x0, y0, x1, y1, W.x, W.y));
        // An edge ending at v or w gives exactly 0 here, so the edges of the two vertices being
        // joined do not block their own bridge.
        if (sv == 0 || sw == 0 || sv == sw)
            continue;
        const int s0 = sign(orientD(V.x, V.y, W.x, W.y, x0, y0));
        const int s1 = sign(orientD(V.x, V.y, W.x, W.y, x1, y1));
        // An end lying on the segment counts as a crossing: edge (2,0)-(2,3) refuses a bridge from
        // (4,0) to (0,0), its product being 0.
        if (s0 * s1 <= 0)
            return true;
    }
    return false;
}

// w -> v -> ... around v's ring ... -> v' -> w' -> on from w.
void PlainEarClip::addBridge(int v, int w)
{
    // Copied by value before anything changes: the appends may move the array, and the last two
    // lines need the old prev of v and next of w. The copies also keep those two links. A
    // one-point outline works too, giving w -> v -> v' -> w'.
    const Vertex vc = m_verts[size_t(v)], wc = m_verts[size_t(w)];
    const int v_copy = int(m_verts.size()), w_copy = v_copy + 1;
    m_verts.push_back(vc);
    m_verts.push_back(wc);
    m_verts[size_t(v)].prev = w;
    m_verts[size_t(w)].next = v;
    m_verts[size_t(v_copy)].next = w_copy;
    m_verts[size_t(w_copy)].prev = v_copy;
    m_verts[size_t(vc.prev)].next = v_copy;
    m_verts[size_t(wc.next)].prev = w_copy;
}

// Moves a cursor over the sorted vertices and steps back after each ear. It ends because every ear
// clips one vertex for good and every other step advances.
void PlainEarClip::scan()
{
    const int count = int(m_verts.size());
    int steps = m_debug_halt_step;
    int pos = 0;
    while (pos < count) {
        const int p0 = m_verts[size_t(pos)].prev;
        if (m_verts[size_t(pos)].clipped || p0 == pos) {
            pos++;
            continue;
        }
        const int n = findEarVertex(p0, pos);
        if (n < 0) {
            pos++;
            continue;
        }
        // The third corner followed another vertex q at the tip's position. The two exchange
        // successors, which leaves the drawn edges the same but makes p0, pos and n consecutive,
        // as the clipping below requires.
        if (m_verts[size_t(n)].prev != pos) {
            const int s = m_verts[size_t(pos)].next, q = m_verts[size_t(n)].prev;
            m_verts[size_t(q)].next = s;
            m_verts[size_t(s)].prev = q;
            m_verts[size_t(pos)].next = n;
            m_verts[size_t(n)].prev = pos;
        }
        Vertex& tip = m_verts[size_t(pos)];
        tip.clipped = true;
        // Linking the tip to itself takes it out of the ring. In a ring of two, p0 equals n, so p0
        // ends up linked to itself, and no triangle is written.
        tip.next = tip.prev = pos;
        m_verts[size_t(p0)].next = n;
        m_verts[size_t(n)].prev = p0;
        if (p0 != n && pos != n)
            for (int corner : { p0, pos, n })
                m_triangles.insert(m_triangles.end(), { m_verts[size_t(corner)].x, m_verts[size_t(corner)].y });
        if (m_debug_halt_step > 0) {
            if (--steps == 0) {
                emitRemainingEdges();
                return;
            }
            // Drops the marks made before this ear, so a halted scan shows only those refused
            // since the previous ear, plus the remaining edges.
            if (m_debug_edges)
                m_debug_edges->clear();
        }
        // The cut changed the corners at p0 and n, which may be ears now, so the scan resumes at
        // the lowest of the three: p0 = 2, pos = 5, n = 3 gives 2, or 1 if vertex 1 shares that
        // position.
        pos = std::min(p0, std::min(pos, n));
        while (pos > 0 && samePosition(pos - 1, pos))
            pos--;
    }
}

// Returns the third corner of an ear with tip t and previous corner p, or -1. It weighs all live
// vertices at the tip's position together, since bridges and touching outlines meet there.
int PlainEarClip::findEarVertex(int p, int t)
{
    const Vertex P = m_verts[size_t(p)], T = m_verts[size_t(t)];
    // A repeated point is clipped as a triangle without area, unless only the pair is left.
    if (samePosition(p, t))
        return T.next != p ? T.next : -1;
    int first = t, last = t;
    while (first > 0 && samePosition(first - 1, t))
        first--;
    while (last + 1 < int(m_verts.size()) && samePosition(last + 1, t))
        last++;
    const auto side = [](const Vertex& a, const Vertex& b, const Vertex& c) {
        return orientD(a.x, a.y, b.x, b.y, c.x, c.y);
    };
    int n = -1;
    for (int d = first; d <= last; d++) {
        if (m_verts[size_t(d)].clipped)
            continue;
        const int s = m_verts[size_t(d)].next;
        // Keeps the sharpest left turn: from (0,0) to (4,0), successor (4,3) replaces (6,2)
        // because it lies left of the line from the tip to (6,2).
        if (side(P, T, m_verts[size_t(s)]) > 0 && (n < 0 || !(side(T, m_verts[size_t(n)], m_verts[size_t(s)]) < 0)))
            n = s;
    }
    if (n < 0)
        return -1;
    const Vertex N = m_verts[size_t(n)];
    const auto at = [](const Vertex& a, const Vertex& b) { return a.x == b.x && a.y == b.y; };
    bool wedge = false;
    int b = 0, a = 0;
    for (int d = first; d <= last; d++) {
        if (m_verts[size_t(d)].clipped)
            continue;
        const Vertex &Q = m_verts[size_t(m_verts[size_t(d)].prev)], &S = m_verts[size_t(m_verts[size_t(d)].next)];
        // An edge arriving between the ear's two sides means another part of the outline fills
        // that corner.
        wedge = wedge || (!at(Q, P) && !at(Q, N) && side(P, T, Q) > 0 && side(T, N, Q) >= 0);
        // b counts edges from the tip to N less those coming back, a likewise from P to the tip.
        // An ordinary corner gives 1 and 1; a bridge walked both ways cancels to 0. An ear needs
        // at least one side left over.
        b += int(at(S, N)) - int(at(Q, N));
        a += int(at(Q, P)) - int(at(S, P));
    }
    if (wedge || (b < 1 && a < 1) || reflexPointInside(P, T, N)) {
        markRefusedEar(P, T, N);
        return -1;
    }
    return n;
}

// A reflex point in the triangle's box, no corner, inside or on the
// triangle by float orientations.
bool PlainEarClip::reflexPointInside(const Vertex& P, const Vertex& T, const Vertex& N) const
{
    const float min_x = std::min(P.x, std::min(T.x, N.x)), max_x = std::max(P.x, std::max(T.x, N.x));
    const float min_y = std::min(P.y, std::min(T.y, N.y)), max_y = std::max(P.y, std::max(T.y, N.y));
    auto it = std::lower_bound(m_reflex.begin(), m_reflex.end(), min_x,
                               [](const Point& point, float x) { return point.x < x; });
    for (; it != m_reflex.end() && it->x <= max_x; ++it) {
        const float x = it->x, y = it->y;
        if (y < min_y || y > max_y)
            continue;
        // Points are compared by position, so a reflex corner of the ear itself, or another vertex
        // at the same place, does not block it.
        if ((x == P.x && y == P.y) || (x == T.x && y == T.y) || (x == N.x && y == N.y))
            continue;
        // Touching a side is enough: (2,2) blocks the triangle (0,0), (4,0), (0,4), its middle
        // orientation being 0.
        if (orient(P.x, P.y, T.x, T.y, x, y) >= 0 && orient(T.x, T.y, N.x, N.y, x, y) >= 0 &&
            orient(N.x, N.y, P.x, P.y, x, y) >= 0)
            return true;
    }
    return false;
}

void PlainEarClip::markRefusedEar(const Vertex& P, const Vertex& T, const Vertex& N)
{
    if (!m_debug_edges)
        return;
    // Centres a square with sides of 400 on the triangle's centroid, whatever the triangle's size.
    const float cx = (P.x + T.x + N.x) / 3, cy = (P.y + T.y + N.y) / 3, r = 200;
    segment(cx - r, cy - r, cx + r, cy - r);
    segment(cx + r, cy - r, cx + r, cy + r);
    segment(cx + r, cy + r, cx - r, cy + r);
    segment(cx - r, cy + r, cx - r, cy - r);
}

void PlainEarClip::emitRemainingEdges()
{
    if (!m_debug_edges)
        return;
    // Each live vertex draws both its links, so an edge between two live vertices appears twice.
    for (const Vertex& v : m_verts) {
        if (v.clipped)
            continue;
        segment(v.x, v.y, m_verts[size_t(v.next)].x, m_verts[size_t(v.next)].y);
        segment(v.x, v.y, m_verts[size_t(v.prev)].x, m_verts[size_t(v.prev)].y);
    }
}

void PlainEarClip::segment(float x0, float y0, float x1, float y1)
{
    // Needs a non-null m_debug_edges; both callers return early without one.
    m_debug_edges->insert(m_debug_edges->end(), { x0, y0, x1, y1 });
}

bool PlainEarClip::samePosition(int a, int b) const
{
    // Exact comparison: points that differ in the last bit are separate vertices.
    return m_verts[size_t(a)].x == m_verts[size_t(b)].x && m_verts[size_t(a)].y == m_verts[size_t(b)].y;
}

} // namespace testsupport
