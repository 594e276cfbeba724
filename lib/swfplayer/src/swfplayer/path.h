#pragma once
// A run of edges of a shape drawn with one set of styles: the fill on each
// side and the line, as 1-based indices into the shape's style arrays (0 for
// none, -1 after a new-styles record until the next style change). A path
// marked new_shape ends one sub-shape of the shape and begins the next: the
// markers a file's new-styles records leave have no edges; the drawing
// canvas starts every filled path that way.

#include "base/array.h"
#include "swfplayer/edge.h"

namespace swfplayer {

class path
{
public:
    path() = default;
    path(float ax, float ay, int fill0, int fill1, int line)
        : m_fill0(fill0), m_fill1(fill1), m_line(line), m_ax(ax), m_ay(ay)
    {
    }

    // Whether the path alone encloses the point: an odd number of crossings
    // along the ray towards increasing x. Never for a path without edges or
    // with fill0 below 0; the path is not closed implicitly.
    bool point_test(float x, float y) const;

    // How often (0 to 2) the ray from (x, y) towards increasing x crosses the
    // edge that starts at (x0, y0). The lower end of an edge counts for one
    // going down, the upper end for one going up, so a chain of edges is
    // crossed once at a vertex.
    static int ray_crossings(float x, float y, float x0, float y0, const edge& e);

    int m_fill0 = 0;
    int m_fill1 = 0;
    int m_line = 0;
    float m_ax = 0;
    float m_ay = 0;
    array<edge> m_edges;
    bool m_new_shape = false;
};

} // namespace swfplayer
