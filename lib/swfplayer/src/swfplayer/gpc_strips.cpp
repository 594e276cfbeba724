// Triangle strips under construction and the result made of them.
//
// A strip covers one interval of the result as the sweep rises: it starts
// with one left vertex (a pointed minimum) or a left and a right one (a flat
// bottom), then takes the interval's left and right ends in pairs at each
// height where either end bends, and ends with a pair or a single apex.
// Interleaving the lists, left first, then gives a strip of triangles that
// tiles the trapezoids between the heights.

#include "swfplayer/gpc_internal.h"

namespace swfplayer {

p_shape* gpc_new_strip(gpc_context* ctx)
{
    p_shape* strip = gpc_new<p_shape>(ctx);
    if (strip) {
        *ctx->strips_end = strip;
        ctx->strips_end = &strip->next;
    }
    return strip;
}

void gpc_add_vertex(gpc_context* ctx, p_shape* strip, int side, double x, double y)
{
    if (!strip)
        return;
    v_shape* v = gpc_new<v_shape>(ctx);
    if (!v)
        return;
    v->x = x;
    v->y = y;
    if (strip->last[side])
        strip->last[side]->next = v;
    else
        strip->first[side] = v;
    strip->last[side] = v;
    strip->count[side]++;
}

void gpc_add_pair(gpc_context* ctx, p_shape* strip, double x_left, double x_right, double y)
{
    gpc_add_vertex(ctx, strip, GPC_LEFT, x_left, y);
    gpc_add_vertex(ctx, strip, GPC_RIGHT, x_right, y);
}

void gpc_add_apex(gpc_context* ctx, p_shape* strip, double x, double y)
{
    if (strip)
        gpc_add_vertex(ctx, strip, strip->count[GPC_LEFT] > strip->count[GPC_RIGHT] ? GPC_RIGHT : GPC_LEFT, x, y);
}

namespace {

int vertex_count(const p_shape* strip)
{
    return strip->count[GPC_LEFT] + strip->count[GPC_RIGHT];
}

// Fewer than three vertices make no triangle.
bool is_drawable(const p_shape* strip)
{
    return vertex_count(strip) > 2;
}

void interleave(const p_shape* strip, point* out)
{
    const v_shape* left = strip->first[GPC_LEFT];
    const v_shape* right = strip->first[GPC_RIGHT];
    while (left || right) {
        if (left) {
            *out++ = point(float(left->x), float(left->y));
            left = left->next;
        }
        if (right) {
            *out++ = point(float(right->x), float(right->y));
            right = right->next;
        }
    }
}

} // namespace

void gpc_build_result(gpc_context* ctx, gpc_tristrip* result)
{
    int count = 0;
    for (const p_shape* strip = ctx->strips; strip; strip = strip->next)
        count += is_drawable(strip);
    gpc_contour* strips = gpc_new<gpc_contour>(ctx, std::size_t(count));
    if (!strips)
        return;
    int k = 0;
    for (const p_shape* strip = ctx->strips; strip; strip = strip->next) {
        if (!is_drawable(strip))
            continue;
        point* vertices = gpc_new<point>(ctx, std::size_t(vertex_count(strip)));
        if (!vertices)
            return;
        interleave(strip, vertices);
        strips[k].num_vertices = vertex_count(strip);
        strips[k].vertices = vertices;
        k++;
    }
    result->num_strips = count;
    result->strips = strips;
}

} // namespace swfplayer
