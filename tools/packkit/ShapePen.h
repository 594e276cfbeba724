#pragma once
// Draws shape edges through absolute points (twips): each delta is taken
// between rounded positions, so the pen lands on every point exactly.

#include "packkit/SwfShapeTags.h"

namespace packkit {
namespace swftags {

class ShapePen
{
public:
    explicit ShapePen(ShapeRecords& records) : m_records(records) { }

    void moveTo(int x, int y, int fill0, int fill1, int line);
    void lineTo(int x, int y);
    void curveTo(int cx, int cy, int x, int y);
    // A circle of eight quadratic curves, starting and ending at its right;
    // counterclockwise on screen for a hole inside an outline drawn the
    // other way.
    void circle(int cx, int cy, int radius, bool counterclockwise, int fill0, int line);

private:
    ShapeRecords& m_records;
    int m_x = 0;
    int m_y = 0;
};

} // namespace swftags
} // namespace packkit
