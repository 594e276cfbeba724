#pragma once
// Stitches the trapezoids of one fill style into triangle strips: a
// trapezoid whose upper edge is, bit for bit, the lower edge a strip ends
// with extends that strip, else it starts one. Strips are searched from the
// one after the strip extended last, wrapping round, as the trapezoids of
// one band after another usually continue there; an index of the strips'
// ends answers the other searches without a walk over every strip. The
// strips are finally joined into one.

#include "base/array.h"
#include "base/hash.h"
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
    // The bits of a strip's last two points.
    struct end_key
    {
        uint32_t m_bits[4];
        bool operator==(const end_key& other) const;
    };
    // An entry of a chain of strips that ended with one key when entered;
    // a strip extended since then no longer matches and is passed over.
    struct end_entry
    {
        int m_strip;
        int m_next;
    };

    static end_key key_of(const point& a, const point& b);
    bool ends_with(int strip, const point& l0, const point& r0) const;
    // The first strip after the last one used, wrapping round, that ends
    // with l0 and r0; -1 for none.
    int find_strip(const point& l0, const point& r0) const;
    void index_end(int strip);

    hash<end_key, int> m_ends;
    array<end_entry> m_entries;
};

} // namespace swfplayer
