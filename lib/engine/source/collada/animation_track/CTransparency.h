#pragma once
// Material transparency: keys are opacities (0 to 1) that become the alpha
// byte of the material's diffuse colour. The value is a whole material: the
// key-based forms change the alpha of the material they are given, and
// mark the material only when the alpha changes. No blending.

#include "../TAnimationTrack.h"
#include "video/SMaterial.h"

namespace engine {
namespace collada {
namespace animation_track {

struct TransparencyKind : KindDefaults<video::SMaterial>
{
    static constexpr STrackLayout Layout{ 4, 1 };

    // The opacity times 255, truncated, kept to its low byte; below 0: 0.
    static u8 alphaOf(f32 opacity)
    {
        const f32 alpha = opacity * 255.0f;
        return alpha > 0.0f ? lowByteOfTruncated(alpha) : 0;
    }
    static void setOpacity(f32 opacity, Value& material)
    {
        video::SColor diffuse = material.getDiffuseColor();
        diffuse.setAlpha(alphaOf(opacity));
        material.setDiffuseColor(diffuse);
    }
    static void key(const SAnimation& animation, s32 k, Value& out) { setOpacity(*keyData<f32>(animation, k, 1), out); }
    static void keys(const SAnimation& animation, s32 keyA, s32 keyB, f32 ratio, Value& out)
    {
        setOpacity(floatBetween(animation, keyA, keyB, ratio), out);
    }
};

using CTransparencyEx = TAnimationTrackEx<TransparencyKind>;
using CTransparency = TAnimationTrack<TransparencyKind>;

} // namespace animation_track
} // namespace collada
} // namespace engine
