#pragma once
// The ear-clipping triangulator's set of vertices still to test
// (base/ear_clip_wrapper.h). Header only: its calls are on the clipping
// scan's every step.

#include "base/array.h"

#include <cstdint>

namespace swfplayer {
namespace ear_clip {

// A set of vertex indices with a fast "next member at or after i": a bit
// per vertex and a summary bit per word of 64.
class vertex_set
{
public:
    void fill(int count)
    {
        m_count = count;
        m_words.resize((count + 63) / 64);
        m_summary.resize((m_words.size() + 63) / 64);
        for (int w = 0; w < m_words.size(); w++)
            m_words[w] = ~uint64_t(0);
        for (int s = 0; s < m_summary.size(); s++)
            m_summary[s] = 0;
        if (count % 64)
            m_words[m_words.size() - 1] = (uint64_t(1) << (count % 64)) - 1;
        for (int w = 0; w < m_words.size(); w++)
            m_summary[w / 64] |= uint64_t(1) << (w % 64);
    }

    void insert(int i)
    {
        m_words[i / 64] |= uint64_t(1) << (i % 64);
        m_summary[i / 4096] |= uint64_t(1) << (i / 64 % 64);
    }

    void erase(int i)
    {
        uint64_t& word = m_words[i / 64];
        word &= ~(uint64_t(1) << (i % 64));
        if (word == 0)
            m_summary[i / 4096] &= ~(uint64_t(1) << (i / 64 % 64));
    }

    // The first member at or after i, or the count when there is none.
    int next(int i) const
    {
        if (i >= m_count)
            return m_count;
        int w = i / 64;
        const uint64_t bits = m_words[w] & (~uint64_t(0) << (i % 64));
        if (bits)
            return w * 64 + __builtin_ctzll(bits);
        w++;
        for (int s = w / 64; s < m_summary.size(); s++) {
            const uint64_t words = m_summary[s] & (s == w / 64 ? ~uint64_t(0) << (w % 64) : ~uint64_t(0));
            if (words) {
                const int found = s * 64 + __builtin_ctzll(words);
                return found * 64 + __builtin_ctzll(m_words[found]);
            }
        }
        return m_count;
    }

private:
    int m_count = 0;
    array<uint64_t> m_words;
    array<uint64_t> m_summary;
};

} // namespace ear_clip
} // namespace swfplayer
