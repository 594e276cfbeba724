#include "AnimationKeys.h"

#include "core/engineMath.h"

namespace engine {
namespace collada {

SKeyPosition locateKey(const SSampler& sampler, s32 time, bool interpolate)
{
    const SSource& input = *sampler.input;
    assert(input.count >= 1);
    const s32* times = reinterpret_cast<const s32*>(input.values.get());
    const s32 last = input.count - 1;
    s32 hi = last;
    for (s32 lo = 1; lo <= hi;) {
        const s32 mid = lo + (hi - lo) / 2;
        if (time < times[mid])
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    SKeyPosition at{ hi, 0.0f, false };
    if (time == times[hi] || hi == last || !interpolate || sampler.interpolation == 0)
        return at;
    // Differences of 64 bits: key times of a file may lie far apart.
    const f32 span = f32(s64(times[hi + 1]) - times[hi]);
    at.ratio = core::clamp(f32(s64(time) - times[hi]) / span, 0.0f, 1.0f);
    at.between = true;
    return at;
}

bool getKeyRange(const SAnimation& animation, s32& first, s32& last)
{
    first = last = 0;
    const SSource* input = animation.samplers.count > 0 ? animation.samplers[0].input.get() : nullptr;
    if (!input || input->count < 1 || !input->values)
        return false;
    const s32* times = reinterpret_cast<const s32*>(input->values.get());
    first = times[0];
    last = times[input->count - 1];
    return true;
}

s64 truncateToInteger(f32 value)
{
    constexpr f32 limit = 4611686018427387904.0f; // 2^62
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
