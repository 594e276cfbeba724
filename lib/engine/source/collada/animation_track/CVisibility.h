#pragma once
// Node visibility: a key of 1.0 or more means visible; the value is a 32-bit
// truth value (0 or 1) and the target a scene node, set through setVisible.
// Two keys never interpolate: the first decides.

#include "../TAnimationTrack.h"
#include "scene/ISceneNode.h"

namespace engine {
namespace collada {
namespace animation_track {

struct VisibilityKind : KindDefaults<u32, scene::ISceneNode>
{
    static constexpr STrackLayout Layout{ 4, 1 };

    static void key(const SAnimation& animation, s32 k, Value& out) { out = *keyData<f32>(animation, k, 1) >= 1.0f; }
    static void keys(const SAnimation& animation, s32 keyA, s32, f32, Value& out) { key(animation, keyA, out); }
    // Hidden when any value with a weight is hidden.
    static void blend(const Value* values, const f32* weights, s32 count, Value& out)
    {
        out = 1;
        for (s32 i = 0; i < count; ++i)
            if (values[i] == 0 && weights[i] != 0.0f) {
                out = 0;
                return;
            }
    }
    // A value's first byte decides, as retrieve writes only that one.
    static void apply(const Value& value, Target& node) { node.setVisible(*reinterpret_cast<const u8*>(&value) != 0); }
    static void retrieve(Target& node, Value& out) { *reinterpret_cast<u8*>(&out) = node.getVisibility() != 0; }
};

using CVisibilityEx = TAnimationTrackEx<VisibilityKind>;
using CVisibility = TAnimationTrack<VisibilityKind>;

} // namespace animation_track
} // namespace collada
} // namespace engine
