#pragma once
// Stitches the trapezoids of one fill style into triangle strips: a
// trapezoid whose upper edge is, bit for bit, the lower edge a strip ends
// with extends that strip, else it starts one. Strips are searched from the
// one after the strip extended last, wrapping round, as the trapezoids of
// one band after another usually continue there; an index of the edges the
// strips end with answers the other searches without a walk over every
// strip. The strips are finally joined into one.

#include "base/array.h"
#include "base/hook_allocated.h"
#include "swfplayer/point.h"

#include <cstdint>

namespace swfplayer {

class tri_stripper : public hook_allocated
{
public:
    // l0 and r0 at the upper edge, l1 and r1 at the lower.
    void add_trapezoid(const point& l0, const point& r0, const point& l1, const point& r1);
    // The strips joined into one, as x, y pairs: a strip that continues the
    // previous one's last edge follows directly, one that begins with that
    // edge reversed after one repeated point, any other after two.
    void flush(array<float>* out) const;

    // In order of creation.
    array<array<point>> m_strips;
    // -1 before the first extension.
    int m_last_strip_used = -1;

private:
    enum
    {
        EMPTY = -1,
        REMOVED = -2,
        MIN_SLOTS = 16
    };

    // The edge a strip ends with, kept apart from the strips for quick
    // comparison.
    struct strip_end
    {
        point m_left;
        point m_right;
    };

    static uint32_t hash_of(const point& a, const point& b);
    bool ends_with(int strip, const point& l0, const point& r0) const;
    // The first strip after the last one used, wrapping round, that ends
    // with l0 and r0; -1 for none.
    int find_strip(const point& l0, const point& r0) const;
    // Enters the strip under the edge it ends with, or takes it out.
    void index_end(int strip);
    void unindex_end(int strip);
    // A table of at least four slots per strip, without removed slots.
    void rebuild_index();

    // By strip.
    array<strip_end> m_ends;
    array<int> m_slot_of;
    // Open addressing by the bits of the edge a strip ends with: each slot
    // holds a strip index, EMPTY or REMOVED. Strips that end alike share a
    // probe run.
    array<int> m_slots;
    // Slots not EMPTY.
    int m_used_slots = 0;
};

} // namespace swfplayer
