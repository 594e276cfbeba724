#pragma once
// Rotation kinds: quaternion keys (X, Y, Z, W), and angle keys (radians)
// about the axis of the rotation the value already holds. Rotations
// interpolate and mix by weight with quaternion::slerp.

#include "../TAnimationTrack.h"
#include "core/quaternion.h"

namespace engine {
namespace collada {
namespace animation_track {

// How blendRotations mixes count values by these weights, told in order:
// start(i) begins with values[i] (-1: the identity), then each step(j,
// ratio) slerps values[j] in by ratio. Nothing is told for no values.
template <class Start, class Step>
void walkRotationBlend(const f32* weights, s32 count, Start start, Step step)
{
    if (count <= 0)
        return;
    if (count == 1 || (count == 2 && weights[1] == 0.0f)) {
        start(0);
        return;
    }
    if (count == 2) {
        if (weights[1] == 1.0f) {
            start(1);
        } else {
            start(0);
            step(1, weights[1] / (weights[1] + weights[0]));
        }
        return;
    }
    s32 first = 0;
    while (first < count && weights[first] == 0.0f)
        ++first;
    if (first == count) {
        start(-1);
        return;
    }
    start(first);
    f32 total = weights[first];
    // A first weight of exactly 1 takes the whole blend.
    for (s32 j = total == 1.0f ? count : first + 1; j < count; ++j) {
        if (weights[j] == 0.0f)
            continue;
        total += weights[j];
        step(j, weights[j] / total);
    }
}

// One step of the rotation blend.
inline core::quaternion slerpTowards(core::quaternion mix, const core::quaternion& value, f32 ratio)
{
    return mix.slerp(mix, value, ratio);
}

// Running slerp over the values with a weight other than 0; no such value
// gives the identity. Shared by both rotation kinds.
void blendRotations(const core::quaternion* values, const f32* weights, s32 count, core::quaternion& out);
// The blend (the identity for no values) slerped into out by weight.
void blendRotationsInto(const core::quaternion* values, const f32* weights, s32 count, core::quaternion& out,
                        f32 weight);

struct QuaternionKind : KindDefaults<core::quaternion>
{
    static constexpr STrackLayout Layout{ 4, 4 };
    static constexpr bool Weighted = true;
    static constexpr bool WeightedEx = true;

    static core::quaternion at(const SAnimation& animation, s32 k)
    {
        const f32* key = keyData<f32>(animation, k, 4);
        return core::quaternion(key[0], key[1], key[2], key[3]);
    }
    static void key(const SAnimation& animation, s32 k, Value& out) { out = at(animation, k); }
    static void keys(const SAnimation& animation, s32 keyA, s32 keyB, f32 ratio, Value& out)
    {
        out.slerp(at(animation, keyA), at(animation, keyB), ratio);
    }
    static void weightedKey(const SAnimation& animation, s32 k, Value& out, f32 weight)
    {
        out.slerp(out, at(animation, k), weight);
    }
    static void weightedKeys(const SAnimation& animation, s32 keyA, s32 keyB, f32 ratio, Value& out, f32 weight)
    {
        Value between;
        keys(animation, keyA, keyB, ratio, between);
        out.slerp(out, between, weight);
    }
    static void blend(const Value* values, const f32* weights, s32 count, Value& out)
    {
        blendRotations(values, weights, count, out);
    }
    static void weightedBlend(const Value* values, const f32* weights, s32 count, Value& out, f32 weight)
    {
        blendRotationsInto(values, weights, count, out, weight);
    }
};

// The unweighted forms turn about the axis of out's rotation (the Y axis
// when it has none); the weighted forms, which only the bound kind has,
// turn about the Y axis whatever out holds.
struct QuaternionAngleKind : KindDefaults<core::quaternion>
{
    static constexpr STrackLayout Layout{ 4, 1 };
    static constexpr bool Weighted = true;
    static constexpr bool WeightedEx = false;

    static void turn(f32 radians, Value& out)
    {
        f32 current;
        core::vector3df axis;
        out.toAngleAxis(current, axis);
        out.fromAngleAxis(radians, axis);
    }
    static void turnAboutY(f32 radians, Value& out, f32 weight)
    {
        out.slerp(out, Value(0.0f, std::sin(radians / 2.0f), 0.0f, std::cos(radians / 2.0f)), weight);
    }
    static void key(const SAnimation& animation, s32 k, Value& out) { turn(*keyData<f32>(animation, k, 1), out); }
    static void keys(const SAnimation& animation, s32 keyA, s32 keyB, f32 ratio, Value& out)
    {
        turn(floatBetween(animation, keyA, keyB, ratio), out);
    }
    static void weightedKey(const SAnimation& animation, s32 k, Value& out, f32 weight)
    {
        turnAboutY(*keyData<f32>(animation, k, 1), out, weight);
    }
    static void weightedKeys(const SAnimation& animation, s32 keyA, s32 keyB, f32 ratio, Value& out, f32 weight)
    {
        turnAboutY(floatBetween(animation, keyA, keyB, ratio), out, weight);
    }
    static void blend(const Value* values, const f32* weights, s32 count, Value& out)
    {
        blendRotations(values, weights, count, out);
    }
    static void weightedBlend(const Value* values, const f32* weights, s32 count, Value& out, f32 weight)
    {
        blendRotationsInto(values, weights, count, out, weight);
    }
};

using CQuaternionEx = TAnimationTrackEx<QuaternionKind>;
using CQuaternionAngleEx = TAnimationTrackEx<QuaternionAngleKind>;
using CQuaternion = TAnimationTrack<QuaternionKind>;
using CQuaternionAngle = TAnimationTrack<QuaternionAngleKind>;

} // namespace animation_track
} // namespace collada
} // namespace engine
