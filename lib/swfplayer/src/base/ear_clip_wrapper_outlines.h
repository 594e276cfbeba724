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
    // Each vertex is written in place: one built apart and copied in would
    // stall the copy's wide loads on its narrow stores.
    ts->m_verts.resize(total);
    int count = 0;
    for (int p = 0; p < io->path_count(); p++) {
        const int begin = count;
        for (int i = 0; i < io->point_count(p); i++) {
            vert& v = ts->m_verts[count];
            io->get_point(p, i, &v.m_x, &v.m_y);
            if (!is_finite(v.m_x) || !is_finite(v.m_y))
                continue;
            v.m_next = count + 1;
            v.m_prev = count - 1;
            v.m_state = LIVE;
            v.m_point = -1;
            grow_bounds(ts, v, count == 0);
            count++;
        }
        if (count > begin)
            add_path(ts, begin, count);
    }
    ts->m_verts.resize(count);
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
            vert& b = ts->m_verts[i];
            const vert& c = ts->m_verts[i + 1 == path.m_end ? path.m_begin : i + 1];
            const bool reflex = !(ear_clip::orient(a.m_x, a.m_y, b.m_x, b.m_y, c.m_x, c.m_y) > 0);
            b.m_point = ts->m_reflex_tree.add(b.m_x, b.m_y, p, reflex);
        }
    }
    ts->m_grid_spare = kGridSparePerPoint * ts->m_reflex_tree.size();
}

// Orders the vertices left to right (then bottom to top) and rewrites every
// link, so that equal points become adjacent. The sort moves each point's
// coordinates with its index, so that a comparison reads no vertex. The
// bridges' copies repeat points, so their vertices go straight to the
// comparison sort, by ranks. Its arrays have room for the copies from the
// first sort on, so the second allocates them no more.
template <class coord_t, class io_t>
inline void ear_clip_wrapper<coord_t, io_t>::sort_and_remap(tristate* ts, bool has_copies)
{
    array<vert>& verts = ts->m_verts;
    const int count = verts.size();
    array<order_entry>& order = ts->m_order;
    array<int>& new_index = ts->m_new_index;
    array<vert>& sorted = ts->m_spare_verts; // built apart and swapped in
    if (order.capacity() < verts.capacity()) {
        order.reserve(verts.capacity());
        new_index.reserve(verts.capacity());
        sorted.reserve(verts.capacity());
    }
    order.resize(count);
    if (has_copies)
        sort_by_rank(verts, ts->m_copy_of, &order, &new_index);
    else
        sort_positions(verts, &order);
    new_index.resize(count);
    for (int i = 0; i < count; i++)
        new_index[order[i].m_index] = i;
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

template <class coord_t, class io_t>
inline void ear_clip_wrapper<coord_t, io_t>::sort_positions(const array<vert>& verts, array<order_entry>* order)
{
    const int count = verts.size();
    for (int i = 0; i < count; i++)
        (*order)[i] = order_entry{ verts[i].m_x, verts[i].m_y, i };
    if (sort_distinct_points(order))
        return;
    for (int i = 0; i < count; i++)
        (*order)[i] = order_entry{ verts[i].m_x, verts[i].m_y, i };
    std::sort(order->begin(), order->end(),
              [](const order_entry& a, const order_entry& b) { return position_before(a, b); });
}

// The vertices after bridges: sorted ones, then the copies the bridges made
// of some of them (copy_of). Which copy of a point comes first decides the
// ears, so they keep the order the comparison sort of positions gives
// them. Each position becomes its rank in the sorted ones, equal where the
// positions are: the same sort over ranks makes the same comparisons with
// the same answers, so the same moves, comparing one integer instead of
// two floats. A copy takes its vertex's rank. The sort counts ranks in
// work, whose values the index map later replaces.
template <class coord_t, class io_t>
inline void ear_clip_wrapper<coord_t, io_t>::sort_by_rank(const array<vert>& verts, const array<int>& copy_of,
                                                          array<order_entry>* order, array<int>* work)
{
    using ear_clip::rank_entry;
    const int count = verts.size();
    const int sorted_count = count - copy_of.size();
    array<rank_entry> ranks;
    ranks.resize(count);
    uint32_t rank = 0;
    for (int i = 0; i < sorted_count; i++) {
        rank += i > 0 && position_before(verts[i - 1], verts[i]);
        ranks[i] = rank_entry{ rank, i };
    }
    for (int i = sorted_count; i < count; i++)
        ranks[i] = rank_entry{ ranks[copy_of[i - sorted_count]].m_rank, i };
    ear_clip::rank_sort::sort(&ranks, rank + 1, work, [order](int i, int index) { (*order)[i].m_index = index; });
}

// Left to right, then bottom to top.
template <class coord_t, class io_t>
template <class point_t>
inline bool ear_clip_wrapper<coord_t, io_t>::position_before(const point_t& a, const point_t& b)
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
