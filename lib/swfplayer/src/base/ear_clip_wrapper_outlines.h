#pragma once
// ear_clip_wrapper: loading the outlines as rings, finding their reflex
// vertices, and ordering the vertices left to right.

#include "base/ear_clip_wrapper.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace swfplayer {

// Loads every outline as a closed ring. Non-finite points are dropped: they
// have no place in the left-to-right order the whole method relies on.
template <class coord_t, class io_t>
inline void ear_clip_wrapper<coord_t, io_t>::load(tristate* ts)
{
    io_t* io = ts->m_io;
    int total = 0;
    for (int p = 0; p < io->path_count(); p++)
        total += io->point_count(p);
    ts->m_verts.reserve(std::max(0, total + 2 * io->path_count() - 2));
    ts->m_paths.reserve(io->path_count());
    for (int p = 0; p < io->path_count(); p++) {
        const int begin = ts->m_verts.size();
        for (int i = 0; i < io->point_count(p); i++) {
            vert v;
            io->get_point(p, i, &v.m_x, &v.m_y);
            if (!is_finite(v.m_x) || !is_finite(v.m_y))
                continue;
            const int index = ts->m_verts.size();
            v.m_next = index + 1;
            v.m_prev = index - 1;
            v.m_state = LIVE;
            v.m_point = -1;
            ts->m_verts.push_back(v);
            grow_bounds(ts, v, index == 0);
        }
        const int end = ts->m_verts.size();
        if (end > begin)
            add_path(ts, begin, end);
    }
}

template <class coord_t, class io_t>
inline void ear_clip_wrapper<coord_t, io_t>::grow_bounds(tristate* ts, const vert& v, bool first)
{
    if (first)
        ts->m_bounds = box{ v.m_x, v.m_y, v.m_x, v.m_y };
    ear_clip::grow(&ts->m_bounds, v.m_x, v.m_y);
}

template <class coord_t, class io_t>
inline void ear_clip_wrapper<coord_t, io_t>::add_path(tristate* ts, int begin, int end)
{
    ts->m_verts[end - 1].m_next = begin;
    ts->m_verts[begin].m_prev = end - 1;
    int leftmost = begin;
    for (int i = begin + 1; i < end; i++) {
        const vert& v = ts->m_verts[i];
        const vert& l = ts->m_verts[leftmost];
        if (v.m_x < l.m_x || (v.m_x == l.m_x && v.m_y < l.m_y))
            leftmost = i;
    }
    ts->m_paths.push_back(path_info{ begin, end, leftmost });
}

// Reflex and collinear vertices of the input as loaded. Clipping ears only
// ever makes vertices more convex, so neither search structure is ever
// updated.
template <class coord_t, class io_t>
inline void ear_clip_wrapper<coord_t, io_t>::index_reflex_points(tristate* ts)
{
    ts->m_reflex_tree.reserve(ts->m_verts.size());
    for (int p = 0; p < ts->m_paths.size(); p++) {
        const path_info& path = ts->m_paths[p];
        if (path.m_end - path.m_begin < 3)
            continue;
        for (int i = path.m_begin; i < path.m_end; i++) {
            const vert& a = ts->m_verts[i == path.m_begin ? path.m_end - 1 : i - 1];
            const vert& b = ts->m_verts[i];
            const vert& c = ts->m_verts[i + 1 == path.m_end ? path.m_begin : i + 1];
            if (ear_clip::orient(a.m_x, a.m_y, b.m_x, b.m_y, c.m_x, c.m_y) > 0)
                continue;
            ts->m_verts[i].m_point = ts->m_reflex_tree.add(b.m_x, b.m_y, p);
        }
    }
    ts->m_grid_spare = kGridSparePerPoint * ts->m_reflex_tree.size();
}

// Orders the vertices left to right (then bottom to top) and rewrites every
// link, so that equal points become adjacent. The sort moves each point's
// coordinates with its index, so that a comparison reads no vertex. The
// bridges' copies repeat points, so their vertices go straight to the
// comparison sort.
template <class coord_t, class io_t>
inline void ear_clip_wrapper<coord_t, io_t>::sort_and_remap(tristate* ts, bool has_copies)
{
    array<vert>& verts = ts->m_verts;
    const int count = verts.size();
    array<order_entry> order;
    order.resize(count);
    for (int i = 0; i < count; i++)
        order[i] = order_entry{ verts[i].m_x, verts[i].m_y, i };
    if (has_copies || !sort_distinct_points(&order)) {
        for (int i = 0; i < count; i++)
            order[i] = order_entry{ verts[i].m_x, verts[i].m_y, i };
        std::sort(order.begin(), order.end(),
                  [](const order_entry& a, const order_entry& b) { return position_before(a, b); });
    }
    array<int> new_index;
    new_index.resize(count);
    for (int i = 0; i < count; i++)
        new_index[order[i].m_index] = i;
    // Built apart and swapped in, with the room the bridges' copies need.
    array<vert> sorted;
    sorted.reserve(verts.capacity());
    sorted.resize(count);
    for (int i = 0; i < count; i++) {
        vert v = verts[order[i].m_index];
        v.m_next = new_index[v.m_next];
        v.m_prev = new_index[v.m_prev];
        sorted[i] = v;
    }
    verts.swap(sorted);
    for (int p = 0; p < ts->m_paths.size(); p++)
        if (ts->m_paths[p].m_leftmost >= 0)
            ts->m_paths[p].m_leftmost = new_index[ts->m_paths[p].m_leftmost];
}

