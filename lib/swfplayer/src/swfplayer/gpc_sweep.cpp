// The clipper's sweep: scanbeam by scanbeam from the lowest height.
//
// At each scanline the active edges are walked left to right with each
// polygon's parity just above and just below the line (where the two differ
// the walk runs along a horizontal edge: a bottom one when only the side
// above is inside, a top one when only the side below is). The operation turns
// the parities into the result's occupancy of the four quadrants around each
// edge (its vertex class), which tells where result intervals below the line
// end and where intervals above it begin. An interval that spans the same x
// on both sides keeps its strip; any other is closed below and opened afresh
// above. Crossings inside the beams are taken in gpc_crossings.cpp.

#include "swfplayer/gpc_internal.h"

#include <initializer_list>

namespace swfplayer {

namespace {

bool initial_parity(gpc_op op, int polygon)
{
    return polygon == GPC_CLIP && op == GPC_DIFF;
}

bool has_flags(const bool flags[2])
{
    return flags[GPC_CLIP] || flags[GPC_SUBJ];
}

// The active edge table.

// In x order, then slope order, after equal ones.
void insert_active(edge_shape** aet, edge_shape* e)
{
    edge_shape* before = nullptr;
    edge_shape* at = *aet;
    while (at && !(e->xb < at->xb || (e->xb == at->xb && e->dx < at->dx))) {
        before = at;
        at = at->next;
    }
    e->prev = before;
    e->next = at;
    if (before)
        before->next = e;
    else
        *aet = e;
    if (at)
        at->prev = e;
}

void unlink_active(edge_shape** aet, edge_shape* e)
{
    if (e->prev)
        e->prev->next = e->next;
    else
        *aet = e->next;
    if (e->next)
        e->next->prev = e->prev;
}

void replace_active(edge_shape** aet, edge_shape* e, edge_shape* by)
{
    by->prev = e->prev;
    by->next = e->next;
    if (e->prev)
        e->prev->next = by;
    else
        *aet = by;
    if (e->next)
        e->next->prev = by;
}

// Edges above the scanline at y join the bundle of the edge before them when
// they coincide with it: the last edge of a run of coincident ones carries the
// parity flips of the whole run.
void form_bundles(edge_shape* aet, double y)
{
    edge_shape* head = nullptr;
    for (edge_shape* e = aet; e; e = e->next) {
        const bool exists = e->top.m_y != y;
        e->bundle[GPC_ABOVE][e->type] = exists;
        e->bundle[GPC_ABOVE][!e->type] = false;
        if (!exists)
            continue;
        if (head && head->xb == e->xb && head->dx == e->dx) {
            gpc_flip(e->bundle[GPC_ABOVE], head->bundle[GPC_ABOVE]);
            head->bundle[GPC_ABOVE][GPC_CLIP] = false;
            head->bundle[GPC_ABOVE][GPC_SUBJ] = false;
        }
        head = e;
    }
}

void drop_ended_edges(edge_shape** aet, double y)
{
    for (edge_shape* e = *aet; e; e = e->next) {
        if (e->top.m_y == y)
            unlink_active(aet, e);
    }
}

void set_top_x(edge_shape* aet, double yt)
{
    for (edge_shape* e = aet; e; e = e->next)
        e->xt = gpc_edge_x(e, yt);
}

// Hands every edge's state above the beam to the scanline at its top, edges
// that end there to their successors along their bounds.
void advance_edges(edge_shape** aet, double yt)
{
    edge_shape* next = nullptr;
    for (edge_shape* e = *aet; e; e = next) {
        next = e->next;
        edge_shape* now = e;
        if (e->top.m_y == yt && e->succ) {
            now = e->succ;
            replace_active(aet, e, now);
        } else {
            e->xb = e->xt;
        }
        now->bundle[GPC_BELOW][GPC_CLIP] = e->bundle[GPC_ABOVE][GPC_CLIP];
        now->bundle[GPC_BELOW][GPC_SUBJ] = e->bundle[GPC_ABOVE][GPC_SUBJ];
        now->outp[GPC_BELOW] = e->outp[GPC_ABOVE];
        now->outp[GPC_ABOVE] = nullptr;
    }
}

// The scanline walk.

// A result interval on one side of the scanline, between two edges.
struct interval
{
    edge_shape* left;
    edge_shape* right;
    p_shape* strip; // below the line: the strip that covers it
};

// An interval above the line goes on with the strip of an interval below it
// when the two span the same x at the line; the edges at either end may
// differ (one bundle ends where a coincident one starts). Whichever of the
// pair ends first in the walk waits for the other.
struct scanline
{
    double y;
    bool above[2]; // parities just left of the next edge, above the line
    bool below[2]; // and below it
    interval open_below; // the open interval below the line (left and strip set)
    edge_shape* above_left; // the left edge of the open interval above the line
    interval ended_below; // waiting for an interval above with its span
    interval ended_above; // waiting for an interval below with its span
};

bool same_span(const interval& a, const interval& b)
{
    return a.left->xb == b.left->xb && a.right->xb == b.right->xb;
}

// The edge bends (or, if it joins the table here, starts) at the scanline.
bool bends_at(const edge_shape* e, double y)
{
    return e->bot.m_y == y;
}

void close_strip(gpc_context* ctx, const interval& below, double y)
{
    if (below.left->xb == below.right->xb)
        gpc_add_apex(ctx, below.strip, below.left->xb, y);
    else
        gpc_add_pair(ctx, below.strip, below.left->xb, below.right->xb, y);
}

void open_strip(gpc_context* ctx, const interval& above, double y)
{
    p_shape* strip = gpc_new_strip(ctx);
    if (above.left->xb == above.right->xb)
        gpc_add_vertex(ctx, strip, GPC_LEFT, above.left->xb, y);
    else
        gpc_add_pair(ctx, strip, above.left->xb, above.right->xb, y);
    above.left->outp[GPC_ABOVE] = strip;
    above.right->outp[GPC_ABOVE] = strip;
}

// The strip below goes on above; its ends need a vertex at the line only
// where an end bends or passes to another edge.
void continue_strip(gpc_context* ctx, const interval& below, const interval& above, double y)
{
    if (below.left != above.left || below.right != above.right || bends_at(above.left, y) || bends_at(above.right, y))
        gpc_add_pair(ctx, below.strip, above.left->xb, above.right->xb, y);
    above.left->outp[GPC_ABOVE] = below.strip;
    above.right->outp[GPC_ABOVE] = below.strip;
}

void end_below(gpc_context* ctx, scanline* s, const interval& below)
{
    if (s->ended_above.left && same_span(s->ended_above, below)) {
        continue_strip(ctx, below, s->ended_above, s->y);
        s->ended_above = interval();
        return;
    }
    if (s->ended_below.left)
        close_strip(ctx, s->ended_below, s->y);
    s->ended_below = below;
}

void end_above(gpc_context* ctx, scanline* s, const interval& above)
{
    if (s->ended_below.left && same_span(s->ended_below, above)) {
        continue_strip(ctx, s->ended_below, above, s->y);
        s->ended_below = interval();
        return;
    }
    if (s->ended_above.left)
        open_strip(ctx, s->ended_above, s->y);
    s->ended_above = above;
}

void pass_edge(gpc_context* ctx, scanline* s, edge_shape* e)
{
    const bool* above_flags = e->bundle[GPC_ABOVE];
    const bool* below_flags = e->bundle[GPC_BELOW];
    if (!has_flags(above_flags) && !has_flags(below_flags))
        return;
    e->bside[GPC_CLIP] = s->above[GPC_CLIP];
    e->bside[GPC_SUBJ] = s->above[GPC_SUBJ];

    // The vertex class: the result's occupancy of the four quadrants.
    const bool above_left = gpc_is_inside(ctx->op, s->above);
    const bool below_left = gpc_is_inside(ctx->op, s->below);
    gpc_flip(s->above, above_flags);
    gpc_flip(s->below, below_flags);
    const bool above_right = gpc_is_inside(ctx->op, s->above);
    const bool below_right = gpc_is_inside(ctx->op, s->below);

    if (below_left && !below_right)
        end_below(ctx, s, interval{ s->open_below.left, e, s->open_below.strip });
    if (above_left && !above_right)
        end_above(ctx, s, interval{ s->above_left, e, nullptr });
    if (!below_left && below_right)
        s->open_below = interval{ e, nullptr, e->outp[GPC_BELOW] };
    if (!above_left && above_right)
        s->above_left = e;
}

void walk_scanline(gpc_context* ctx, double y)
{
    scanline s = {};
    s.y = y;
    for (int polygon : { GPC_CLIP, GPC_SUBJ }) {
        s.above[polygon] = initial_parity(ctx->op, polygon);
        s.below[polygon] = initial_parity(ctx->op, polygon);
    }
    for (edge_shape* e = ctx->aet; e; e = e->next)
        pass_edge(ctx, &s, e);
    if (s.ended_below.left)
        close_strip(ctx, s.ended_below, y);
    if (s.ended_above.left)
        open_strip(ctx, s.ended_above, y);
}

void sweep_beam(gpc_context* ctx, double yb, double yt)
{
    set_top_x(ctx->aet, yt);
    gpc_process_crossings(ctx, yb, yt);
    advance_edges(&ctx->aet, yt);
}

} // namespace

void gpc_sweep(gpc_context* ctx, const double* heights)
{
    ctx->sorted_pool = gpc_new<st_shape>(ctx, std::size_t(ctx->edge_count));
    const lmt_shape* minimum = ctx->lmt;
    for (int i = 0; i < ctx->sbt_entries && !ctx->out_of_memory; i++) {
        const double yb = heights[i];
        if (minimum && minimum->y == yb) {
            for (edge_shape* bound = minimum->first_bound; bound; bound = bound->next_bound)
                insert_active(&ctx->aet, bound);
            minimum = minimum->next;
        }
        form_bundles(ctx->aet, yb);
        walk_scanline(ctx, yb);
        drop_ended_edges(&ctx->aet, yb);
        if (i + 1 < ctx->sbt_entries)
            sweep_beam(ctx, yb, heights[i + 1]);
    }
}

} // namespace swfplayer
