// The clipper's sweep: scanbeam by scanbeam from the lowest height.
//
// At each scanline the active edges are walked left to right with each
// polygon's parity just above and just below the line (where the two differ
// the walk runs along a horizontal edge: a bottom one when only the side
// above is inside, a top one when only the side below is). The operation turns
// the parities into the result's occupancy of the four quadrants around each
// edge (its vertex class), which tells where result intervals below the line
// end and where intervals above it begin. An interval that starts and ends at
// the same edges on both sides keeps its strip; any other is closed below and
// opened afresh above. Inside the beam, crossings of active edges are taken in
// rising order and move interval ends from one edge to the other in the same
// way.

#include "swfplayer/gpc_internal.h"

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cmath>

namespace swfplayer {

namespace {

// The result's inside for the two polygons' parities. Difference runs as an
// intersection whose clip parity starts inverted (outside the clip counts as
// inside it).
bool is_inside(gpc_op op, const bool parity[2])
{
    switch (op) {
    case GPC_XOR: return parity[GPC_CLIP] != parity[GPC_SUBJ];
    case GPC_UNION: return parity[GPC_CLIP] || parity[GPC_SUBJ];
    default: return parity[GPC_CLIP] && parity[GPC_SUBJ];
    }
}

bool initial_parity(gpc_op op, int polygon)
{
    return polygon == GPC_CLIP && op == GPC_DIFF;
}

void flip(bool parity[2], const bool flags[2])
{
    parity[GPC_CLIP] ^= flags[GPC_CLIP];
    parity[GPC_SUBJ] ^= flags[GPC_SUBJ];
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

// Puts right, which follows left in the table, in left's place and left in
// its place. Crossings arrive in order, so the two are normally neighbours.
void exchange_active(edge_shape** aet, edge_shape* left, edge_shape* right)
{
    edge_shape* left_prev = left->prev;
    edge_shape* right_next = right->next;
    if (left->next == right) {
        right->prev = left_prev;
        right->next = left;
        left->prev = right;
        left->next = right_next;
        if (left_prev)
            left_prev->next = right;
        else
            *aet = right;
        if (right_next)
            right_next->prev = left;
        return;
    }
    edge_shape* left_next = left->next;
    edge_shape* right_prev = right->prev;
    right->prev = left_prev;
    right->next = left_next;
    left->prev = right_prev;
    left->next = right_next;
    for (edge_shape* e : {right, left}) {
        if (e->prev)
            e->prev->next = e;
        else
            *aet = e;
        if (e->next)
            e->next->prev = e;
    }
}

bool follows(const edge_shape* left, const edge_shape* right)
{
    for (const edge_shape* e = left->next; e; e = e->next) {
        if (e == right)
            return true;
    }
    return false;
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
            flip(e->bundle[GPC_ABOVE], head->bundle[GPC_ABOVE]);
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
        e->xt = e->top.m_y == yt ? double(e->top.m_x) : e->bot.m_x + e->dx * (yt - e->bot.m_y);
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
struct interval {
    edge_shape* left;
    edge_shape* right;
    p_shape* strip; // below the line: the strip that covers it
};

// An interval above the line goes on with the strip of an interval below it
// when the two span the same x at the line; the edges at either end may
// differ (one bundle ends where a coincident one starts). Whichever of the
// pair ends first in the walk waits for the other.
struct scanline {
    double y;
    bool above[2];          // parities just left of the next edge, above the line
    bool below[2];          // and below it
    interval open_below;    // the open interval below the line (left and strip set)
    edge_shape* above_left; // the left edge of the open interval above the line
    interval ended_below;   // waiting for an interval above with its span
    interval ended_above;   // waiting for an interval below with its span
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
    if (below.left != above.left || below.right != above.right || bends_at(above.left, y) ||
        bends_at(above.right, y))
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
    const bool above_left = is_inside(ctx->op, s->above);
    const bool below_left = is_inside(ctx->op, s->below);
    flip(s->above, above_flags);
    flip(s->below, below_flags);
    const bool above_right = is_inside(ctx->op, s->above);
    const bool below_right = is_inside(ctx->op, s->below);

    if (below_left && !below_right)
        end_below(ctx, s, interval{s->open_below.left, e, s->open_below.strip});
    if (above_left && !above_right)
        end_above(ctx, s, interval{s->above_left, e, nullptr});
    if (!below_left && below_right)
        s->open_below = interval{e, nullptr, e->outp[GPC_BELOW]};
    if (!above_left && above_right)
        s->above_left = e;
}

void walk_scanline(gpc_context* ctx, double y)
{
    scanline s = {};
    s.y = y;
    for (int polygon : {GPC_CLIP, GPC_SUBJ}) {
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

// Crossings inside a beam.

struct beam {
    double yb;
    double yt;
};

// An entering edge passes the table entries whose top x is greater than its
// own, unless the two run parallel or nearly so.
bool passes(const edge_shape* e, const st_shape* entry, double* denominator)
{
    *denominator = (entry->xt - entry->xb) - (e->xt - e->xb);
    return entry->xt > e->xt && entry->dx != e->dx && std::fabs(*denominator) > DBL_EPSILON;
}

void add_crossing(gpc_context* ctx, it_shape** table, const st_shape* entry, edge_shape* e, double denominator,
                  double dy)
{
    it_shape* crossing = ctx->spare_crossings;
    if (crossing)
        ctx->spare_crossings = crossing->next;
    else
        crossing = gpc_new<it_shape>(ctx);
    if (!crossing)
        return;
    const double r = std::min(1.0, std::max(0.0, (e->xb - entry->xb) / denominator));
    crossing->ie[0] = entry->edge;
    crossing->ie[1] = e;
    crossing->point = point(float(entry->xb + r * (entry->xt - entry->xb)), float(r * dy));
    it_shape** link = table;
    while (*link && (*link)->point.m_y <= crossing->point.m_y)
        link = &(*link)->next;
    crossing->next = *link;
    *link = crossing;
}

// The sorted edge table, built edge by edge in table order, yields the
// beam's crossings in rising order.
it_shape* find_crossings(gpc_context* ctx, const beam& b)
{
    st_shape* sorted = nullptr; // the entry with the greatest top x; smaller ones through prev
    it_shape* crossings = nullptr;
    int used = 0;
    for (edge_shape* e = ctx->aet; e && !ctx->out_of_memory; e = e->next) {
        st_shape** link = &sorted;
        double denominator = 0;
        while (*link && passes(e, *link, &denominator)) {
            add_crossing(ctx, &crossings, *link, e, denominator, b.yt - b.yb);
            link = &(*link)->prev;
        }
        assert(used < ctx->edge_count);
        st_shape* entry = ctx->sorted_pool + used++;
        entry->edge = e;
        entry->xb = e->xb;
        entry->xt = e->xt;
        entry->dx = e->dx;
        entry->prev = *link;
        *link = entry;
    }
    return crossings;
}

// x of an active edge at height y within the beam, kept on the edge.
double x_at(const edge_shape* e, double y, const beam& b)
{
    const double x = e->xb + e->dx * (y - b.yb);
    return std::min(std::max(x, std::min(e->xb, e->xt)), std::max(e->xb, e->xt));
}

// The nearest edge left of e (right of e) that bounds a strip.
edge_shape* bounding_edge_before(edge_shape* e)
{
    edge_shape* d = e->prev;
    while (d && !d->outp[GPC_ABOVE])
        d = d->prev;
    return d;
}

edge_shape* bounding_edge_after(edge_shape* e)
{
    edge_shape* d = e->next;
    while (d && !d->outp[GPC_ABOVE])
        d = d->next;
    return d;
}

struct crossing_point {
    double x;
    double y;
    const beam* b;

    double x_of(const edge_shape* e) const { return e ? x_at(e, y, *b) : x; }
};

// The result's occupancy of the four wedges around a crossing of left (the
// edge on the left below it) and right.
enum { LEFT_WEDGE = 1, BOTTOM_WEDGE = 2, RIGHT_WEDGE = 4, TOP_WEDGE = 8 };

int wedges(gpc_op op, const edge_shape* left, const edge_shape* right)
{
    bool parity[2] = {left->bside[GPC_CLIP], left->bside[GPC_SUBJ]};
    int occupied = is_inside(op, parity) ? LEFT_WEDGE : 0;
    flip(parity, left->bundle[GPC_ABOVE]);
    occupied |= is_inside(op, parity) ? BOTTOM_WEDGE : 0;
    flip(parity, right->bundle[GPC_ABOVE]);
    occupied |= is_inside(op, parity) ? RIGHT_WEDGE : 0;
    flip(parity, left->bundle[GPC_ABOVE]);
    occupied |= is_inside(op, parity) ? TOP_WEDGE : 0;
    return occupied;
}

// A minimum: a new interval between the edges above the crossing.
void start_at_crossing(gpc_context* ctx, edge_shape* e0, edge_shape* e1, const crossing_point& c)
{
    p_shape* strip = gpc_new_strip(ctx);
    gpc_add_vertex(ctx, strip, GPC_LEFT, c.x, c.y);
    e0->outp[GPC_ABOVE] = strip;
    e1->outp[GPC_ABOVE] = strip;
}

// The two intervals beside the crossing become one above it.
void merge_at_crossing(gpc_context* ctx, edge_shape* e0, edge_shape* e1, const crossing_point& c)
{
    edge_shape* left = bounding_edge_before(e0);
    edge_shape* right = bounding_edge_after(e1);
    gpc_add_pair(ctx, e0->outp[GPC_ABOVE], c.x_of(left), c.x, c.y);
    gpc_add_pair(ctx, e1->outp[GPC_ABOVE], c.x, c.x_of(right), c.y);
    p_shape* strip = gpc_new_strip(ctx);
    gpc_add_pair(ctx, strip, c.x_of(left), c.x_of(right), c.y);
    for (edge_shape* e : {left, right}) {
        if (e)
            e->outp[GPC_ABOVE] = strip;
    }
    e0->outp[GPC_ABOVE] = nullptr;
    e1->outp[GPC_ABOVE] = nullptr;
}

// The interval around the crossing splits in two above it.
void split_at_crossing(gpc_context* ctx, edge_shape* e0, edge_shape* e1, const crossing_point& c)
{
    edge_shape* left = bounding_edge_before(e0);
    edge_shape* right = bounding_edge_after(e1);
    if (left)
        gpc_add_pair(ctx, left->outp[GPC_ABOVE], c.x_of(left), c.x_of(right), c.y);
    p_shape* left_strip = gpc_new_strip(ctx);
    gpc_add_pair(ctx, left_strip, c.x_of(left), c.x, c.y);
    p_shape* right_strip = gpc_new_strip(ctx);
    gpc_add_pair(ctx, right_strip, c.x, c.x_of(right), c.y);
    if (left)
        left->outp[GPC_ABOVE] = left_strip;
    if (right)
        right->outp[GPC_ABOVE] = right_strip;
    e1->outp[GPC_ABOVE] = left_strip;
    e0->outp[GPC_ABOVE] = right_strip;
}

// The right end of an interval moves from one crossing edge to the other.
void move_right_end(gpc_context* ctx, edge_shape* from, edge_shape* to, edge_shape* e0, const crossing_point& c)
{
    p_shape* strip = from->outp[GPC_ABOVE];
    gpc_add_pair(ctx, strip, c.x_of(bounding_edge_before(e0)), c.x, c.y);
    from->outp[GPC_ABOVE] = nullptr;
    to->outp[GPC_ABOVE] = strip;
}

// The left end of an interval moves from one crossing edge to the other.
void move_left_end(gpc_context* ctx, edge_shape* from, edge_shape* to, edge_shape* e1, const crossing_point& c)
{
    p_shape* strip = from->outp[GPC_ABOVE];
    gpc_add_pair(ctx, strip, c.x, c.x_of(bounding_edge_after(e1)), c.y);
    from->outp[GPC_ABOVE] = nullptr;
    to->outp[GPC_ABOVE] = strip;
}

void output_crossing(gpc_context* ctx, edge_shape* e0, edge_shape* e1, const crossing_point& c)
{
    switch (wedges(ctx->op, e0, e1)) {
    case TOP_WEDGE: start_at_crossing(ctx, e0, e1, c); break;
    case BOTTOM_WEDGE: // a maximum
        gpc_add_apex(ctx, e0->outp[GPC_ABOVE], c.x, c.y);
        e0->outp[GPC_ABOVE] = nullptr;
        e1->outp[GPC_ABOVE] = nullptr;
        break;
    case BOTTOM_WEDGE | TOP_WEDGE: // the interval narrows to the point and widens again
        gpc_add_pair(ctx, e0->outp[GPC_ABOVE], c.x, c.x, c.y);
        break;
    case LEFT_WEDGE: move_right_end(ctx, e0, e1, e0, c); break;
    case LEFT_WEDGE | BOTTOM_WEDGE | TOP_WEDGE: move_right_end(ctx, e1, e0, e0, c); break;
    case RIGHT_WEDGE: move_left_end(ctx, e1, e0, e1, c); break;
    case BOTTOM_WEDGE | RIGHT_WEDGE | TOP_WEDGE: move_left_end(ctx, e0, e1, e1, c); break;
    case LEFT_WEDGE | RIGHT_WEDGE: {
        p_shape* left_strip = e0->outp[GPC_ABOVE];
        p_shape* right_strip = e1->outp[GPC_ABOVE];
        gpc_add_pair(ctx, left_strip, c.x_of(bounding_edge_before(e0)), c.x, c.y);
        gpc_add_pair(ctx, right_strip, c.x, c.x_of(bounding_edge_after(e1)), c.y);
        e0->outp[GPC_ABOVE] = right_strip;
        e1->outp[GPC_ABOVE] = left_strip;
        break;
    }
    case LEFT_WEDGE | RIGHT_WEDGE | TOP_WEDGE: merge_at_crossing(ctx, e0, e1, c); break;
    case LEFT_WEDGE | BOTTOM_WEDGE | RIGHT_WEDGE: split_at_crossing(ctx, e0, e1, c); break;
    default: break; // no interval end moves
    }
}

void process_crossing(gpc_context* ctx, const it_shape* crossing, const beam& b)
{
    edge_shape* e0 = crossing->ie[0];
    edge_shape* e1 = crossing->ie[1];
    if (!follows(e0, e1))
        return; // already passed each other
    const crossing_point c = {crossing->point.m_x, b.yb + crossing->point.m_y, &b};
    output_crossing(ctx, e0, e1, c);
    flip(e0->bside, e1->bundle[GPC_ABOVE]);
    flip(e1->bside, e0->bundle[GPC_ABOVE]);
    exchange_active(&ctx->aet, e0, e1);
}

void sweep_beam(gpc_context* ctx, const beam& b)
{
    set_top_x(ctx->aet, b.yt);
    it_shape* crossings = find_crossings(ctx, b);
    it_shape** end = &crossings;
    for (; *end; end = &(*end)->next)
        process_crossing(ctx, *end, b);
    *end = ctx->spare_crossings;
    ctx->spare_crossings = crossings;
    advance_edges(&ctx->aet, b.yt);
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
            sweep_beam(ctx, beam{yb, heights[i + 1]});
    }
}

} // namespace swfplayer
