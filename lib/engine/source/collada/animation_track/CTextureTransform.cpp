/*
 * Evaluates animated texture transforms, blends them by weight and writes them into a material as
 * a texture matrix. Evaluation starts from the record's rest transform, or the identity, and lets
 * each channel overwrite one float. The unbound track does the work through static helpers; the
 * bound track forwards to its single instance, adding its own record where a time is evaluated.
 * Values cross the virtual interface as untyped pointers, so callers must pass the struct and
 * material types cast to here.
 */
#include "CTextureTransform.h"

#include "../AnimationKeys.h"
#include "video/SMaterial.h"

#include <cmath>
#include <cstring>

namespace engine {
namespace collada {
namespace animation_track {

namespace {

constexpr STextureTransform Identity{ 0.0f, 0.0f, 0.0f, 1.0f, 1.0f };
// Five floats of 4 bytes each: 20 / 4 = 5.
constexpr u32 Components = sizeof(STextureTransform) / sizeof(f32);

// Treats the struct as an array starting at offsetU, so its fields must stay floats, without gaps,
// in channel order.
f32* components(STextureTransform& transform)
{
    return &transform.offsetU;
}

const f32* components(const STextureTransform& transform)
{
    return &transform.offsetU;
}

// The sampler's value at time, searched and interpolated on its own.
f32 valueAt(const SSampler& sampler, s32 time, bool interpolate)
{
    const SKeyPosition at = locateKey(sampler, time, interpolate);
    // Between two keys, the key and its successor are mixed by the ratio; otherwise the key's
    // single float is taken as it is.
    return at.between ? floatBetween(sampler, at.key, at.key + 1, at.ratio) : *keyData<f32>(sampler, at.key, 1);
}

} // namespace

CTextureTransformEx& CTextureTransformEx::getInstance()
{
    static CTextureTransformEx s_Instance;
    return s_Instance;
}

void CTextureTransformEx::evaluate(const SAnimation& animation, s32 time, bool interpolate, STextureTransform& out)
{
    // The rest value is copied as raw bytes, so it must hold five floats in the struct's order.
    if (animation.restValue)
        std::memcpy(&out, animation.restValue.get(), sizeof out);
    else
        out = Identity;
    for (s32 i = 0; i < animation.channels.count; ++i) {
        // The low byte names the component: 1 offset u .. 5 scale v.
        const u32 component = u32(animation.channels[i].type) & 0xFF;
        // Type byte 3 writes index 2, the rotation. Bytes outside 1 to 5 are skipped, and if two
        // channels name the same component, the later one wins.
        if (component >= 1 && component <= Components)
            components(out)[component - 1] = valueAt(animation.samplers[i], time, interpolate);
    }
}

// The rotation turns to radians with the constant 3.141596, as the files'
// exporter expects. The matrix is not flagged as the identity.
core::matrix4 CTextureTransformEx::toMatrix(const STextureTransform& transform)
{
    // 90 degrees becomes 90 / 180 * 3.141596 = 1.570798.
    const f32 radians = transform.rotation / 180.0f * 3.141596f;
    core::matrix4 matrix(core::matrix4::EM4CONST_NOTHING);
    matrix.buildTextureTransform(radians, core::vector2df(0.5f, 0.5f),
                                 core::vector2df(transform.offsetU, transform.offsetV),
                                 core::vector2df(transform.scaleU, transform.scaleV));
    return matrix;
}

void CTextureTransformEx::write(const STextureTransform& transform, video::SMaterial& material)
{
    material.setTextureMatrix(0, toMatrix(transform));
}

void CTextureTransformEx::blend(const STextureTransform* values, const f32* weights, s32 count, STextureTransform& out)
{
    if (count <= 0) {
        out = Identity;
        return;
    }
    // Weights are not normalised: 0.5 and 0.25 on two scales of 1 give 0.75. Summing apart from
    // out lets out be one of the values.
    STextureTransform sum{};
    for (s32 i = 0; i < count; ++i)
        for (u32 c = 0; c < Components; ++c)
            components(sum)[c] += weights[i] * components(values[i])[c];
    out = sum;
}

void CTextureTransformEx::getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const
{
    blend(static_cast<const STextureTransform*>(values), weights, count, *static_cast<STextureTransform*>(out));
}

// An empty blend still writes to the material: it gets the matrix of the identity transform.
void CTextureTransformEx::applyBlendedValue(const void* values, const f32* weights, s32 count, void* target) const
{
    STextureTransform blended;
    blend(static_cast<const STextureTransform*>(values), weights, count, blended);
    write(blended, *static_cast<video::SMaterial*>(target));
}

void CTextureTransformEx::getValue(const SAnimation& animation, s32 time, void* out, s32&, bool interpolate) const
{
    evaluate(animation, time, interpolate, *static_cast<STextureTransform*>(out));
}

void CTextureTransformEx::applyValue(const SAnimation& animation, s32 time, void* target, s32&, bool interpolate) const
{
    // Needs no initial value, since evaluate fills all five floats before any channel is read.
    STextureTransform transform;
    evaluate(animation, time, interpolate, transform);
    write(transform, *static_cast<video::SMaterial*>(target));
}

void CTextureTransformEx::applyValue(const void* value, void* target) const
{
    write(*static_cast<const STextureTransform*>(value), *static_cast<video::SMaterial*>(target));
}

void CTextureTransform::getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const
{
    CTextureTransformEx::getInstance().getBlendedValue(values, weights, count, out);
}

void CTextureTransform::applyBlendedValue(const void* values, const f32* weights, s32 count, void* target)
{
    CTextureTransformEx::getInstance().applyBlendedValue(values, weights, count, target);
}

// Passes the record this track is bound to; the blend forms above need none, as their values are
// already evaluated.
void CTextureTransform::applyValue(s32 time, void* target, s32& hint, bool interpolate) const
{
    CTextureTransformEx::getInstance().applyValue(*Animation, time, target, hint, interpolate);
}

} // namespace animation_track
} // namespace collada
} // namespace engine
