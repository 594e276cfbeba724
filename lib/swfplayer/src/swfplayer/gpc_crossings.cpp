// Crossings of active edges inside a scanbeam.
//
// The sorted edge table, built edge by edge in table order, finds every pair
// of edges whose order at the top of the beam is the reverse of their order
// at the bottom; the crossings are taken in rising order. The result's
// occupancy of the four wedges around a crossing tells which interval ends
// move from one edge to the other, and where intervals start, end, merge or
// split; the two edges then change places in the active edge table.

#include "swfplayer/gpc_internal.h"

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cmath>
#include <initializer_list>

namespace swfplayer {

namespace {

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
    for (edge_shape* e : { right, left }) {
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

struct beam
{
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

// The crossing's place is taken on the entry's edge, from its nearer end.
void add_crossing(gpc_context* ctx, it_shape** table, const st_shape* entry, edge_shape* e, double denominator,
                  const beam& b)
{
    it_shape* crossing = ctx->spare_crossings;
    if (crossing)
        ctx->spare_crossings = crossing->next;
    else
        crossing = gpc_new<it_shape>(ctx);
    if (!crossing)
        return;
    const double r = std::min(1.0, std::max(0.0, (e->xb - entry->xb) / denominator));
    const double y = std::min(b.yt, b.yb + r * (b.yt - b.yb));
    crossing->ie[0] = entry->edge;
    crossing->ie[1] = e;
    crossing->point = point(float(gpc_edge_x(entry->edge, y)), float(y));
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
            add_crossing(ctx, &crossings, *link, e, denominator, b);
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

struct crossing_point
{
    double x;
    double y;

    // x of an interval end on the edge, or of the crossing when there is none.
    double x_of(const edge_shape* e) const { return e ? gpc_edge_x(e, y) : x; }
};

// The result's occupancy of the four wedges around a crossing of left (the
// edge on the left below it) and right.
enum
{
    LEFT_WEDGE = 1,
    BOTTOM_WEDGE = 2,
    RIGHT_WEDGE = 4,
    TOP_WEDGE = 8
};

int wedges(gpc_op op, const edge_shape* left, const edge_shape* right)
{
    bool parity[2] = { left->bside[GPC_CLIP], left->bside[GPC_SUBJ] };
    int occupied = gpc_is_inside(op, parity) ? LEFT_WEDGE : 0;
    gpc_flip(parity, left->bundle[GPC_ABOVE]);
    occupied |= gpc_is_inside(op, parity) ? BOTTOM_WEDGE : 0;
    gpc_flip(parity, right->bundle[GPC_ABOVE]);
    occupied |= gpc_is_inside(op, parity) ? RIGHT_WEDGE : 0;
    gpc_flip(parity, left->bundle[GPC_ABOVE]);
    occupied |= gpc_is_inside(op, parity) ? TOP_WEDGE : 0;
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
    for (edge_shape* e : { left, right }) {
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
    case TOP_WEDGE:
        start_at_crossing(ctx, e0, e1, c);
        break;
    case BOTTOM_WEDGE: // a maximum
        gpc_add_apex(ctx, e0->outp[GPC_ABOVE], c.x, c.y);
        e0->outp[GPC_ABOVE] = nullptr;
        e1->outp[GPC_ABOVE] = nullptr;
        break;
    case BOTTOM_WEDGE | TOP_WEDGE: // the interval narrows to the point and widens again
        gpc_add_pair(ctx, e0->outp[GPC_ABOVE], c.x, c.x, c.y);
        break;
    case LEFT_WEDGE:
        move_right_end(ctx, e0, e1, e0, c);
        break;
    case LEFT_WEDGE | BOTTOM_WEDGE | TOP_WEDGE:
        move_right_end(ctx, e1, e0, e0, c);
        break;
    case RIGHT_WEDGE:
        move_left_end(ctx, e1, e0, e1, c);
        break;
    case BOTTOM_WEDGE | RIGHT_WEDGE | TOP_WEDGE:
        move_left_end(ctx, e0, e1, e1, c);
        break;
    case LEFT_WEDGE | RIGHT_WEDGE: {
        p_shape* left_strip = e0->outp[GPC_ABOVE];
        p_shape* right_strip = e1->outp[GPC_ABOVE];
        gpc_add_pair(ctx, left_strip, c.x_of(bounding_edge_before(e0)), c.x, c.y);
        gpc_add_pair(ctx, right_strip, c.x, c.x_of(bounding_edge_after(e1)), c.y);
        e0->outp[GPC_ABOVE] = right_strip;
        e1->outp[GPC_ABOVE] = left_strip;
        break;
    }
    case LEFT_WEDGE | RIGHT_WEDGE | TOP_WEDGE:
        merge_at_crossing(ctx, e0, e1, c);
        break;
    case LEFT_WEDGE | BOTTOM_WEDGE | RIGHT_WEDGE:
        split_at_crossing(ctx, e0, e1, c);
        break;
    default:
        break; // no interval end moves
    }
}

void process_crossing(gpc_context* ctx, const it_shape* crossing)
{
    edge_shape* e0 = crossing->ie[0];
    edge_shape* e1 = crossing->ie[1];
    if (!follows(e0, e1))
        return; // already passed each other
    const crossing_point c = { crossing->point.m_x, crossing->point.m_y };
    output_crossing(ctx, e0, e1, c);
    gpc_flip(e0->bside, e1->bundle[GPC_ABOVE]);
    gpc_flip(e1->bside, e0->bundle[GPC_ABOVE]);
    exchange_active(&ctx->aet, e0, e1);
}

} // namespace

void gpc_process_crossings(gpc_context* ctx, double yb, double yt)
{
    const beam b = { yb, yt };
    it_shape* crossings = find_crossings(ctx, b);
    it_shape** end = &crossings;
    for (; *end; end = &(*end)->next)
        process_crossing(ctx, *end);
    *end = ctx->spare_crossings;
    ctx->spare_crossings = crossings;
}

} // namespace swfplayer
