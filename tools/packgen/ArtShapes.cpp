/*
 * Builds closed polygons as lists of corners, running clockwise on screen since y points down. The
 * last point joins the first implicitly, so no outline repeats its start on purpose. Straight
 * sides need no points of their own: they arise between the end of one arc and the start of the
 * next.
 */
#include "ArtShapes.h"

#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kArcSteps = 8;

// A quarter circle from angle start (radians, y down) on, added to the shape.
void addArc(ArtShape& shape, float cx, float cy, float radius, float start)
{
    // Both ends are included, so an arc adds 9 points for its 8 steps.
    for (int step = 0; step <= kArcSteps; ++step) {
        const float angle = start + kPi / 2.0f * float(step) / float(kArcSteps);
        shape.push_back({ cx + radius * std::cos(angle), cy + radius * std::sin(angle) });
    }
}

} // namespace

ArtShape RoundedBox(float x, float y, float width, float height, float radius)
{
    ArtShape shape;
    // The radius should be at most half the shorter side, or the arcs overlap.
    addArc(shape, x + width - radius, y + radius, radius, -kPi / 2.0f);
    addArc(shape, x + width - radius, y + height - radius, radius, 0.0f);
    addArc(shape, x + radius, y + height - radius, radius, kPi / 2.0f);
    addArc(shape, x + radius, y + radius, radius, kPi);
    return shape;
}

ArtShape Disc(float cx, float cy, float radius)
{
    // The four arcs share one centre and meet end to start, leaving 32 distinct sides.
    return RoundedBox(cx - radius, cy - radius, 2.0f * radius, 2.0f * radius, radius);
}

ArtShape Star(float cx, float cy, float outerRadius, float innerRadius)
{
    ArtShape shape;
    for (int corner = 0; corner < 10; ++corner) {
        // Corners lie 36 degrees apart, the even ones on the outer radius.
        const float angle = -kPi / 2.0f + kPi / 5.0f * float(corner);
        const float radius = corner % 2 ? innerRadius : outerRadius;
        shape.push_back({ cx + radius * std::cos(angle), cy + radius * std::sin(angle) });
    }
    return shape;
}

ArtShape PriceTag(float x, float y, float width, float height, float point, float radius)
{
    ArtShape shape{ { x + point, y } };
    addArc(shape, x + width - radius, y + radius, radius, -kPi / 2.0f);
    addArc(shape, x + width - radius, y + height - radius, radius, 0.0f);
    shape.push_back({ x + point, y + height });
    shape.push_back({ x, y + height / 2.0f });
    return shape;
}
