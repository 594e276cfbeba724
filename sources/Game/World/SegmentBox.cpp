/*
 * Compares the centre distance of segment and box with their summed half extents, axis by axis,
 * and returns at the first axis that separates them.
 */
#include "Game/World/SegmentBox.h"

#include <cmath>

bool SegmentTouchesBox(const engine::core::vector3df& a, const engine::core::vector3df& b,
                       const engine::core::aabbox3df& box)
{
    using std::fabs;
    // Everything relative to the box's centre, in half sizes.
    const engine::core::vector3df e = (box.MaxEdge - box.MinEdge) * 0.5f;
    const engine::core::vector3df h = (b - a) * 0.5f;
    const engine::core::vector3df d = (a + h) - (box.MinEdge + e);
    const engine::core::vector3df ah(fabs(h.X), fabs(h.Y), fabs(h.Z));

    if (fabs(d.X) > e.X + ah.X || fabs(d.Y) > e.Y + ah.Y || fabs(d.Z) > e.Z + ah.Z)
        return false;
    if (fabs(d.Y * h.Z - d.Z * h.Y) > e.Y * ah.Z + e.Z * ah.Y)
        return false;
    if (fabs(d.Z * h.X - d.X * h.Z) > e.X * ah.Z + e.Z * ah.X)
        return false;
    // For a box from -1 to 1 and a segment from (0, 3, 0) to (3, 0, 0), the box axes do not
    // separate them, but here 4.5 > 3 does. A segment of length zero gives 0 <= 0, leaving a
    // point-in-box test.
    return fabs(d.X * h.Y - d.Y * h.X) <= e.X * ah.Y + e.Y * ah.X;
}
