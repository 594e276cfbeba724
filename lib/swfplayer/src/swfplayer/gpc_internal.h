#pragma once
// What the clipper's stages share: the state of one call and the arena.

#include "swfplayer/gpc_nodes.h"

#include <cstddef>
#include <new>

namespace swfplayer {

struct gpc_context
{
    gpc_op op;
    bool out_of_memory; // a request did not fit: the call ends empty
    lmt_shape* lmt; // local minima, ascending y
    sbt_t_shape* sbt; // scanbeam tree root
    int sbt_entries; // distinct heights in it
    int edge_count; // edges in all bounds
    edge_shape* aet; // active edge table
    st_shape* sorted_pool; // edge_count sorted-edge entries, reused by every beam
    it_shape* spare_crossings; // crossings of earlier beams, reused
    p_shape* strips; // strips in creation order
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

// The result's inside for the two polygons' parities. Difference runs as an
// intersection whose clip parity starts inverted (outside the clip counts as
// inside it).
inline bool gpc_is_inside(gpc_op op, const bool parity[2])
{
    switch (op) {
    case GPC_XOR:
        return parity[GPC_CLIP] != parity[GPC_SUBJ];
    case GPC_UNION:
        return parity[GPC_CLIP] || parity[GPC_SUBJ];
    default:
        return parity[GPC_CLIP] && parity[GPC_SUBJ];
    }
}

// Crossing an edge bundle flips the parities its flags name.
inline void gpc_flip(bool parity[2], const bool flags[2])
{
    parity[GPC_CLIP] ^= flags[GPC_CLIP];
    parity[GPC_SUBJ] ^= flags[GPC_SUBJ];
}

// x of the edge at height y, from its nearer end (far from it, the
// difference of huge coordinates would swamp the result), kept on the edge.
inline double gpc_edge_x(const edge_shape* e, double y)
{
    const double x = y - e->bot.m_y <= e->top.m_y - y ? e->bot.m_x + e->dx * (y - e->bot.m_y)
                                                      : e->top.m_x - e->dx * (e->top.m_y - y);
    const double low = e->bot.m_x < e->top.m_x ? e->bot.m_x : e->top.m_x;
    const double high = e->bot.m_x < e->top.m_x ? e->top.m_x : e->bot.m_x;
    return x < low ? low : x > high ? high : x;
}

// Tables (gpc_tables.cpp).
void gpc_preselect_contours(gpc_context* ctx, gpc_polygon* subject, gpc_polygon* clip);
void gpc_build_lmt(gpc_context* ctx, gpc_polygon* polygon, int type);
void gpc_restore_vertex_counts(gpc_polygon* polygon);
double* gpc_scanbeam_heights(gpc_context* ctx);

// The sweep (gpc_sweep.cpp) and the crossings inside a beam whose edges know
// their x at its top (gpc_crossings.cpp).
void gpc_sweep(gpc_context* ctx, const double* heights);
void gpc_process_crossings(gpc_context* ctx, double yb, double yt);

// Strips (gpc_strips.cpp).
p_shape* gpc_new_strip(gpc_context* ctx);
void gpc_add_vertex(gpc_context* ctx, p_shape* strip, int side, double x, double y);
void gpc_add_pair(gpc_context* ctx, p_shape* strip, double x_left, double x_right, double y);
void gpc_add_apex(gpc_context* ctx, p_shape* strip, double x, double y);
void gpc_build_result(gpc_context* ctx, gpc_tristrip* result);

} // namespace swfplayer
