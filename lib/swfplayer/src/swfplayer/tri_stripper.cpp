#include "swfplayer/tri_stripper.h"

#include <cassert>
#include <cstring>

namespace swfplayer {

namespace {

bool same_strip_point(const point& a, const point& b)
{
    return a.m_x == b.m_x && a.m_y == b.m_y;
}

} // namespace

// The index's helpers are inline: called per trapezoid from this file only,
// they must not go through a shared library's symbol table (as in the test
// and benchmark builds), which kept the compiler from inlining them.

inline uint32_t tri_stripper::hash_of(const point& a, const point& b)
{
    const float values[4] = { a.m_x, a.m_y, b.m_x, b.m_y };
    uint64_t h = 0;
    for (float v : values) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof(bits));
        h = (h ^ bits) * 0x9E3779B97F4A7C15ull;
    }
    return uint32_t(h >> 32);
}

inline bool tri_stripper::ends_with(int strip, const point& l0, const point& r0) const
{
    return m_ends[strip].m_left.bitwise_equal(l0) && m_ends[strip].m_right.bitwise_equal(r0);
}

inline int tri_stripper::find_strip(const point& l0, const point& r0) const
{
    const int after = m_last_strip_used + 1;
    if (after < m_strips.size() && ends_with(after, l0, r0))
        return after;
    if (m_slots.empty())
        return -1;
    const int mask = m_slots.size() - 1;
    int first_after = -1;
    int first = -1;
    for (int i = int(hash_of(l0, r0)) & mask; m_slots[i] != EMPTY; i = (i + 1) & mask) {
        const int strip = m_slots[i];
        if (strip < 0 || !ends_with(strip, l0, r0))
            continue;
        if (strip >= after && (first_after < 0 || strip < first_after))
            first_after = strip;
        if (first < 0 || strip < first)
            first = strip;
    }
    return first_after >= 0 ? first_after : first;
}

void tri_stripper::rebuild_index()
{
    int slots = MIN_SLOTS;
    while (slots < 4 * m_strips.size())
        slots *= 2;
    m_slots.resize(slots);
    for (int& slot : m_slots)
        slot = EMPTY;
    m_used_slots = 0;
    for (int strip = 0; strip < m_strips.size(); ++strip)
        index_end(strip);
}

inline void tri_stripper::index_end(int strip)
{
    // Kept at most two thirds full, so probe runs stay short and end.
    if (3 * (m_used_slots + 1) > 2 * m_slots.size()) {
        rebuild_index();
        return;
    }
    const int mask = m_slots.size() - 1;
    int i = int(hash_of(m_ends[strip].m_left, m_ends[strip].m_right)) & mask;
    while (m_slots[i] >= 0)
        i = (i + 1) & mask;
    if (m_slots[i] == EMPTY)
        ++m_used_slots;
    m_slots[i] = strip;
    m_slot_of[strip] = i;
}

inline void tri_stripper::unindex_end(int strip)
{
    assert(m_slots[m_slot_of[strip]] == strip && "every strip is entered under its end");
    m_slots[m_slot_of[strip]] = REMOVED;
}

void tri_stripper::add_trapezoid(const point& l0, const point& r0, const point& l1, const point& r1)
{
    // A trapezoid that comes to a point at its top starts a strip of its own.
    const int strip = l0.bitwise_equal(r0) ? -1 : find_strip(l0, r0);
    if (strip >= 0) {
        unindex_end(strip);
        array<point>& extended = m_strips[strip];
        const int size = extended.size();
        extended.resize(size + 2);
        extended[size] = l1;
        extended[size + 1] = r1;
        m_ends[strip] = strip_end{ l1, r1 };
        m_last_strip_used = strip;
        index_end(strip);
        return;
    }
    m_ends.push_back(strip_end{ l1, r1 });
    m_slot_of.push_back(-1);
    m_strips.resize(m_strips.size() + 1);
    array<point>& created = m_strips.back();
    created.reserve(4);
    created.push_back(l0);
    created.push_back(r0);
    created.push_back(l1);
    created.push_back(r1);
    index_end(m_strips.size() - 1);
}

void tri_stripper::flush(array<float>* out) const
{
    out->resize(0);
    if (m_strips.empty())
        return;
    // Each join repeats at most two points: the floats are written into
    // that much room, which is then cut to what was written.
    int floats = 0;
    for (const array<point>& s : m_strips)
        floats += 2 * (s.size() + 2);
    out->resize(floats);
    float* to = out->begin();
    const auto put = [&to](const point& p) {
        *to++ = p.m_x;
        *to++ = p.m_y;
    };
    for (const point& p : m_strips[0])
        put(p);
    for (int i = 1; i < m_strips.size(); ++i) {
        const array<point>& s = m_strips[i];
        const point last(to[-2], to[-1]);
        const point prev(to[-4], to[-3]);
        int from = 2;
        if (same_strip_point(last, s[1]) && same_strip_point(prev, s[0])) {
            // The strips continue each other.
        } else if (same_strip_point(last, s[0]) && same_strip_point(prev, s[1])) {
            // A half twist: one repeated point.
            put(prev);
        } else {
            // Degenerate triangles between them.
            put(last);
            put(s[0]);
            from = 0;
        }
        for (int k = from; k < s.size(); ++k)
            put(s[k]);
    }
    out->resize(int(to - out->begin()));
}

} // namespace swfplayer