// Left to right, then bottom to top.
template <class coord_t, class io_t>
inline bool ear_clip_wrapper<coord_t, io_t>::position_before(const order_entry& a, const order_entry& b)
{
    return a.m_x < b.m_x || (a.m_x == b.m_x && a.m_y < b.m_y);
}

// Sorts the points left to right, then bottom to top, by buckets (few
// points) or by a radix sort of their x and a sort of each run of equal x
// by y; false, leaving them in no useful order, when two points are equal.
// Where no two are, the order is the one any sort makes, without a
// comparison sort's mispredicted branches; equal points keep the order
// their comparison sort gives them.
template <class coord_t, class io_t>
inline bool ear_clip_wrapper<coord_t, io_t>::sort_distinct_points(array<order_entry>* order)
{
    const int count = order->size();
    if (count < kRadixSortMin)
        return bucket_sort_distinct(order);
    radix_sort_by_x(order);
    for (int run = 0; run < count;) {
        int end = run + 1;
        while (end < count && (*order)[end].m_x == (*order)[run].m_x)
            end++;
        if (end - run > 1) {
            std::sort(order->begin() + run, order->begin() + end,
                      [](const order_entry& a, const order_entry& b) { return a.m_y < b.m_y; });
            for (int i = run + 1; i < end; i++)
                if ((*order)[i].m_y == (*order)[i - 1].m_y)
                    return false;
        }
        run = end;
    }
    return true;
}

// The points spread over as many buckets as there are by their x, a map
// that never reverses two values' order, so the buckets are in order; an
// insertion sort then orders each bucket, usually a point or two. False,
// leaving them in no useful order, when two points are equal or when the
// points crowd into a few buckets and the insertion sort would take long.
template <class coord_t, class io_t>
inline bool ear_clip_wrapper<coord_t, io_t>::bucket_sort_distinct(array<order_entry>* order)
{
    const int count = order->size();
    if (count < 2)
        return true;
    coord_t min_x = (*order)[0].m_x, max_x = min_x;
    for (const order_entry& e : *order) {
        min_x = std::min(min_x, e.m_x);
        max_x = std::max(max_x, e.m_x);
    }
    const double span = double(max_x) - min_x;
    const double scale = span > 0 ? (count - 1) / span : 0;
    const auto bucket = [&](coord_t x) { return std::min(count - 1, int((double(x) - min_x) * scale)); };
    array<int> starts;
    starts.resize(count + 1);
    std::fill(starts.begin(), starts.end(), 0);
    for (const order_entry& e : *order)
        starts[bucket(e.m_x) + 1]++;
    for (int b = 1; b <= count; b++)
        starts[b] += starts[b - 1];
    array<order_entry> spread;
    spread.resize(count);
    for (const order_entry& e : *order)
        spread[starts[bucket(e.m_x)]++] = e;
    int moves = 0;
    for (int i = 1; i < count; i++) {
        const order_entry e = spread[i];
        int j = i;
        for (; j > 0 && position_before(e, spread[j - 1]); j--)
            spread[j] = spread[j - 1];
        spread[j] = e;
        moves += i - j;
        if (moves > kBucketMovesPerPoint * count || (j > 0 && !position_before(spread[j - 1], e)))
            return false;
    }
    order->swap(spread);
    return true;
}

// A stable sort by x_key, 11 bits at a time from the lowest: the counts of
// every digit in one pass, then a pass per digit.
template <class coord_t, class io_t>
inline void ear_clip_wrapper<coord_t, io_t>::radix_sort_by_x(array<order_entry>* order)
{
    enum
    {
        kDigitBits = 11,
        kDigits = 1 << kDigitBits,
        kPasses = 3
    };
    const int count = order->size();
    array<order_entry> spare;
    spare.resize(count);
    array<int> counts;
    counts.resize(kPasses * kDigits);
    std::fill(counts.begin(), counts.end(), 0);
    for (int i = 0; i < count; i++) {
        const uint32_t key = x_key((*order)[i].m_x);
        for (int d = 0; d < kPasses; d++)
            counts[d * kDigits + (key >> (d * kDigitBits) & (kDigits - 1))]++;
    }
    order_entry* from = order->begin();
    order_entry* to = spare.begin();
    for (int d = 0; d < kPasses; d++) {
        int* start = counts.begin() + d * kDigits;
        int sum = 0;
        for (int k = 0; k < kDigits; k++) {
            const int n = start[k];
            start[k] = sum;
            sum += n;
        }
        for (int i = 0; i < count; i++)
            to[start[x_key(from[i].m_x) >> (d * kDigitBits) & (kDigits - 1)]++] = from[i];
        std::swap(from, to);
    }
    // Three passes leave the result in the spare array.
    order->swap(spare);
}

// An unsigned key in the order of x: the float's bits with the sign bit
// set for a positive value and all bits flipped for a negative one. -0 and
// +0 get neighbouring keys, so a run of equal x holds both.
template <class coord_t, class io_t>
inline uint32_t ear_clip_wrapper<coord_t, io_t>::x_key(coord_t x)
{
    const float f = float(x);
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits & 0x80000000u ? ~bits : bits | 0x80000000u;
}

} // namespace swfplayer
