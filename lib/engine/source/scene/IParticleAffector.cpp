/*
 * Small helpers for affectors: they match a stored attribute by position and key, draw a random
 * fraction and turn float milliseconds into an unsigned count.
 */
#include "scene/IParticleAffector.h"

#include "io/IAttributes.h"
#include "os/Randomizer.h"

#include <cstring>

namespace engine {
namespace scene {

bool IParticleAffector::isAt(io::IAttributes* in, s32 index, const c8* key)
{
    const c8* name = in && index >= 0 ? in->getAttributeName(u32(index)) : nullptr;
    return name && std::strcmp(name, key) == 0;
}

f32 IParticleAffector::randomPercentage(f32 variation)
{
    if (variation <= 0.0f)
        return 0.0f;
    const s32 hundredths = s32(variation * 100.0f);
    if (hundredths <= 0)
        return 0.0f;
    // A variation of 50 gives 5000 hundredths, so the draw is at most 49.99.
    return f32(os::Randomizer::rand() % hundredths) / 100.0f;
}

u32 IParticleAffector::millisecondsFrom(f32 ms)
{
    constexpr f32 longest = 2147483520.0f;
    // Written as a negation so that NaN gives 0 as well.
    if (!(ms > 0.0f))
        return 0;
    return u32(ms < longest ? ms : longest);
}

} // namespace scene
} // namespace engine
