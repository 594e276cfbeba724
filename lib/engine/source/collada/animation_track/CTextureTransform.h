#pragma once
// Animated texture transforms. The value is five floats (offset u and v,
// rotation in degrees, scale u and v); the record holds one channel per
// animated component, each with the sampler of its index, and its rest
// value is the rest transform (without one: offsets and rotation 0, scales
// 1). A value is written into a material as the texture matrix of its first
// layer, which rotates about the texture's centre. Only the forms that
// evaluate every channel at a time do anything: the key-based forms and
// the bound getValue forms do nothing.

#include "../AnimationKeys.h"
#include "collada/CAnimationTrack.h"
#include "collada/CAnimationTrackEx.h"
#include "core/CMatrix4.h"

namespace engine {
namespace video {
class SMaterial;
}
namespace collada {
namespace animation_track {

struct STextureTransform
{
    f32 offsetU;
    f32 offsetV;
    f32 rotation;
    f32 scaleU;
    f32 scaleV;
};

class CTextureTransformEx final : public CAnimationTrackEx
{
public:
    static CTextureTransformEx& getInstance();

    // The transform at time: the rest transform with each channel's
    // component replaced by its sampler's value (each sampler searched and
    // interpolated on its own).
    static void evaluate(const SAnimation& animation, s32 time, bool interpolate, STextureTransform& out);
    static core::matrix4 toMatrix(const STextureTransform& transform);
    static void write(const STextureTransform& transform, video::SMaterial& material);
    // The weighted sum per component; no values give the identity.
    static void blend(const STextureTransform* values, const f32* weights, s32 count, STextureTransform& out);

    s32 getValueSize() const override { return s32(sizeof(STextureTransform)); }
    void getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const override;
    void applyBlendedValue(const void* values, const f32* weights, s32 count, void* target) const override;
    void getKeyBasedValue(const SAnimation&, s32, s32, f32, void*) const override { }
    void getKeyBasedValue(const SAnimation&, s32, void*) const override { }
    // hint is not written.
    void getValue(const SAnimation& animation, s32 time, void* out, s32& hint, bool interpolate) const override;
    void applyValue(const SAnimation& animation, s32 time, void* target, s32& hint, bool interpolate) const override;
    void applyValue(const void* value, void* target) const override;
    void retrieveValue(void*, void*) const override { }
    using CAnimationTrackEx::applyBlendedValue;
    using CAnimationTrackEx::applyValue;
    using CAnimationTrackEx::getKeyBasedValue;
    using CAnimationTrackEx::getValue;

private:
    CTextureTransformEx() = default;
};

class CTextureTransform : public CAnimationTrack
{
public:
    static constexpr STrackLayout Layout{ 4, 1, true, sizeof(STextureTransform) };

    explicit CTextureTransform(SAnimation& animation) : CAnimationTrack(animation) { }

    s32 getValueSize() const override { return s32(sizeof(STextureTransform)); }
    void getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const override;
    // Writes the blend into the material.
    void applyBlendedValue(const void* values, const f32* weights, s32 count, void* target) override;
    void getKeyBasedValue(s32, s32, f32, void*) const override { }
    void getKeyBasedValue(s32, void*) const override { }
    IAnimationTrackEx* getAnimationTrackEx() const override { return &CTextureTransformEx::getInstance(); }
    void getValue(s32, void*, bool) const override { }
    void getValue(s32, void*, s32&, bool) const override { }
    void getValue(s32, void*, f32, bool) const override { }
    void getValue(s32, void*, s32&, f32, bool) const override { }
    // hint is not written.
    void applyValue(s32 time, void* target, s32& hint, bool interpolate) const override;
    using CAnimationTrack::applyBlendedValue;
    using CAnimationTrack::applyValue;
    using CAnimationTrack::getKeyBasedValue;
};

} // namespace animation_track
} // namespace collada
} // namespace engine
