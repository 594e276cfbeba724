#pragma once
// The bound and the stateless form of a track kind, generated from one kind
// description so that both compute the same values. A kind is a struct of
// static members (KindDefaults gives the common ones):
//   Value, Target             what a value buffer holds; what apply writes
//   Layout                    what it reads of a record (STrackLayout)
//   Weighted, WeightedEx      whether the bound / stateless form has the
//                             weighted get forms
//   key(animation, k, out), keys(animation, a, b, ratio, out)
//   blend(values, weights, count, out)
//   apply(value, target), retrieve(target, out)
//   weightedKey, weightedKeys, weightedBlend (the weighted kinds)
// Where Value is Target the apply forms compute straight into the target;
// otherwise they start from the target's value and write the result through
// apply, which uses the target's own setters (visibility, material colours).

#include "AnimationKeys.h"
#include "collada/CAnimationTrack.h"
#include "collada/CAnimationTrackEx.h"

#include <cstring>
#include <type_traits>

namespace engine {
namespace collada {
namespace animation_track {

template <class V, class T = V>
struct KindDefaults
{
    using Value = V;
    using Target = T;
    static constexpr bool Weighted = false;
    static constexpr bool WeightedEx = false;

    static void blend(const Value*, const f32*, s32, Value&) { }
    static void apply(const Value& value, Target& target) { target = value; }
    static void retrieve(Target& target, Value& out) { std::memcpy(static_cast<void*>(&out), &target, sizeof(Value)); }
};

// How the running weighted mean mixes count values by these weights, told
// in order: start(i) begins with values[i], then each step(j, t) moves the
// mean towards values[j] by t = w / (sum of the weights so far). Values of
// weight 0 are skipped; of two values, one of weight 0 gives the other
// unchanged. Nothing is told for no values.
template <class Start, class Step>
void walkRunningMean(const f32* weights, s32 count, Start start, Step step)
{
    if (count <= 0)
        return;
    if (count == 2 && (weights[0] == 0.0f || weights[1] == 0.0f)) {
        start(weights[0] == 0.0f ? 1 : 0);
        return;
    }
    start(0);
    f32 total = weights[0];
    for (s32 i = 1; i < count; ++i) {
        if (weights[i] == 0.0f)
            continue;
        total += weights[i];
        step(i, weights[i] / total);
    }
}

// The running weighted mean most kinds blend with: mix(current, value, t)
// moves current towards value by t, as walkRunningMean tells. No values
// write nothing.
template <class V, class Mix>
void blendRunningMean(const V* values, const f32* weights, s32 count, V& out, Mix mix)
{
    if (count <= 0)
        return;
    V mean = values[0];
    walkRunningMean(
        weights, count, [&](s32 i) { mean = values[i]; }, [&](s32 j, f32 t) { mean = mix(mean, values[j], t); });
    out = mean;
}

// The operations of a kind over untyped buffers, shared by both forms.
template <class Kind>
struct TKindOps
{
    using Value = typename Kind::Value;
    using Target = typename Kind::Target;

    static Value& value(void* out) { return *static_cast<Value*>(out); }
    static const Value* values(const void* values) { return static_cast<const Value*>(values); }

    template <class Op>
    static void applyThrough(void* target, Op op)
    {
        Target& to = *static_cast<Target*>(target);
        if constexpr (std::is_same_v<Value, Target>) {
            op(to);
        } else {
            Value v{};
            Kind::retrieve(to, v);
            op(v);
            Kind::apply(v, to);
        }
    }
    static void applyKey(const SAnimation& animation, s32 key, void* target)
    {
        applyThrough(target, [&](Value& v) { Kind::key(animation, key, v); });
    }
    static void applyKeys(const SAnimation& animation, s32 keyA, s32 keyB, f32 ratio, void* target)
    {
        applyThrough(target, [&](Value& v) { Kind::keys(animation, keyA, keyB, ratio, v); });
    }
    static void applyBlend(const void* blended, const f32* weights, s32 count, void* target)
    {
        applyThrough(target, [&](Value& v) { Kind::blend(values(blended), weights, count, v); });
    }
};

template <class Kind>
class TAnimationTrackEx;

// The bound form; Ex is the stateless form it hands out (void: none).
template <class Kind, class Ex = TAnimationTrackEx<Kind>>
class TAnimationTrack : public CAnimationTrack
{
    using Ops = TKindOps<Kind>;

public:
    static constexpr STrackLayout Layout = Kind::Layout;

    explicit TAnimationTrack(SAnimation& animation) : CAnimationTrack(animation) { }

