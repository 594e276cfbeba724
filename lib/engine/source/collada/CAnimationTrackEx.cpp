#include "collada/CAnimationTrackEx.h"

#include "AnimationKeys.h"

#include <cstring>

namespace engine {
namespace collada {

s32 CAnimationTrackEx::evaluate(const SAnimation& animation, s32 time, s32 guess, void* io, bool apply,
                                const f32* weight, bool interpolate) const
{
    return evaluateKeys(*this, animation, time, guess, io, apply, weight, interpolate, animation);
}

void CAnimationTrackEx::getValue(const SAnimation& animation, s32 time, void* out, bool interpolate) const
{
    evaluate(animation, time, -1, out, false, nullptr, interpolate);
}

void CAnimationTrackEx::applyValue(const SAnimation& animation, s32 time, void* target, bool interpolate) const
{
    evaluate(animation, time, -1, target, true, nullptr, interpolate);
}

void CAnimationTrackEx::getValue(const SAnimation& animation, s32 time, void* out, s32& hint, bool interpolate) const
{
    hint = evaluate(animation, time, hint, out, false, nullptr, interpolate);
}

void CAnimationTrackEx::applyValue(const SAnimation& animation, s32 time, void* target, s32& hint,
                                   bool interpolate) const
{
    hint = evaluate(animation, time, hint, target, true, nullptr, interpolate);
}

void CAnimationTrackEx::getValue(const SAnimation& animation, s32 time, void* out, f32 weight, bool interpolate) const
{
    evaluate(animation, time, -1, out, false, &weight, interpolate);
}

void CAnimationTrackEx::getValue(const SAnimation& animation, s32 time, void* out, s32& hint, f32 weight,
                                 bool interpolate) const
{
    hint = evaluate(animation, time, hint, out, false, &weight, interpolate);
}

void CAnimationTrackEx::applyValue(const SAnimation& animation, s32 time, void* target, f32 weight,
                                   bool interpolate) const
{
    evaluate(animation, time, -1, target, true, &weight, interpolate);
}

void CAnimationTrackEx::applyValue(const SAnimation& animation, s32 time, void* target, s32& hint, f32 weight,
                                   bool interpolate) const
{
    hint = evaluate(animation, time, hint, target, true, &weight, interpolate);
}

void CAnimationTrackEx::retrieveValue(void* target, void* out) const
{
    std::memcpy(out, target, size_t(getValueSize()));
}

} // namespace collada
} // namespace engine
