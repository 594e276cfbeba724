/*
 * Samples one animated value over time, either into a buffer (getValue) or into a live target
 * (applyValue). Both families end in evaluate, which hands the track and its Animation to
 * evaluateKeys and differs only in the apply flag, the optional weight and what becomes of the
 * result. The blend and key helpers without a weight make no difference between buffer and target:
 * apply simply forwards to get.
 */
#include "collada/CAnimationTrack.h"

#include "AnimationKeys.h"

namespace engine {
namespace collada {

void CAnimationTrack::applyBlendedValue(const void* values, const f32* weights, s32 count, void* target)
{
    getBlendedValue(values, weights, count, target);
}

void CAnimationTrack::applyKeyBasedValue(s32 keyA, s32 keyB, f32 ratio, void* target) const
{
    getKeyBasedValue(keyA, keyB, ratio, target);
}

void CAnimationTrack::applyKeyBasedValue(s32 key, void* target) const
{
    getKeyBasedValue(key, target);
}

// Leaves the output untouched, and with it the target of the weighted applyBlendedValue below
// whenever this body is the one that runs.
void CAnimationTrack::getBlendedValue(const void*, const f32*, s32, void*, f32) const { }

void CAnimationTrack::applyBlendedValue(const void* values, const f32* weights, s32 count, void* target, f32 weight)
{
    getBlendedValue(values, weights, count, target, weight);
}

void CAnimationTrack::getKeyBasedValue(s32, s32, f32, void*, f32) const { }
void CAnimationTrack::applyKeyBasedValue(s32, s32, f32, void*, f32) const { }
void CAnimationTrack::getKeyBasedValue(s32, void*, f32) const { }
void CAnimationTrack::applyKeyBasedValue(s32, void*, f32) const { }

// Animation must be set before the first call, as it is dereferenced here.
s32 CAnimationTrack::evaluate(s32 time, void* io, bool apply, const f32* weight, bool interpolate) const
{
    return evaluateKeys(*this, *Animation, time, io, apply, weight, interpolate);
}

void CAnimationTrack::getValue(s32 time, void* out, bool interpolate) const
{
    evaluate(time, out, false, nullptr, interpolate);
}

void CAnimationTrack::applyValue(s32 time, void* target, bool interpolate) const
{
    evaluate(time, target, true, nullptr, interpolate);
}

void CAnimationTrack::getValue(s32 time, void* out, s32& hint, bool interpolate) const
{
    // hint is output only: the value passed in is not read.
    hint = evaluate(time, out, false, nullptr, interpolate);
}

void CAnimationTrack::applyValue(s32 time, void* target, s32& hint, bool interpolate) const
{
    hint = evaluate(time, target, true, nullptr, interpolate);
}

void CAnimationTrack::getValue(s32 time, void* out, f32 weight, bool interpolate) const
{
    // A null pointer stands for "no weight", hence the address. It points at this call's own
    // parameter, so it must not be kept beyond the call.
    evaluate(time, out, false, &weight, interpolate);
}

void CAnimationTrack::applyValue(s32 time, void* target, f32 weight, bool interpolate) const
{
    evaluate(time, target, true, &weight, interpolate);
}

void CAnimationTrack::getValue(s32 time, void* out, s32& hint, f32 weight, bool interpolate) const
{
    hint = evaluate(time, out, false, &weight, interpolate);
}

void CAnimationTrack::applyValue(s32 time, void* target, s32& hint, f32 weight, bool interpolate) const
{
    hint = evaluate(time, target, true, &weight, interpolate);
}

} // namespace collada
} // namespace engine
