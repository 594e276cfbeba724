#include "CQuaternion.h"

namespace engine {
namespace collada {
namespace animation_track {

void blendRotations(const core::quaternion* values, const f32* weights, s32 count, core::quaternion& out)
{
    if (count <= 0)
        return;
    // Mixed apart from out, which may be one of the values.
    core::quaternion q;
    walkRotationBlend(
        weights, count, [&](s32 i) { q = i < 0 ? core::quaternion(0.0f, 0.0f, 0.0f, 1.0f) : values[i]; },
        [&](s32 j, f32 ratio) { q = slerpTowards(q, values[j], ratio); });
    out = q;
}

void blendRotationsInto(const core::quaternion* values, const f32* weights, s32 count, core::quaternion& out,
                        f32 weight)
{
    core::quaternion blended(0.0f, 0.0f, 0.0f, 1.0f);
    blendRotations(values, weights, count, blended);
    out.slerp(out, blended, weight);
}

} // namespace animation_track
} // namespace collada
} // namespace engine
