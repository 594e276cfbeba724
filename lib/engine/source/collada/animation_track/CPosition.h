#pragma once
// Vector kinds: node positions (whole, or one component per key) and other
// three-float vectors (scale, vector parameters). Keys are floats; a
// single-component kind reads one float per key and writes, and mixes by
// weight, only its own component.

#include "../TAnimationTrack.h"
#include "core/vector3d.h"

namespace engine {
namespace collada {
namespace animation_track {

// One step of the position rule: from mean towards value by t.
inline core::vector3df movePosition(const core::vector3df& mean, const core::vector3df& value, f32 t)
{
    return mean + (value - mean) * t;
}

// The position rule of blending: the running weighted mean, skipping zero
// weights (two values: the other one when a weight is 0).
void blendPositions(const core::vector3df* values, const f32* weights, s32 count, core::vector3df& out);
// The vector rule: as the position rule, but two values always mix by
// w1 / (w0 + w1). Weights summing to 0 take the position rule, which never
// divides by a zero sum.
void blendVectors(const core::vector3df* values, const f32* weights, s32 count, core::vector3df& out);

// out = weight * value + (1 - weight) * out over components first to first
// + count - 1.
void mixComponents(core::vector3df& out, const core::vector3df& value, f32 weight, u32 first, u32 count);

template <u32 First, u32 Count, void (*Blend)(const core::vector3df*, const f32*, s32, core::vector3df&)>
struct TVectorKind : KindDefaults<core::vector3df>
{
    static constexpr STrackLayout Layout{ 4, Count };
    static constexpr bool Weighted = true;
    static constexpr bool WeightedEx = true;

    static f32* components(Value& v) { return &v.X + First; }

    static void key(const SAnimation& animation, s32 k, Value& out)
    {
        const f32* key = keyData<f32>(animation, k, Count);
        for (u32 i = 0; i < Count; ++i)
            components(out)[i] = key[i];
    }
    static void keys(const SAnimation& animation, s32 keyA, s32 keyB, f32 ratio, Value& out)
    {
        const f32* a = keyData<f32>(animation, keyA, Count);
        const f32* b = keyData<f32>(animation, keyB, Count);
        for (u32 i = 0; i < Count; ++i)
            components(out)[i] = a[i] + ratio * (b[i] - a[i]);
    }
    static void weightedKey(const SAnimation& animation, s32 k, Value& out, f32 weight)
    {
        Value v = out;
        key(animation, k, v);
        mixComponents(out, v, weight, First, Count);
    }
    static void weightedKeys(const SAnimation& animation, s32 keyA, s32 keyB, f32 ratio, Value& out, f32 weight)
    {
        Value v = out;
        keys(animation, keyA, keyB, ratio, v);
        mixComponents(out, v, weight, First, Count);
    }
    static void blend(const Value* values, const f32* weights, s32 count, Value& out)
    {
        Blend(values, weights, count, out);
    }
    static void weightedBlend(const Value* values, const f32* weights, s32 count, Value& out, f32 weight)
    {
        Value v(0.0f, 0.0f, 0.0f);
        Blend(values, weights, count, v);
        mixComponents(out, v, weight, 0, 3);
    }
};

using PositionKind = TVectorKind<0, 3, blendPositions>;
using PositionXKind = TVectorKind<0, 1, blendPositions>;
using PositionYKind = TVectorKind<1, 1, blendPositions>;
using PositionZKind = TVectorKind<2, 1, blendPositions>;
using Vector3dKind = TVectorKind<0, 3, blendVectors>;

using CPositionEx = TAnimationTrackEx<PositionKind>;
using CPositionXEx = TAnimationTrackEx<PositionXKind>;
using CPositionYEx = TAnimationTrackEx<PositionYKind>;
using CPositionZEx = TAnimationTrackEx<PositionZKind>;
using CVector3dEx = TAnimationTrackEx<Vector3dKind>;
using CPosition = TAnimationTrack<PositionKind>;
using CPositionX = TAnimationTrack<PositionXKind>;
using CPositionY = TAnimationTrack<PositionYKind>;
using CPositionZ = TAnimationTrack<PositionZKind>;
using CVector3d = TAnimationTrack<Vector3dKind>;

} // namespace animation_track
} // namespace collada
} // namespace engine