    s32 getValueSize() const override { return s32(sizeof(typename Kind::Value)); }
    void getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const override
    {
        Kind::blend(Ops::values(values), weights, count, Ops::value(out));
    }
    void applyBlendedValue(const void* values, const f32* weights, s32 count, void* target) override
    {
        Ops::applyBlend(values, weights, count, target);
    }
    void getKeyBasedValue(s32 keyA, s32 keyB, f32 ratio, void* out) const override
    {
        Kind::keys(*Animation, keyA, keyB, ratio, Ops::value(out));
    }
    void applyKeyBasedValue(s32 keyA, s32 keyB, f32 ratio, void* target) const override
    {
        Ops::applyKeys(*Animation, keyA, keyB, ratio, target);
    }
    void getKeyBasedValue(s32 key, void* out) const override { Kind::key(*Animation, key, Ops::value(out)); }
    void applyKeyBasedValue(s32 key, void* target) const override { Ops::applyKey(*Animation, key, target); }
    void getBlendedValue(const void* values, const f32* weights, s32 count, void* out, f32 weight) const override
    {
        if constexpr (Kind::Weighted)
            Kind::weightedBlend(Ops::values(values), weights, count, Ops::value(out), weight);
    }
    void getKeyBasedValue(s32 keyA, s32 keyB, f32 ratio, void* out, f32 weight) const override
    {
        if constexpr (Kind::Weighted)
            Kind::weightedKeys(*Animation, keyA, keyB, ratio, Ops::value(out), weight);
    }
    void getKeyBasedValue(s32 key, void* out, f32 weight) const override
    {
        if constexpr (Kind::Weighted)
            Kind::weightedKey(*Animation, key, Ops::value(out), weight);
    }
    IAnimationTrackEx* getAnimationTrackEx() const override
    {
        if constexpr (std::is_void_v<Ex>)
            return nullptr;
        else
            return &Ex::getInstance();
    }
    using CAnimationTrack::applyBlendedValue;
    using CAnimationTrack::applyKeyBasedValue;
};

// The stateless form: one instance, made on first use.
template <class Kind>
class TAnimationTrackEx final : public CAnimationTrackEx
{
    using Ops = TKindOps<Kind>;

public:
    static TAnimationTrackEx& getInstance()
    {
        static TAnimationTrackEx s_Instance;
        return s_Instance;
    }

    s32 getValueSize() const override { return s32(sizeof(typename Kind::Value)); }
    void getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const override
    {
        Kind::blend(Ops::values(values), weights, count, Ops::value(out));
    }
    void applyBlendedValue(const void* values, const f32* weights, s32 count, void* target) const override
    {
        Ops::applyBlend(values, weights, count, target);
    }
    void getKeyBasedValue(const SAnimation& animation, s32 keyA, s32 keyB, f32 ratio, void* out) const override
    {
        Kind::keys(animation, keyA, keyB, ratio, Ops::value(out));
    }
    void getKeyBasedValue(const SAnimation& animation, s32 key, void* out) const override
    {
        Kind::key(animation, key, Ops::value(out));
    }
    void getBlendedValue(const void* values, const f32* weights, s32 count, void* out, f32 weight) const override
    {
        if constexpr (Kind::WeightedEx)
            Kind::weightedBlend(Ops::values(values), weights, count, Ops::value(out), weight);
    }
    void getKeyBasedValue(const SAnimation& animation, s32 keyA, s32 keyB, f32 ratio, void* out,
                          f32 weight) const override
    {
        if constexpr (Kind::WeightedEx)
            Kind::weightedKeys(animation, keyA, keyB, ratio, Ops::value(out), weight);
    }
    void getKeyBasedValue(const SAnimation& animation, s32 key, void* out, f32 weight) const override
    {
        if constexpr (Kind::WeightedEx)
            Kind::weightedKey(animation, key, Ops::value(out), weight);
    }
    void applyKeyBasedValue(const SAnimation& animation, s32 keyA, s32 keyB, f32 ratio, void* target) const override
    {
        Ops::applyKeys(animation, keyA, keyB, ratio, target);
    }
    void applyKeyBasedValue(const SAnimation& animation, s32 key, void* target) const override
    {
        Ops::applyKey(animation, key, target);
    }
    void applyValue(const void* value, void* target) const override
    {
        Kind::apply(*static_cast<const typename Kind::Value*>(value), *static_cast<typename Kind::Target*>(target));
    }
    void retrieveValue(void* target, void* out) const override
    {
        Kind::retrieve(*static_cast<typename Kind::Target*>(target), Ops::value(out));
    }
    using CAnimationTrackEx::applyBlendedValue;
    using CAnimationTrackEx::applyKeyBasedValue;
    using CAnimationTrackEx::applyValue;

private:
    TAnimationTrackEx() = default;
};

} // namespace animation_track
} // namespace collada
} // namespace engine
