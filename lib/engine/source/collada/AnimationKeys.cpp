/*
 * Finds the first and last key times of an animation and converts floats to integers where a bare
 * cast could be undefined.
 */
#include "AnimationKeys.h"

namespace engine {
namespace collada {

bool getKeyRange(const SAnimation& animation, s32& first, s32& last)
{
    first = last = 0;
    const SSource* input = animation.samplers.count > 0 ? animation.samplers[0].input.get() : nullptr;
    if (!input || input->count < 1 || !input->values)
        return false;
    const s32* times = reinterpret_cast<const s32*>(input->values.get());
    // Relies on key times in ascending order, as locateKey does.
    first = times[0];
    last = times[input->count - 1];
    return true;
}

s64 truncateToInteger(f32 value)
{
    constexpr f32 limit = 4611686018427387904.0f; // 2^62
    // Only not-a-number differs from itself; it would fail both range tests below and reach the
    // cast.
    if (!(value == value))
        return 0;
    if (value >= limit)
        return s64(1) << 62;
    if (value <= -limit)
        return -(s64(1) << 62);
    return s64(value);
}

} // namespace collada
} // namespace engine
