#pragma once
// Polygons for the clipper built from float outlines, the clip run on a reset
// arena, and the measures the tests compare.

#include "swfplayer/gpc.h"

#include <vector>

namespace cliptest {

typedef std::vector<std::vector<float>> Paths; // x, y pairs per contour

// A gpc_polygon over its own copies of the outlines.
class Polygon
{
public:
    explicit Polygon(const Paths& paths);
    Polygon(const Polygon&) = delete;
    Polygon& operator=(const Polygon&) = delete;

    swfplayer::gpc_polygon* get() { return &m_polygon; }
    const std::vector<std::vector<swfplayer::point>>& points() const { return m_points; }

private:
    std::vector<std::vector<swfplayer::point>> m_points;
    std::vector<swfplayer::gpc_contour> m_contours;
    swfplayer::gpc_polygon m_polygon;
};

// Resets the arena and clips.
swfplayer::gpc_tristrip clip(swfplayer::gpc_op op, Polygon& subject, Polygon& clip);

// The area the strips cover: their triangles' absolute areas summed.
double stripArea(const swfplayer::gpc_tristrip& strips);

// Every strip vertex inside the box (inclusive) of both polygons' vertices.
bool insideJointBox(const swfplayer::gpc_tristrip& strips, const Polygon& a, const Polygon& b);

// The intersection of two triangles (x, y pairs) by clipping one against
// the other, in double precision.
double convexIntersectionArea(const std::vector<float>& a, const std::vector<float>& b);

double triangleArea(const std::vector<float>& t);

} // namespace cliptest
