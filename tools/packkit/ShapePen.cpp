/*
 * Turns absolute points into the deltas the records take, each call leaving its end point in m_x
 * and m_y for the next to subtract; circle draws through moveTo and curveTo, so it moves the pen
 * too.
 */
#include "packkit/ShapePen.h"

#include <cmath>

namespace packkit {
namespace swftags {

void ShapePen::moveTo(int x, int y, int fill0, int fill1, int line)
{
    m_records.moveTo(x, y, fill0, fill1, line);
    m_x = x;
    m_y = y;
}

void ShapePen::lineTo(int x, int y)
{
    m_records.lineTo(x - m_x, y - m_y);
    m_x = x;
    m_y = y;
}

void ShapePen::curveTo(int cx, int cy, int x, int y)
{
    // The end point is relative to the control point, not to the pen.
    m_records.curveTo(cx - m_x, cy - m_y, x - cx, y - cy);
    m_x = x;
    m_y = y;
}

void ShapePen::circle(int cx, int cy, int radius, bool counterclockwise, int fill0, int line)
{
    constexpr double kPi = 3.14159265358979323846;
    const double step = (counterclockwise ? -2 : 2) * kPi / 8;
    // Tangents at the ends of a 45 degree arc meet this far out: about 108.24 for radius 100.
    const double control = radius / std::cos(kPi / 8);
    const auto at = [&](double angle, double r, bool y) {
        return int(std::lround(y ? cy + r * std::sin(angle) : cx + r * std::cos(angle)));
    };
    moveTo(cx + radius, cy, fill0, -1, line);
    for (int i = 1; i <= 8; ++i) {
        const double a = step * i;
        const double c = a - step / 2;
        // The eighth curve reuses the integer start point, so the outline closes whatever sin and
        // cos return.
        curveTo(at(c, control, false), at(c, control, true), i == 8 ? cx + radius : at(a, radius, false),
                i == 8 ? cy : at(a, radius, true));
    }
}

} // namespace swftags
} // namespace packkit
