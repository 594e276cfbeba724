#include "CQuaternion.h"

namespace engine {
namespace collada {
namespace animation_track {

void blendRotations(const core::quaternion* values, const f32* weights, s32 count, core::quaternion& out)
{
    if (count <= 0)
        return;
    if (count == 1) {
        out = values[0];
        return;
    }
    if (count == 2) {
        if (weights[1] == 0.0f)
            out = values[0];
        else if (weights[1] == 1.0f)
            out = values[1];
        else
            out.slerp(values[0], values[1], weights[1] / (weights[1] + weights[0]));
        return;
    }
    s32 first = 0;
    while (first < count && weights[first] == 0.0f)
        ++first;
    if (first == count) {
        out.makeIdentity();
        return;
    }
    core::quaternion q = values[first];
    f32 total = weights[first];
    // A first weight of exactly 1 takes the whole blend.
    for (s32 j = total == 1.0f ? count : first + 1; j < count; ++j) {
        if (weights[j] == 0.0f)
            continue;
        total += weights[j];
        q.slerp(q, values[j], weights[j] / total);
    }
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
