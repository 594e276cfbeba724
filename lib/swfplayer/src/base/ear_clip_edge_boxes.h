#pragma once
// The ear-clipping triangulator's boxes of edges (base/ear_clip_edge_index.h):
// what a bridge search that tests every edge in turn reads first.

#include "base/array.h"
#include "base/ear_clip_geometry.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace swfplayer {
namespace ear_clip {

// The edges' boxes, each coordinate apart (in one array) and padded with
// NaN to whole blocks, so that a pass over every edge rejects four boxes at
// a time in vector operations and tests the few left one by one. Each
// group of 16 boxes also has the box around them, tested first: the
// outline's edges come in the order of their vertices from left to right,
// so a group spans a narrow strip, and a search for a short segment's
// crossings skips most groups whole.
template <class coord_t>
class edge_boxes
{
public:
    using box = ear_clip::box<coord_t>;

    enum
    {
        kLanes = 4,
        kGroupSize = 4 * kLanes
    };

    // Room for count boxes, so that adding them allocates nothing more.
    void reserve(int count)
    {
        if (count > m_stride)
            grow((count + kLanes - 1) / kLanes * kLanes);
        m_groups.reserve((count + kGroupSize - 1) / kGroupSize);
    }

    void add(const box& b)
    {
        if (m_count == m_stride)
            grow(std::max(int(kLanes), 2 * m_stride));
        put(b);
    }

    // Adds count boxes, box_of(i) the i-th, with room made once.
    template <class box_of_t>
    void add_all(int count, box_of_t box_of)
    {
        reserve(m_count + count);
        for (int i = 0; i < count; i++)
            put(box_of(i));
    }

    // Calls fn(id) for the boxes that meet b, in the order of adding,
    // until fn answers true; answers whether it did.
    template <class fn_t>
    bool any_meeting(const box& b, fn_t fn) const
    {
        return any_meeting_in(0, m_groups.size(), b, fn);
    }

    // The same in the groups from first up to end.
    template <class fn_t>
    bool any_meeting_in(int first, int end, const box& b, fn_t fn) const
    {
        return any_where(
            first, end,
            [&b](const box& g) {
                return g.m_max_x >= b.m_min_x && g.m_min_x <= b.m_max_x && g.m_max_y >= b.m_min_y &&
                    g.m_min_y <= b.m_max_y;
            },
            [&b](const lanes& min_x, const lanes& min_y, const lanes& max_x, const lanes& max_y) {
                return (max_x >= b.m_min_x) & (min_x <= b.m_max_x) & (max_y >= b.m_min_y) & (min_y <= b.m_max_y);
            },
            fn);
    }

    // Calls fn(id), in the order of adding, for the boxes that span height
    // y and begin left of x.
    template <class fn_t>
    void each_left_across(coord_t x, coord_t y, fn_t fn) const
    {
        each_left_across_in(0, m_groups.size(), x, y, fn);
    }

    // The same in the groups from first up to end.
    template <class fn_t>
    void each_left_across_in(int first, int end, coord_t x, coord_t y, fn_t fn) const
    {
        any_where(
            first, end, [x, y](const box& g) { return g.m_min_y <= y && g.m_max_y >= y && g.m_min_x < x; },
            [x, y](const lanes& min_x, const lanes& min_y, const lanes&, const lanes& max_y) {
                return (min_y <= y) & (max_y >= y) & (min_x < x);
            },
            [&fn](int id) {
                fn(id);
                return false;
            });
    }

    // The groups of kGroupSize boxes in the order of adding, and the box
    // around each.
    int group_count() const { return m_groups.size(); }
    const box& group_box(int g) const { return m_groups[g]; }

private:
    enum
    {
        kMinX = 0,
        kMinY,
        kMaxX,
        kMaxY,
        kSides
    };

    typedef coord_t lanes __attribute__((vector_size(kLanes * sizeof(coord_t))));

    // Calls fn(id) for the boxes whose lanes test passes, in the groups
    // from first up to end whose box passes group_test (which no box passes
    // when its group's box does not), until fn answers true; answers
    // whether it did. A group's blocks are all tested into one mask whose
    // set bits are then visited: a branch a block or a lane, taken at
    // random, would be mispredicted.
    template <class group_test_t, class test_t, class fn_t>
    bool any_where(int first, int end, group_test_t group_test, test_t test, fn_t fn) const
    {
        for (int g = first; g < end; g++) {
            if (!group_test(m_groups[g]))
                continue;
            const int begin = g * kGroupSize, last = std::min(m_count, begin + kGroupSize);
            unsigned passed = 0;
            for (int i = begin; i < last; i += kLanes)
                passed |= lane_bits(test(load(kMinX, i), load(kMinY, i), load(kMaxX, i), load(kMaxY, i)))
                    << (i - begin);
            for (; passed != 0; passed &= passed - 1)
                if (fn(begin + __builtin_ctz(passed)))
                    return true;
        }
        return false;
    }

    // One bit a lane of a test's result, the first lane lowest.
    template <class mask_t>
    static unsigned lane_bits(const mask_t& pass)
    {
        return (pass[0] & 1u) | (pass[1] & 2u) | (pass[2] & 4u) | (pass[3] & 8u);
    }

    // Adds b where there is room for it.
    void put(const box& b)
    {
        coord_t* at = m_coords.begin() + m_count;
        at[kMinX * m_stride] = b.m_min_x;
        at[kMinY * m_stride] = b.m_min_y;
        at[kMaxX * m_stride] = b.m_max_x;
        at[kMaxY * m_stride] = b.m_max_y;
        if (m_count % kGroupSize == 0)
            m_groups.push_back(b);
        else
            enclose(&m_groups[m_groups.size() - 1], b);
        m_count++;
    }

    static void enclose(box* around, const box& b)
    {
        around->m_min_x = std::min(around->m_min_x, b.m_min_x);
        around->m_min_y = std::min(around->m_min_y, b.m_min_y);
        around->m_max_x = std::max(around->m_max_x, b.m_max_x);
        around->m_max_y = std::max(around->m_max_y, b.m_max_y);
    }

    // Room for stride boxes a side, a whole number of blocks, the room past
    // the boxes NaN.
    void grow(int stride)
    {
        array<coord_t> grown;
        grown.resize(kSides * stride);
        std::fill(grown.begin(), grown.end(), std::numeric_limits<coord_t>::quiet_NaN());
        for (int side = 0; side < kSides; side++)
            std::copy(m_coords.begin() + side * m_stride, m_coords.begin() + side * m_stride + m_count,
                      grown.begin() + side * stride);
        m_coords.swap(grown);
        m_stride = stride;
    }

    lanes load(int side, int i) const
    {
        lanes v;
        std::memcpy(&v, m_coords.begin() + side * m_stride + i, sizeof v);
        return v;
    }

    array<coord_t> m_coords; // the boxes' sides, each m_stride long
    array<box> m_groups; // the box around each kGroupSize boxes
    int m_stride = 0;
    int m_count = 0;
};

} // namespace ear_clip
} // namespace swfplayer
