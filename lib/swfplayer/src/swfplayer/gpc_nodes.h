#pragma once
// The clipper's working nodes, all placed in its arena, and the arena's size,
// derived from the worst use the player makes of it: one triangle against one
// triangle.

#include "swfplayer/gpc.h"

#include <cstddef>

namespace swfplayer {

enum
{
    GPC_ABOVE = 0,
    GPC_BELOW = 1
}; // the two sides of a scanline
enum
{
    GPC_CLIP = 0,
    GPC_SUBJ = 1
}; // the two polygons
enum
{
    GPC_LEFT = 0,
    GPC_RIGHT = 1
}; // the two vertex lists of a strip

struct p_shape;

// One edge of a contour, bottom to top (bot.y < top.y: horizontal edges are
// never edges; the parities across a scanline stand for them).
struct edge_shape
{
    point vertex; // while the contour's bounds are found: its vertex at this index
    point bot;
    point top;
    double xb; // x at the bottom of the current scanbeam
    double xt; // x at its top
    double dx; // x change per unit of y
    int type; // GPC_CLIP or GPC_SUBJ
    // [GPC_ABOVE / GPC_BELOW][polygon]: crossing the bundle this edge heads
    // flips that polygon's parity on that side of the scanline; bundle tails
    // (coincident edges before their head) carry nothing.
    bool bundle[2][2];
    bool bside[2]; // [polygon]: that polygon's parity just left of the edge in the beam
    p_shape* outp[2]; // [GPC_ABOVE / GPC_BELOW]: the strip this edge bounds, or null
    edge_shape* prev; // active edge table, in x order
    edge_shape* next;
    edge_shape* succ; // the next edge up the bound
    edge_shape* next_bound; // the next bound of the same local minimum
};

// A local minimum: the bounds that start at height y, in x then slope order.
struct lmt_shape
{
    double y;
    edge_shape* first_bound;
    lmt_shape* next;
};

// A node of the scanbeam tree: one distinct vertex height.
struct sbt_t_shape
{
    double y;
    sbt_t_shape* less;
    sbt_t_shape* more;
};

// An entry of a scanbeam's sorted edge table, kept in descending top x
// through prev. One pool of them, an entry an edge, serves every beam.
struct st_shape
{
    edge_shape* edge;
    double xb;
    double xt;
    double dx;
    st_shape* prev;
};

// A crossing of two active edges inside a scanbeam: ie[0] is left of ie[1]
// at the beam's bottom. A beam's crossings are reused by the next beams.
struct it_shape
{
    edge_shape* ie[2];
    swfplayer::point point;
    it_shape* next;
};

// An output vertex.
struct v_shape
{
    double x;
    double y;
    v_shape* next;
};

// A triangle strip under construction: its left and right vertex lists,
// which the result interleaves, left first.
struct p_shape
{
    v_shape* first[2];
    v_shape* last[2];
    int count[2];
    p_shape* next;
};

struct gpc_box
{
    double x_min, y_min, x_max, y_max;
};

// The most the clip can take for two triangles. Two triangles have six edges
// and six vertex heights, so five beams; a line crosses a triangle's outline
// at most twice, so at most four edges are active in a beam, and each pair
// of them crosses at most once a beam. A scanline opens or closes at most two
// intervals (four vertices each way); a crossing adds at most two strips and
// six vertices. Sorted-edge entries and crossings are reused beam to beam.
namespace gpc_triangle_pair {
constexpr std::size_t EDGES = 6;
constexpr std::size_t MINIMA = 2;
constexpr std::size_t HEIGHTS = 6;
constexpr std::size_t BEAMS = HEIGHTS - 1;
constexpr std::size_t ACTIVE = 4;
constexpr std::size_t BEAM_CROSSINGS = ACTIVE * (ACTIVE - 1) / 2;
constexpr std::size_t CROSSINGS = BEAMS * BEAM_CROSSINGS;
constexpr std::size_t STRIPS = HEIGHTS * ACTIVE / 2 + CROSSINGS * 2;
constexpr std::size_t VERTICES = HEIGHTS * ACTIVE * 2 + CROSSINGS * 6;
constexpr std::size_t BYTES = 2 * sizeof(gpc_box) + EDGES * sizeof(edge_shape) + MINIMA * sizeof(lmt_shape) +
    HEIGHTS * (sizeof(sbt_t_shape) + sizeof(double)) + EDGES * sizeof(st_shape) + BEAM_CROSSINGS * sizeof(it_shape) +
    STRIPS * (sizeof(p_shape) + sizeof(gpc_contour)) + VERTICES * (sizeof(v_shape) + sizeof(point));
} // namespace gpc_triangle_pair

// Every arena block starts on this boundary; every node size is a multiple.
constexpr std::size_t GPC_ALIGN = alignof(double) > alignof(void*) ? alignof(double) : alignof(void*);
constexpr int GPC_STACK_CAPACITY = 16384;

static_assert(gpc_triangle_pair::BYTES <= std::size_t(GPC_STACK_CAPACITY),
              "the clip arena must hold one triangle against one triangle");
static_assert(sizeof(edge_shape) % GPC_ALIGN == 0 && sizeof(lmt_shape) % GPC_ALIGN == 0 &&
                  sizeof(sbt_t_shape) % GPC_ALIGN == 0 && sizeof(st_shape) % GPC_ALIGN == 0 &&
                  sizeof(it_shape) % GPC_ALIGN == 0 && sizeof(v_shape) % GPC_ALIGN == 0 &&
                  sizeof(p_shape) % GPC_ALIGN == 0 && sizeof(gpc_box) % GPC_ALIGN == 0 &&
                  sizeof(gpc_contour) % GPC_ALIGN == 0 && sizeof(point) % GPC_ALIGN == 0,
              "the footprint counts no padding between blocks");

} // namespace swfplayer
