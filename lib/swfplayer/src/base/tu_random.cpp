/*
 * Multiply-with-carry generator over a ring of 8 words, one replaced by each call. All callers
 * share one state that starts from constants, so a reset replays the same sequence.
 */
#include "base/tu_random.h"

namespace swfplayer {
namespace tu_random {

namespace {

constexpr int LAG = 8;
constexpr uint64_t MULTIPLIER = 716514398;

struct generator_state
{
    uint32_t m_q[LAG];
    uint32_t m_c;
    int m_i;
};

constexpr generator_state START_STATE = {
    { 0x0ECE59F5, 0x7BE3FAAD, 0x927D4636, 0x6DC8F60B, 0x123C5E6F, 0xA7CFA077, 0x2BEC5B77, 0xB0DF8DF6 },
    362436,
    LAG - 1,
};

generator_state s_generator = START_STATE;

} // namespace

uint32_t next_random()
{
    generator_state& g = s_generator;
    g.m_i = (g.m_i + 1) & (LAG - 1);
    const uint64_t t = MULTIPLIER * g.m_q[g.m_i] + g.m_c;
    g.m_c = static_cast<uint32_t>(t >> 32);
    uint32_t x = static_cast<uint32_t>(t) + g.m_c;
    // A sum below the carry has wrapped past 32 bits; the wrap is folded back as one more in both
    // x and the carry.
    if (x < g.m_c) {
        ++x;
        ++g.m_c;
    }
    g.m_q[g.m_i] = 0xFFFFFFFEu - x;
    return g.m_q[g.m_i];
}

void reset_generator()
{
    s_generator = START_STATE;
}

} // namespace tu_random
} // namespace swfplayer
