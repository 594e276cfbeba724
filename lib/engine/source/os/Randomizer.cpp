#include "os/Randomizer.h"

namespace engine {
namespace os {

s32 Randomizer::seed = 0x0F0F0F0F;

s32 Randomizer::rand()
{
    // Schrage's method: seed * 40692 mod 2147483399 without 32-bit overflow
    // (2147483399 = 40692 * 52774 + 3791).
    constexpr s32 m = 2147483399, a = 40692, q = 52774, r = 3791;
    seed = a * (seed % q) - r * (seed / q);
    if (seed < 0)
        seed += m;
    return seed;
}

} // namespace os
} // namespace engine
