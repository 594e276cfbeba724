#include "swfplayer/tri_stripper.h"

#include <cstring>

namespace swfplayer {

namespace {

void append(array<float>* out, const point& p)
{
    out->push_back(p.m_x);
    out->push_back(p.m_y);
}

bool same_point(const point& a, const point& b)
{
    return a.m_x == b.m_x && a.m_y == b.m_y;
}

} // namespace

bool tri_stripper::end_key::operator==(const end_key& other) const
{
    return std::memcmp(m_bits, other.m_bits, sizeof(m_bits)) == 0;
}

tri_stripper::end_key tri_stripper::key_of(const point& a, const point& b)
{
    end_key key;
    std::memcpy(&key.m_bits[0], &a.m_x, 4);
    std::memcpy(&key.m_bits[1], &a.m_y, 4);
    std::memcpy(&key.m_bits[2], &b.m_x, 4);
    std::memcpy(&key.m_bits[3], &b.m_y, 4);
    return key;
}

bool tri_stripper::ends_with(int strip, const point& l0, const point& r0) const
{
    const array<point>& s = m_strips[strip];
    return s.size() >= 2 && s[s.size() - 2].bitwise_equal(l0) && s.back().bitwise_equal(r0);
}

int tri_stripper::find_strip(const point& l0, const point& r0) const
{
    const int after = m_last_strip_used + 1;
    if (after < m_strips.size() && ends_with(after, l0, r0))
        return after;
    int entry = -1;
    if (!m_ends.get(key_of(l0, r0), &entry))
        return -1;
    int first_after = -1;
    int first = -1;
    for (; entry >= 0; entry = m_entries[entry].m_next) {
        const int strip = m_entries[entry].m_strip;
        if (!ends_with(strip, l0, r0))
            continue;
        if (strip >= after && (first_after < 0 || strip < first_after))
            first_after = strip;
        if (first < 0 || strip < first)
            first = strip;
    }
    return first_after >= 0 ? first_after : first;
}

void tri_stripper::index_end(int strip)
{
    const array<point>& s = m_strips[strip];
    const end_key key = key_of(s[s.size() - 2], s.back());
    int head = -1;
    m_ends.get(key, &head);
    m_entries.push_back(end_entry{ strip, head });
    m_ends.set(key, m_entries.size() - 1);
}

void tri_stripper::add_trapezoid(const point& l0, const point& r0, const point& l1, const point& r1)
{
    // A trapezoid that comes to a point at its top starts a strip of its own.
    const int strip = l0.bitwise_equal(r0) ? -1 : find_strip(l0, r0);
    if (strip >= 0) {
        m_strips[strip].push_back(l1);
        m_strips[strip].push_back(r1);
        m_last_strip_used = strip;
        index_end(strip);
        return;
    }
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
    for (const point& p : m_strips[0])
        append(out, p);
    for (int i = 1; i < m_strips.size(); ++i) {
        const array<point>& s = m_strips[i];
        const point last((*out)[out->size() - 2], (*out)[out->size() - 1]);
        const point prev((*out)[out->size() - 4], (*out)[out->size() - 3]);
        int from = 2;
        if (same_point(last, s[1]) && same_point(prev, s[0])) {
            // The strips continue each other.
        } else if (same_point(last, s[0]) && same_point(prev, s[1])) {
            // A half twist: one repeated point.
            append(out, prev);
        } else {
            // Degenerate triangles between them.
            append(out, last);
            append(out, s[0]);
            from = 0;
        }
        for (int k = from; k < s.size(); ++k)
            append(out, s[k]);
    }
}

} // namespace swfplayer
