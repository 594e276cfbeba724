#pragma once
// What every track kind shares: finding where a time falls among a
// sampler's keys, reading key data in place, and the conversions of
// computed floats to stored integers.
//
// Key search: the largest key index whose time is at or before the time
// (the last of equal times; key 0 for any time before key 1). Key 0 is never
// compared and the search starts afresh on every call. The time lies between
// that key and the next when it is not on the key, the key is not the last,
// interpolation is asked for and the sampler interpolates.

#include "collada/ColladaRecords.h"
#include "core/engineMath.h"

#include <cassert>

namespace engine {
namespace collada {

// What a track kind reads of an animation record: per key, perKey scalars
// of scalarBytes each in a sampler's output, of every channel's sampler
// (texture transforms) or of the first; and restBytes of its rest value
// when there is one.
struct STrackLayout
{
    u32 scalarBytes;
    u32 perKey;
    bool everyChannel = false;
    u32 restBytes = 0;
};

struct SKeyPosition
{
    s32 key;
    // Towards key + 1, in [0, 1]; used when between.
    f32 ratio;
    bool between;
};

// The sampler has at least one key (tracks are built only over such).
// Inline, as every track evaluation runs it: returned through memory, its
// result cost a store-forwarding stall on each evaluation.
inline SKeyPosition locateKey(const SSampler& sampler, s32 time, bool interpolate)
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

// The times of the first and the last key of the animation's first
// sampler; false (both 0) when it has no keys.
bool getKeyRange(const SAnimation& animation, s32& first, s32& last);

// The time-based forms of both track interfaces: locate the key at time on
// the first sampler, then run the key-based get or apply form, weighted or
// not, on track (record... is the animation for the stateless form). Returns
// the key found.
template <class Track, class... Record>
s32 evaluateKeys(const Track& track, const SAnimation& animation, s32 time, void* io, bool apply, const f32* weight,
                 bool interpolate, const Record&... record)
{
    const SKeyPosition at = locateKey(animation.samplers[0], time, interpolate);
    const s32 next = at.key + 1;
    if (at.between && weight)
        apply ? track.applyKeyBasedValue(record..., at.key, next, at.ratio, io, *weight)
              : track.getKeyBasedValue(record..., at.key, next, at.ratio, io, *weight);
    else if (at.between)
        apply ? track.applyKeyBasedValue(record..., at.key, next, at.ratio, io)
              : track.getKeyBasedValue(record..., at.key, next, at.ratio, io);
    else if (weight)
        apply ? track.applyKeyBasedValue(record..., at.key, io, *weight)
              : track.getKeyBasedValue(record..., at.key, io, *weight);
    else
        apply ? track.applyKeyBasedValue(record..., at.key, io) : track.getKeyBasedValue(record..., at.key, io);
    return at.key;
}

// The perKey values of key in the sampler's output, read in place. Loading
// refuses a file whose samplers hold fewer than keys x their kind's stride
// values, and tracks are handed keys found by the search, so both track
// forms stay inside the output.
template <class T>
const T* keyData(const SSampler& sampler, s32 key, u32 perKey)
{
    assert(key >= 0 && s64(key) * perKey < sampler.output->count);
    return reinterpret_cast<const T*>(sampler.output->values.get()) + size_t(key) * perKey;
}

template <class T>
const T* keyData(const SAnimation& animation, s32 key, u32 perKey)
{
    return keyData<T>(animation.samplers[0], key, perKey);
}

// The value between two one-float keys at ratio.
inline f32 floatBetween(const SSampler& sampler, s32 keyA, s32 keyB, f32 ratio)
{
    const f32 a = *keyData<f32>(sampler, keyA, 1);
    return a + ratio * (*keyData<f32>(sampler, keyB, 1) - a);
}

inline f32 floatBetween(const SAnimation& animation, s32 keyA, s32 keyB, f32 ratio)
{
    return floatBetween(animation.samplers[0], keyA, keyB, ratio);
}

// Toward zero, saturated to +-2^62; not a number gives 0.
s64 truncateToInteger(f32 value);
// The low byte of the value's integer part.
inline u8 lowByteOfTruncated(f32 value)
{
    return u8(u64(truncateToInteger(value)) & 0xFF);
}

} // namespace collada
} // namespace engine
