#pragma once
// What the clipper's stages share: the state of one call and the arena.

#include "swfplayer/gpc_nodes.h"

#include <cstddef>
#include <new>

namespace swfplayer {

struct gpc_context {
    gpc_op op;
    bool out_of_memory;     // a request did not fit: the call ends empty
    lmt_shape* lmt;         // local minima, ascending y
    sbt_t_shape* sbt;       // scanbeam tree root
    int sbt_entries;        // distinct heights in it
    int edge_count;         // edges in all bounds
    edge_shape* aet;        // active edge table
    st_shape* sorted_pool;  // edge_count sorted-edge entries, reused by every beam
    it_shape* spare_crossings; // crossings of earlier beams, reused
    p_shape* strips;        // strips in creation order
    p_shape** strips_end;
};

// A block of the arena, or null (and out_of_memory set) when it does
// not fit; a request of 0 bytes gives null.
void* gpc_take(gpc_context* ctx, std::size_t bytes);

// A zeroed node from the arena, or null.
template <class T>
T* gpc_new(gpc_context* ctx, std::size_t count = 1)
{
    T* nodes = static_cast<T*>(gpc_take(ctx, sizeof(T) * count));
    for (std::size_t i = 0; nodes && i < count; i++)
        new (nodes + i) T();
    return nodes;
}

// Tables (gpc_tables.cpp).
void gpc_preselect_contours(gpc_context* ctx, gpc_polygon* subject, gpc_polygon* clip);
void gpc_build_lmt(gpc_context* ctx, gpc_polygon* polygon, int type);
void gpc_restore_vertex_counts(gpc_polygon* polygon);
double* gpc_scanbeam_heights(gpc_context* ctx);

// The sweep (gpc_sweep.cpp).
void gpc_sweep(gpc_context* ctx, const double* heights);

// Strips (gpc_strips.cpp).
p_shape* gpc_new_strip(gpc_context* ctx);
void gpc_add_vertex(gpc_context* ctx, p_shape* strip, int side, double x, double y);
void gpc_add_pair(gpc_context* ctx, p_shape* strip, double x_left, double x_right, double y);
void gpc_add_apex(gpc_context* ctx, p_shape* strip, double x, double y);
void gpc_build_result(gpc_context* ctx, gpc_tristrip* result);

} // namespace swfplayer
