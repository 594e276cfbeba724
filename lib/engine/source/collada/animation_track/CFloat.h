#pragma once
// Float kinds: morph-target weights and the float parameters. Blending sums
// the weighted values (the weights already sum to 1); no weighted forms.

#include "../TAnimationTrack.h"

namespace engine {
namespace collada {
namespace animation_track {

struct FloatKind : KindDefaults<f32>
{
    static constexpr STrackLayout Layout{ 4, 1 };

    static void key(const SAnimation& animation, s32 k, Value& out) { out = *keyData<f32>(animation, k, 1); }
    static void keys(const SAnimation& animation, s32 keyA, s32 keyB, f32 ratio, Value& out)
    {
        out = floatBetween(animation, keyA, keyB, ratio);
    }
    static void blend(const Value* values, const f32* weights, s32 count, Value& out)
    {
        f32 sum = 0.0f;
        for (s32 i = 0; i < count; ++i)
            sum += weights[i] * values[i];
        out = sum;
    }
};

// The same rule under its own kind, so that weights have a stateless
// instance of their own.
struct WeightKind : FloatKind
{
};

using CFloatEx = TAnimationTrackEx<FloatKind>;
using CWeightEx = TAnimationTrackEx<WeightKind>;
using CFloat = TAnimationTrack<FloatKind>;
using CWeight = TAnimationTrack<WeightKind>;

} // namespace animation_track
} // namespace collada
} // namespace engine
