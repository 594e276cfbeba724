#pragma once
// Light colours: keys of three bytes R, G, B, each divided by 255 into the
// red, green and blue of an SColorf; the alpha of the value or the light is
// left as it is.

#include "../TAnimationTrack.h"
#include "video/SColorf.h"

namespace engine {
namespace collada {
namespace animation_track {

// Weighted running mix of all four floats (the other colour when one of
// two weights is 0; zero weights skipped).
void blendLightColors(const video::SColorf* values, const f32* weights, s32 count, video::SColorf& out);

struct LightColorKind : KindDefaults<video::SColorf>
{
    static constexpr STrackLayout Layout{ 1, 3 };

    static f32 channel(const SAnimation& animation, s32 k, u32 c) { return keyData<u8>(animation, k, 3)[c] / 255.0f; }
    static void key(const SAnimation& animation, s32 k, Value& out)
    {
        out.set(channel(animation, k, 0), channel(animation, k, 1), channel(animation, k, 2));
    }
    static void keys(const SAnimation& animation, s32 keyA, s32 keyB, f32 ratio, Value& out)
    {
        auto mix = [&](u32 c) {
            const f32 a = channel(animation, keyA, c);
            return a + ratio * (channel(animation, keyB, c) - a);
        };
        out.set(mix(0), mix(1), mix(2));
    }
    static void blend(const Value* values, const f32* weights, s32 count, Value& out)
    {
        blendLightColors(values, weights, count, out);
    }
};

using CLightColorEx = TAnimationTrackEx<LightColorKind>;
using CLightColor = TAnimationTrack<LightColorKind>;

} // namespace animation_track
} // namespace collada
} // namespace engine
