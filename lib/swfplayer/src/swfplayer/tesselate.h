#pragma once
// The trapezoid tessellator: turns a shape's outline into horizontal
// trapezoids that exactly cover the area of each fill style, and each
// stroked path into a polyline. Curves are flattened to a tolerance in
// twips. The shape walk drives it sub-shape by sub-shape (begin_shape,
// then per path begin_path, add_curve_segment per edge and end_path, then
// end_shape); its output goes to a trapezoid_accepter. Style indices are
// 0-based, -1 for none.
//
// Its working state is file-static: one shape at a time, and never from
// inside an accepter's callback (asserted).

#include "swfplayer/tessellation_budget.h"

namespace swfplayer {

class point;

namespace tesselate {

// Between two horizontal lines, y0 above (the smaller y).
struct trapezoid
{
    float m_y0;
    float m_y1;
    float m_lx0; // left side at y0
    float m_lx1; // left side at y1
    float m_rx0; // right side at y0
    float m_rx1; // right side at y1
};

class trapezoid_accepter
{
public:
    virtual ~trapezoid_accepter() = default;
    virtual void accept_trapezoid(int style, const trapezoid& tr) = 0;
    virtual void accept_line_strip(int style, const point coords[], int point_count) = 0;

    // Spent by every sub-shape tessellated for this accepter.
    tessellation_budget m_budget;
};

// A tolerance of 0 or less becomes 1 twip.
void begin_shape(trapezoid_accepter* accepter, float error_tolerance);
void begin_path(int left_style, int right_style, int line_style, float ax, float ay);
// A straight segment when the control point is the anchor.
void add_curve_segment(float cx, float cy, float ax, float ay);
// Sends the path's polyline when it has a line style and two points or more.
void end_path();
// Sends the trapezoids of the sub-shape, when any path named a fill.
void end_shape();

} // namespace tesselate
} // namespace swfplayer
