/*
 * Gives tracks their default behaviour: applying a value means computing it straight into the
 * target's memory. A track whose target needs more than a plain write has to replace the apply
 * methods, not just the get methods.
 */
#include "collada/IAnimationTrackEx.h"

namespace engine {
namespace collada {

void IAnimationTrackEx::applyBlendedValue(const void* values, const f32* weights, s32 count, void* target) const
{
    getBlendedValue(values, weights, count, target);
}

void IAnimationTrackEx::applyKeyBasedValue(const SAnimation& animation, s32 keyA, s32 keyB, f32 ratio,
                                           void* target) const
{
    getKeyBasedValue(animation, keyA, keyB, ratio, target);
}

void IAnimationTrackEx::applyKeyBasedValue(const SAnimation& animation, s32 key, void* target) const
{
    getKeyBasedValue(animation, key, target);
}

// The overloads with a trailing f32 do nothing here, so the target keeps its old content. The
// apply methods above call the overloads without it.
void IAnimationTrackEx::getBlendedValue(const void*, const f32*, s32, void*, f32) const { }
void IAnimationTrackEx::getKeyBasedValue(const SAnimation&, s32, s32, f32, void*, f32) const { }
void IAnimationTrackEx::getKeyBasedValue(const SAnimation&, s32, void*, f32) const { }
void IAnimationTrackEx::applyBlendedValue(const void*, const f32*, s32, void*, f32) const { }
void IAnimationTrackEx::applyKeyBasedValue(const SAnimation&, s32, s32, f32, void*, f32) const { }
void IAnimationTrackEx::applyKeyBasedValue(const SAnimation&, s32, void*, f32) const { }

} // namespace collada
} // namespace engine
