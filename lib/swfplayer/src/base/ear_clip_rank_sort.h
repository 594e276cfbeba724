#pragma once
// The ear-clipping triangulator's sort after bridges (base/ear_clip_wrapper.h):
// vertices by their rank among the sorted points, equal ranks in the order
// std::sort leaves them.

#include "base/array.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace swfplayer {
namespace ear_clip {

// A vertex's rank among the sorted points and its index.
struct rank_entry
{
    uint32_t m_rank;
    int m_index;
};

// Orders entries by rank, leaving equal ranks in exactly the order
// std::sort by rank leaves them (libstdc++'s introsort): which of a
// bridge's copies comes first decides the ears. Its partitioning loop is
// repeated step for step; its last step, an insertion sort, is stable, so
// any stable sort ends in the same order: a counting sort of the ranks,
// where the insertion sort mispredicted a branch at nearly every entry.
class rank_sort
{
public:
    // Orders the entries by rank, every rank below rank_limit, and calls
    // place(i, index) with each position i and the index of the entry
    // that goes there; starts is room for the counting sort's counts.
    template <class place_t>
    static void sort(array<rank_entry>* entries, uint32_t rank_limit, array<int>* starts, place_t place)
    {
        const int count = entries->size();
        if (count == 0)
            return;
        partition_loop(entries->begin(), entries->end(), 2 * floor_log2(count));
        place_by_counts(*entries, rank_limit, starts, place);
    }

private:
    // Ranges of at most this many entries are left to the last step.
    enum
    {
        kRangeMin = 16
    };

    static int floor_log2(int n) { return 31 - __builtin_clz(unsigned(n)); }

    static bool before(const rank_entry& a, const rank_entry& b) { return a.m_rank < b.m_rank; }

    // Splits at a median of three until the ranges are small, falling
    // back to a heap sort (std::partial_sort over the whole range is the
    // one introsort uses) when the depth runs out.
    static void partition_loop(rank_entry* first, rank_entry* last, int depth)
    {
        while (last - first > kRangeMin) {
            if (depth == 0) {
                std::partial_sort(first, last, last,
                                  [](const rank_entry& a, const rank_entry& b) { return before(a, b); });
                return;
            }
            --depth;
            move_median_to_first(first, first + 1, first + (last - first) / 2, last - 1);
            rank_entry* cut = partition(first + 1, last, first->m_rank);
            partition_loop(cut, last, depth);
            last = cut;
        }
    }

    static void move_median_to_first(rank_entry* result, rank_entry* a, rank_entry* b, rank_entry* c)
    {
        if (before(*a, *b)) {
            if (before(*b, *c))
                std::swap(*result, *b);
            else if (before(*a, *c))
                std::swap(*result, *c);
            else
                std::swap(*result, *a);
        } else if (before(*a, *c))
            std::swap(*result, *a);
        else if (before(*b, *c))
            std::swap(*result, *c);
        else
            std::swap(*result, *b);
    }

    // Hoare's partition around the pivot, which sits before first: entries
    // not below it stop the scan from the left, entries not above it the
    // scan from the right, and those stopped pairs swap.
    static rank_entry* partition(rank_entry* first, rank_entry* last, uint32_t pivot)
    {
        while (true) {
            while (first->m_rank < pivot)
                ++first;
            --last;
            while (pivot < last->m_rank)
                --last;
            if (!(first < last))
                return first;
            std::swap(*first, *last);
            ++first;
        }
    }

    template <class place_t>
    static void place_by_counts(const array<rank_entry>& entries, uint32_t rank_limit, array<int>* starts,
                                place_t place)
    {
        starts->resize(int(rank_limit) + 1);
        std::fill(starts->begin(), starts->end(), 0);
        for (const rank_entry& e : entries)
            (*starts)[int(e.m_rank) + 1]++;
        for (int r = 1; r < starts->size(); r++)
            (*starts)[r] += (*starts)[r - 1];
        for (const rank_entry& e : entries)
            place((*starts)[int(e.m_rank)]++, e.m_index);
    }
};

} // namespace ear_clip
} // namespace swfplayer
