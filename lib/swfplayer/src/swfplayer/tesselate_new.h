#pragma once
// The path-joining tessellator: the same walk as the trapezoid tessellator
// (tesselate.h), but it joins each fill's edges into closed outlines and
// triangulates them with the ear-clip triangulator, handing one triangle
// list per fill style to a mesh_accepter. No drawing path uses it.
//
// Its working state is file-static: one shape at a time (asserted).

#include "swfplayer/tessellation_budget.h"

namespace swfplayer {

class point;

namespace tesselate_new {

class mesh_accepter
{
public:
    virtual ~mesh_accepter() = default;
    // One fill style's triangles: begin, the coordinates (x, y pairs, three
    // vertices a triangle), end.
    virtual void begin_trilist(int style, int triangle_count) = 0;
    virtual void accept_trilist_batch(const float coords[], int vertex_count) = 0;
    virtual void end_trilist() = 0;
    virtual void accept_line_strip(int style, const point coords[], int point_count) = 0;
    // After the last triangle list of a sub-shape.
    virtual void end_shape() = 0;

    // Spent by every sub-shape tessellated for this accepter.
    tessellation_budget m_budget;
};

// A tolerance of 0 or less becomes 1 twip.
void begin_shape(mesh_accepter* accepter, float error_tolerance);
void begin_path(int left_style, int right_style, int line_style, float ax, float ay);
void add_curve_segment(float cx, float cy, float ax, float ay);
// Sends the path's polyline when it has a line style and two points or more.
void end_path();
// Joins and triangulates the sub-shape's filled paths.
void end_shape();

} // namespace tesselate_new
} // namespace swfplayer
