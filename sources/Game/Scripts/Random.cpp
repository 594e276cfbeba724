#include "Game/Scripts/Random.h"

engine::s32 Random::s_seed = 0;

engine::s32 Random::Next()
{
    // The product and the sum wrap in 32 bits, as on the phone.
    const engine::u32 mixed = static_cast<engine::u32>(s_seed) * 59051u + 177149u;
    s_seed = static_cast<engine::s32>(mixed) % 14348907;
    return s_seed;
}

engine::s64 Random::Range(engine::s32 min, engine::s32 max)
{
    if (max == min)
        return min;
    // In 64 bits: the span of two 32-bit bounds does not fit 32.
    const engine::s64 span = static_cast<engine::s64>(max) - min;
    const engine::s64 offset = Next() % span;
    return min + (offset < 0 ? -offset : offset);
}
