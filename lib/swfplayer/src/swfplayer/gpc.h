#pragma once
// Polygon clipper: difference, intersection, exclusive or and union of two
// polygons (even-odd fill), delivered as triangle strips ready to draw.
//
// A bottom-to-top sweep over the scanbeams between the polygons' vertex
// heights. It takes every byte it needs from one fixed file-static arena and
// gives nothing back: the caller sets s_gpc_stack_offset to 0 before a call,
// and the result lives in the arena until that next reset. Main thread only.
//
// gpc.cpp holds the arena and the call; gpc_tables.cpp the contour
// pre-selection, the local minima table and the scanbeam heights;
// gpc_sweep.cpp the sweep, scanbeam by scanbeam; gpc_crossings.cpp the edge
// crossings inside a beam; gpc_strips.cpp the strips under construction
// and the result made of them. gpc_internal.h is what the stages share.

#include "swfplayer/point.h"

namespace swfplayer {

enum gpc_op
{
    GPC_DIFF = 0, // subject minus clip
    GPC_INT = 1, // intersection
    GPC_XOR = 2, // exclusive or
    GPC_UNION = 3, // union
};

// One closed contour, or one output strip. The clip negates the count of a
// contour it leaves out and makes it positive again before it returns.
struct gpc_contour
{
    int num_vertices;
    point* vertices;
};

struct gpc_polygon
{
    int num_contours;
    int* hole; // not read by the triangle-strip clip: pass null
    gpc_contour* contours;
};

struct gpc_tristrip
{
    int num_strips;
    gpc_contour* strips; // null when there are none
};

// Computes op of the two polygons into result (arrays in the arena). A
// contour holding a non-finite vertex contributes nothing. When the arena
// cannot hold the work the result is empty and one error is logged.
void gpc_tristrip_clip(gpc_op op, gpc_polygon* subject, gpc_polygon* clip, gpc_tristrip* result);

// The arena: bump allocation from s_gpc_stack_heap at s_gpc_stack_offset.
extern unsigned char s_gpc_stack_heap[];
extern int s_gpc_stack_offset;

} // namespace swfplayer
