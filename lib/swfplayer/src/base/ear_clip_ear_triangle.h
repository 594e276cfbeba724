#pragma once
// The ear-clipping triangulator's ear triangle (base/ear_clip_wrapper.h):
// what every search for a point inside an ear tests.

#include "base/array.h"
#include "base/ear_clip_geometry.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace swfplayer {
namespace ear_clip {

// Points are tested in blocks of this many, from a block's start, so the
// coordinate arrays that searches scan hold whole blocks.
enum
{
    kBlock = 4
};

// Grows coordinates to a whole number of blocks with NaN, which no ear's
// box holds.
template <class coord_t>
inline void pad_to_blocks(array<coord_t>* values)
{
    const int count = values->size();
    values->resize((count + kBlock - 1) / kBlock * kBlock);
    std::fill(values->begin() + count, values->end(), std::numeric_limits<coord_t>::quiet_NaN());
}

// The ear triangle P-T-N (counterclockwise) and its box: what every test
// of a candidate point reads.
template <class coord_t>
class ear_triangle
{
public:
    using vert = ear_clip::vert<coord_t>;
    using box = ear_clip::box<coord_t>;

    ear_triangle(const vert& P, const vert& T, const vert& N) : m_P(P), m_T(T), m_N(N)
    {
        m_box = box{ std::min(P.m_x, std::min(T.m_x, N.m_x)), std::min(P.m_y, std::min(T.m_y, N.m_y)),
                     std::max(P.m_x, std::max(T.m_x, N.m_x)), std::max(P.m_y, std::max(T.m_y, N.m_y)) };
    }

    const vert& P() const { return m_P; }
    const vert& T() const { return m_T; }
    const vert& N() const { return m_N; }
    const box& bounding_box() const { return m_box; }

    // Whether a point of the whole blocks that hold the points [begin, end)
    // of xs and ys (padded by pad_to_blocks) lies in the ear's box, is no
    // corner and is on the inner side of all three edges (float
    // orientations, as the clipping's own tests). The few points more than
    // asked are tested as exactly. Which points pass cannot be foreseen, so
    // every one is tested, a block at a time in vector operations (a loop
    // of single points is vectorised only when long, and most runs scanned
    // are a few blocks). A run longer than kEarlyOut points, as the wide
    // ears of small shapes scan, stops at the first kEarlyOut that hold
    // one.
    bool holds_any(const coord_t* xs, const coord_t* ys, int begin, int end) const
    {
        mask found{};
        const bool long_run = end - begin > kEarlyOut;
        for (int i = begin - begin % kBlock; i < end; i += kBlock) {
            found |= holds_block(xs + i, ys + i);
            if (long_run && (i & (kEarlyOut - 1)) == kEarlyOut - kBlock && any(found))
                return true;
        }
        return any(found);
    }

private:
    typedef coord_t lanes __attribute__((vector_size(kBlock * sizeof(coord_t))));
    using mask = decltype(lanes{} < lanes{});

    enum
    {
        kEarlyOut = 4 * kBlock // points between a long run's checks
    };

    // The lanes read as two words: two moves and an or, where a test lane
    // by lane extracts each.
    static bool any(const mask& m)
    {
        uint64_t halves[sizeof m / sizeof(uint64_t)];
        std::memcpy(halves, &m, sizeof m);
        uint64_t found = 0;
        for (uint64_t h : halves)
            found |= h;
        return found != 0;
    }

    // The test of one block, lane by lane.
    mask holds_block(const coord_t* xs, const coord_t* ys) const
    {
        lanes x, y;
        std::memcpy(&x, xs, sizeof x);
        std::memcpy(&y, ys, sizeof y);
        const vert &P = m_P, &T = m_T, &N = m_N;
        const mask in_box = (x >= m_box.m_min_x) & (x <= m_box.m_max_x) & (y >= m_box.m_min_y) & (y <= m_box.m_max_y);
        const mask corner =
            ((x == P.m_x) & (y == P.m_y)) | ((x == T.m_x) & (y == T.m_y)) | ((x == N.m_x) & (y == N.m_y));
        const mask inside = (edge_side(P, T, x, y) >= 0) & (edge_side(T, N, x, y) >= 0) & (edge_side(N, P, x, y) >= 0);
        return in_box & ~corner & inside;
    }

    // orient(a, b, (x, y)) in every lane: the same float operations on the
    // same values.
    static lanes edge_side(const vert& a, const vert& b, const lanes& x, const lanes& y)
    {
        return (b.m_x - a.m_x) * (y - a.m_y) - (b.m_y - a.m_y) * (x - a.m_x);
    }

    const vert &m_P, &m_T, &m_N;
    box m_box;
};

} // namespace ear_clip
} // namespace swfplayer
