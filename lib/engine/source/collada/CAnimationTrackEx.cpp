/*
 * Samples animated values from an SAnimation that the caller supplies with each call, so the same
 * object can serve several animations. The getValue and applyValue overloads reduce to evaluate:
 * the apply flag tells buffer from target, a null weight means unweighted, and the overloads with
 * a hint store the result there.
 */
#include "collada/CAnimationTrackEx.h"

#include "AnimationKeys.h"

#include <cstring>

namespace engine {
namespace collada {

s32 CAnimationTrackEx::evaluate(const SAnimation& animation, s32 time, void* io, bool apply, const f32* weight,
                                bool interpolate) const
{
    // animation goes in twice: in the place where CAnimationTrack passes its own member, and once
    // more as a last argument that the call there does not have.
    return evaluateKeys(*this, animation, time, io, apply, weight, interpolate, animation);
}

void CAnimationTrackEx::getValue(const SAnimation& animation, s32 time, void* out, bool interpolate) const
{
    evaluate(animation, time, out, false, nullptr, interpolate);
}

void CAnimationTrackEx::applyValue(const SAnimation& animation, s32 time, void* target, bool interpolate) const
{
    evaluate(animation, time, target, true, nullptr, interpolate);
}

void CAnimationTrackEx::getValue(const SAnimation& animation, s32 time, void* out, s32& hint, bool interpolate) const
{
    // The old content of hint is overwritten without being read.
    hint = evaluate(animation, time, out, false, nullptr, interpolate);
}

void CAnimationTrackEx::applyValue(const SAnimation& animation, s32 time, void* target, s32& hint,
                                   bool interpolate) const
{
    hint = evaluate(animation, time, target, true, nullptr, interpolate);
}

void CAnimationTrackEx::getValue(const SAnimation& animation, s32 time, void* out, f32 weight, bool interpolate) const
{
    evaluate(animation, time, out, false, &weight, interpolate);
}

void CAnimationTrackEx::getValue(const SAnimation& animation, s32 time, void* out, s32& hint, f32 weight,
                                 bool interpolate) const
{
    hint = evaluate(animation, time, out, false, &weight, interpolate);
}

void CAnimationTrackEx::applyValue(const SAnimation& animation, s32 time, void* target, f32 weight,
                                   bool interpolate) const
{
    evaluate(animation, time, target, true, &weight, interpolate);
}

void CAnimationTrackEx::applyValue(const SAnimation& animation, s32 time, void* target, s32& hint, f32 weight,
                                   bool interpolate) const
{
    hint = evaluate(animation, time, target, true, &weight, interpolate);
}

void CAnimationTrackEx::retrieveValue(void* target, void* out) const
{
    // target is the source here and out the destination. Both must span at least getValueSize()
    // bytes and must not overlap, since memcpy does not allow it.
    std::memcpy(out, target, size_t(getValueSize()));
}

} // namespace collada
} // namespace engine
