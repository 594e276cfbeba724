#include "swfplayer/path.h"

#include <cmath>

namespace swfplayer {

namespace {

int straight_crossings(float x, float y, float x0, float y0, const edge& e)
{
    // x against the edge's x at height y, multiplied out by the edge's
    // height; its sign turns the comparison for an edge going up.
    const float height = e.m_ay - y0;
    const float left = x * height;
    const float right = x0 * height + (e.m_ax - x0) * (y - y0);
    if (height > 0)
        return y0 < y && y <= e.m_ay && left < right;
    if (height < 0)
        return e.m_ay <= y && y < y0 && left > right;
    return 0;
}

int curve_crossings(float x, float y, float x0, float y0, const edge& e)
{
    if ((y > y0 && y > e.m_cy && y > e.m_ay) || (y < y0 && y < e.m_cy && y < e.m_ay) ||
        (x > x0 && x > e.m_cx && x > e.m_ax))
        return 0;
    // y(t) = y for the curve's quadratic y(t), by the stable root formula.
    const float a = y0 + e.m_ay - 2 * e.m_cy;
    const float b = 2 * (e.m_cy - y0);
    const float c = y0 - y;
    const float d = b * b - 4 * a * c;
    if (d < 0)
        return 0;
    const float root = std::sqrt(d);
    const float q = b < 0 ? -0.5f * (b - root) : -0.5f * (b + root);
    const auto crosses = [&](float t) {
        return t >= 0 && t < 1 && x < x0 + 2 * (e.m_cx - x0) * t + (x0 + e.m_ax - 2 * e.m_cx) * t * t;
    };
    int count = 0;
    if (a != 0)
        count += crosses(q / a);
    if (q != 0)
        count += crosses(c / q);
    return count;
}

} // namespace

int path::ray_crossings(float x, float y, float x0, float y0, const edge& e)
{
    return e.is_straight() ? straight_crossings(x, y, x0, y0, e) : curve_crossings(x, y, x0, y0, e);
}

bool path::point_test(float x, float y) const
{
    if (m_edges.empty() || m_fill0 < 0)
        return false;
    float x0 = m_ax;
    float y0 = m_ay;
    int crossings = 0;
    for (const edge& e : m_edges) {
        crossings += ray_crossings(x, y, x0, y0, e);
        x0 = e.m_ax;
        y0 = e.m_ay;
    }
    return crossings % 2 == 1;
}

} // namespace swfplayer
