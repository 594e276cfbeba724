// The clipper's tables: contour pre-selection by bounding boxes, the local
// minima table with its bounds, and the scanbeam heights.

#include "swfplayer/gpc_internal.h"

#include <cfloat>
#include <climits>
#include <cmath>

namespace swfplayer {

namespace {

// Contour pre-selection.

gpc_box contour_box(const gpc_contour& contour)
{
    // The box starts inverted, so a contour without vertices keeps one that overlaps no finite
    // box.
    gpc_box box = { DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX };
    for (int i = 0; i < contour.num_vertices; i++) {
        const point& v = contour.vertices[i];
        box.x_min = std::fmin(box.x_min, v.m_x);
        box.y_min = std::fmin(box.y_min, v.m_y);
        box.x_max = std::fmax(box.x_max, v.m_x);
        box.y_max = std::fmax(box.y_max, v.m_y);
    }
    return box;
}

gpc_box* contour_boxes(gpc_context* ctx, const gpc_polygon* polygon)
{
    gpc_box* boxes = gpc_new<gpc_box>(ctx, std::size_t(polygon->num_contours));
    for (int i = 0; boxes && i < polygon->num_contours; i++)
        boxes[i] = contour_box(polygon->contours[i]);
    return boxes;
}

// Touching boxes overlap.
bool boxes_overlap(const gpc_box& a, const gpc_box& b)
{
    return !(a.x_max < b.x_min || a.x_min > b.x_max || a.y_max < b.y_min || a.y_min > b.y_max);
}

bool overlaps_any(const gpc_box& box, const gpc_box* others, int count)
{
    for (int i = 0; i < count; i++) {
        if (boxes_overlap(box, others[i]))
            return true;
    }
    return false;
}

// Leaves out every contour whose box overlaps none of the other polygon's.
void leave_out_lone_contours(gpc_polygon* polygon, const gpc_box* boxes, const gpc_box* others, int other_count)
{
    for (int i = 0; i < polygon->num_contours; i++) {
        gpc_contour& contour = polygon->contours[i];
        // The negated count marks the contour as left out and still holds its size for
        // restore_count.
        if (contour.num_vertices > 0 && !overlaps_any(boxes[i], others, other_count))
            contour.num_vertices = -contour.num_vertices;
    }
}

// Makes a left-out contour's count positive again; true when it was left out.
bool restore_count(gpc_contour* contour)
{
    if (contour->num_vertices >= 0)
        return false;
    // INT_MIN has no positive counterpart, so it stays negative and the contour stays left out.
    if (contour->num_vertices != INT_MIN)
        contour->num_vertices = -contour->num_vertices;
    return true;
}

// The scanbeam tree.

void add_height(gpc_context* ctx, double y)
{
    // link is the slot to fill, so the root and a child are attached alike. A height already in
    // the tree adds nothing: 0, 10, 0 make two entries.
    sbt_t_shape** link = &ctx->sbt;
    while (*link) {
        if (y < (*link)->y)
            link = &(*link)->less;
        else if (y > (*link)->y)
            link = &(*link)->more;
        else
            return;
    }
    *link = gpc_new<sbt_t_shape>(ctx);
    if (*link) {
        (*link)->y = y;
        ctx->sbt_entries++;
    }
}

// Lists the lower heights, then the node, then the higher ones, which gives ascending order; the
// recursion goes as deep as the tree.
void list_heights(const sbt_t_shape* node, double* heights, int* count)
{
    if (!node)
        return;
    list_heights(node->less, heights, count);
    heights[(*count)++] = node->y;
    list_heights(node->more, heights, count);
}

// The local minima table.

bool is_finite_contour(const gpc_contour& contour)
{
    for (int i = 0; i < contour.num_vertices; i++) {
        if (!std::isfinite(contour.vertices[i].m_x) || !std::isfinite(contour.vertices[i].m_y))
            return false;
    }
    return true;
}

int next_index(int i, int n)
{
    return (i + 1) % n;
}

int prev_index(int i, int n)
{
    return (i - 1 + n) % n;
}

// A vertex in the middle of a horizontal run changes nothing.
bool is_needed_vertex(const gpc_contour& contour, int i)
{
    // With heights 0, 0, 0, 5 only the second vertex goes; the ends of the run stay, since bounds
    // start there.
    const int n = contour.num_vertices;
    const float y = contour.vertices[i].m_y;
    return contour.vertices[prev_index(i, n)].m_y != y || contour.vertices[next_index(i, n)].m_y != y;
}

float height(const edge_shape* vertices, int i)
{
    return vertices[i].vertex.m_y;
}

// A bound starts where the contour turns upwards; the comparisons are
// uneven so that a horizontal bottom yields one forward and one reverse bound.
bool is_forward_minimum(const edge_shape* v, int i, int n)
{
    // With heights 0, 0, 5, 5 vertex 1 starts the forward bound and vertex 0 the reverse one; a
    // pointed minimum passes both tests at one vertex.
    return height(v, prev_index(i, n)) >= height(v, i) && height(v, next_index(i, n)) > height(v, i);
}

bool is_reverse_minimum(const edge_shape* v, int i, int n)
{
    return height(v, prev_index(i, n)) > height(v, i) && height(v, next_index(i, n)) >= height(v, i);
}

void set_edge(edge_shape* e, const point& bottom, const point& top, int type)
{
    e->bot = bottom;
    e->top = top;
    e->xb = bottom.m_x;
    // The divisor is above zero because chain_bound follows only rising steps. Widening to double
    // before subtracting keeps the differences from being rounded to float.
    e->dx = (double(top.m_x) - bottom.m_x) / (double(top.m_y) - bottom.m_y);
    e->type = type;
}

// Bounds go in x order, then slope order, equal ones after those there.
bool goes_before(const edge_shape* bound, const edge_shape* other)
{
    return bound->bot.m_x < other->bot.m_x || (bound->bot.m_x == other->bot.m_x && bound->dx < other->dx);
}

// Bounds that start at the same height share one node, whichever contour or polygon they come
// from. The sweep takes at most one node a height, so a second node with an equal y would never
// match again and would hold up those after it.
void insert_bound(gpc_context* ctx, edge_shape* bound)
{
    const double y = bound->bot.m_y;
    lmt_shape** node = &ctx->lmt;
    while (*node && (*node)->y < y)
        node = &(*node)->next;
    if (!*node || (*node)->y != y) {
        lmt_shape* created = gpc_new<lmt_shape>(ctx);
        if (!created)
            return;
        created->y = y;
        created->next = *node;
        *node = created;
    }
    edge_shape** link = &(*node)->first_bound;
    while (*link && !goes_before(bound, *link))
        link = &(*link)->next_bound;
    bound->next_bound = *link;
    *link = bound;
}

// Chains the edges of one bound from the minimum at vertex i, stepping
// through the vertices by step (+1 forward, -1 reverse) while they rise.
// Takes its edge nodes from edges[*used] on.
edge_shape* chain_bound(edge_shape* edges, int* used, int i, int step, int n, int type)
{
    edge_shape* first = edges + *used;
    edge_shape* below = nullptr;
    int v = i;
    // The first step needs no test, as a minimum's neighbour in that direction is higher. Heights
    // 0, 5, 3 from vertex 0 give one edge forward (0 to 5) and two in reverse (0 to 3, 3 to 5).
    do {
        const int up = (v + step + n) % n;
        edge_shape* e = edges + (*used)++;
        // set_edge leaves the vertex field alone, so the same nodes can serve as the contour's
        // vertices and as its edges.
        set_edge(e, edges[v].vertex, edges[up].vertex, type);
        if (below)
            below->succ = e;
        below = e;
        v = up;
    } while (height(edges, (v + step + n) % n) > height(edges, v));
    return first;
}

void add_contour(gpc_context* ctx, const gpc_contour& contour, int type)
{
    int n = 0;
    for (int i = 0; i < contour.num_vertices; i++)
        n += is_needed_vertex(contour, i);
    edge_shape* edges = gpc_new<edge_shape>(ctx, std::size_t(n));
    if (!edges)
        return;
    // One node a vertex is enough: a sloping side lands in one bound and a horizontal side takes
    // no node, so edge_count is an upper limit.
    ctx->edge_count += n;
    for (int i = 0, k = 0; i < contour.num_vertices; i++) {
        if (is_needed_vertex(contour, i)) {
            edges[k++].vertex = contour.vertices[i];
            add_height(ctx, contour.vertices[i].m_y);
        }
    }
    int used = 0;
    for (int i = 0; i < n && !ctx->out_of_memory; i++) {
        if (is_forward_minimum(edges, i, n))
            insert_bound(ctx, chain_bound(edges, &used, i, 1, n, type));
        if (is_reverse_minimum(edges, i, n))
            insert_bound(ctx, chain_bound(edges, &used, i, -1, n, type));
    }
}

} // namespace

void gpc_preselect_contours(gpc_context* ctx, gpc_polygon* subject, gpc_polygon* clip)
{
    // Both sets of boxes are taken before any count is negated, because a negative count would
    // yield an empty box.
    const gpc_box* subject_boxes = contour_boxes(ctx, subject);
    const gpc_box* clip_boxes = contour_boxes(ctx, clip);
    if (!subject_boxes || !clip_boxes)
        return;
    leave_out_lone_contours(clip, clip_boxes, subject_boxes, subject->num_contours);
    // A subject contour away from the clip adds nothing to an intersection, but a difference has
    // to keep it.
    if (ctx->op == GPC_INT)
        leave_out_lone_contours(subject, subject_boxes, clip_boxes, clip->num_contours);
}

void gpc_build_lmt(gpc_context* ctx, gpc_polygon* polygon, int type)
{
    for (int i = 0; i < polygon->num_contours && !ctx->out_of_memory; i++) {
        gpc_contour& contour = polygon->contours[i];
        // restore_count runs first, so a left-out contour regains its count while it is skipped.
        // One infinite or NaN coordinate rules out the whole contour, since slopes and sorting
        // need finite values.
        if (!restore_count(&contour) && is_finite_contour(contour))
            add_contour(ctx, contour, type);
    }
}

// Reaches the contours gpc_build_lmt did not get to when the arena ran out.
void gpc_restore_vertex_counts(gpc_polygon* polygon)
{
    for (int i = 0; i < polygon->num_contours; i++)
        restore_count(&polygon->contours[i]);
}

// Call it once both polygons are in the tables, because the array's size and contents come from
// the finished tree.
double* gpc_scanbeam_heights(gpc_context* ctx)
{
    double* heights = gpc_new<double>(ctx, std::size_t(ctx->sbt_entries));
    int count = 0;
    if (heights)
        list_heights(ctx->sbt, heights, &count);
    return heights;
}

} // namespace swfplayer
