/*
 * Turns flat x, y lists into the polygons the clipper takes, runs it from an empty arena and
 * measures the strips it returns. Polygon owns the points its gpc_polygon refers to, so it must
 * outlive the clip. Results are judged by total area and by staying within the inputs' box. A
 * reference area for convex shapes is worked out in doubles without any clipper code, so the two
 * can be compared.
 */
#include "ClipperTestSupport.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

using swfplayer::point;

namespace cliptest {

Polygon::Polygon(const Paths& paths)
{
    for (const std::vector<float>& path : paths) {
        std::vector<point> contour;
        // Values are taken in pairs; an odd last value is dropped.
        for (size_t i = 0; i + 1 < path.size(); i += 2)
            contour.push_back(point(path[i], path[i + 1]));
        m_points.push_back(contour);
    }
    // Takes the addresses of the stored points, not of the local contour above, whose buffer is
    // gone after each pass.
    for (std::vector<point>& contour : m_points)
        m_contours.push_back({ int(contour.size()), contour.data() });
    m_polygon.num_contours = int(m_contours.size());
    m_polygon.hole = nullptr;
    // Read only after the last push_back, since a growing vector moves its elements.
    m_polygon.contours = m_contours.data();
}

swfplayer::gpc_tristrip clip(swfplayer::gpc_op op, Polygon& subject, Polygon& clip)
{
    swfplayer::s_gpc_stack_offset = 0;
    // The -1 shows whether the clipper wrote a result at all.
    swfplayer::gpc_tristrip result = { -1, nullptr };
    swfplayer::gpc_tristrip_clip(op, subject.get(), clip.get(), &result);
    return result;
}

namespace {

// Twice the signed area of triangle abc: positive if a, b, c turn counterclockwise with y up, 0 if
// they lie on one line.
double cross(double ax, double ay, double bx, double by, double cx, double cy)
{
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

struct P
{
    double x, y;
};

// Signed shoelace sum, with the modulo closing the outline. The square (0,0), (100,0), (100,100),
// (0,100) sums to 20000 and gives 10000; the reverse order gives -10000.
double area(const std::vector<P>& polygon)
{
    double twice = 0;
    for (size_t i = 0; i < polygon.size(); i++) {
        const P& a = polygon[i];
        const P& b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

std::vector<P> toPoints(const std::vector<float>& t)
{
    std::vector<P> out;
    for (size_t i = 0; i + 1 < t.size(); i += 2)
        out.push_back({ t[i], t[i + 1] });
    return out;
}

} // namespace

double stripArea(const swfplayer::gpc_tristrip& strips)
{
    double sum = 0;
    for (int s = 0; s < strips.num_strips; s++) {
        const swfplayer::gpc_contour& strip = strips.strips[s];
        // Each vertex from the third on forms a triangle with the two before it. Their winding
        // alternates along a strip, so absolute areas are added; signed ones would cancel.
        for (int i = 2; i < strip.num_vertices; i++) {
            const point& a = strip.vertices[i - 2];
            const point& b = strip.vertices[i - 1];
            const point& c = strip.vertices[i];
            sum += std::fabs(cross(a.m_x, a.m_y, b.m_x, b.m_y, c.m_x, c.m_y)) / 2;
        }
    }
    return sum;
}

bool insideJointBox(const swfplayer::gpc_tristrip& strips, const Polygon& a, const Polygon& b)
{
    // Starts inverted, so the first point sets all four bounds.
    float x_min = FLT_MAX, y_min = FLT_MAX, x_max = -FLT_MAX, y_max = -FLT_MAX;
    for (const Polygon* polygon : { &a, &b }) {
        for (const std::vector<point>& contour : polygon->points()) {
            for (const point& p : contour) {
                x_min = std::min(x_min, p.m_x);
                y_min = std::min(y_min, p.m_y);
                x_max = std::max(x_max, p.m_x);
                y_max = std::max(y_max, p.m_y);
            }
        }
    }
    for (int s = 0; s < strips.num_strips; s++) {
        for (int i = 0; i < strips.strips[s].num_vertices; i++) {
            const point& p = strips.strips[s].vertices[i];
            // Written as a negated "inside" test so that a NaN coordinate, which fails every
            // comparison, is rejected too. The bounds are inclusive, without tolerance.
            if (!(p.m_x >= x_min && p.m_x <= x_max && p.m_y >= y_min && p.m_y <= y_max))
                return false;
        }
    }
    return true;
}

double triangleArea(const std::vector<float>& t)
{
    return std::fabs(area(toPoints(t)));
}

// Cuts the subject by the half-plane of each window edge in turn, which is right only for a convex
// window.
double convexIntersectionArea(const std::vector<float>& a, const std::vector<float>& b)
{
    std::vector<P> subject = toPoints(a);
    std::vector<P> window = toPoints(b);
    if (area(window) == 0 || area(subject) == 0)
        return 0;
    // A positive winding puts the inside of every edge where cross() is at least 0.
    if (area(window) < 0)
        std::reverse(window.begin(), window.end());
    for (size_t i = 0; i < window.size() && !subject.empty(); i++) {
        const P& e0 = window[i];
        const P& e1 = window[(i + 1) % window.size()];
        std::vector<P> kept;
        for (size_t j = 0; j < subject.size(); j++) {
            const P& p = subject[j];
            const P& q = subject[(j + 1) % subject.size()];
            const double sp = cross(e0.x, e0.y, e1.x, e1.y, p.x, p.y);
            const double sq = cross(e0.x, e0.y, e1.x, e1.y, q.x, q.y);
            if (sp >= 0)
                kept.push_back(p);
            if ((sp >= 0) != (sq >= 0)) {
                // One of sp and sq is negative and the other is not, so the divisor is never 0.
                // For sp = 30 and sq = -10, t is 0.75, three quarters of the way to q.
                const double t = sp / (sp - sq);
                kept.push_back({ p.x + t * (q.x - p.x), p.y + t * (q.y - p.y) });
            }
        }
        subject = kept;
    }
    return subject.size() < 3 ? 0 : std::fabs(area(subject));
}

} // namespace cliptest
