/*
 * Blends weighted sets of vectors and mixes chosen components into an existing vector.
 */
#include "CPosition.h"

namespace engine {
namespace collada {
namespace animation_track {

void blendPositions(const core::vector3df* values, const f32* weights, s32 count, core::vector3df& out)
{
    blendRunningMean(values, weights, count, out, movePosition);
}

void blendVectors(const core::vector3df* values, const f32* weights, s32 count, core::vector3df& out)
{
    // Weights 1 and -1 sum to 0, so they must not reach the division below.
    const bool mixable = count == 2 && weights[0] + weights[1] != 0.0f;
    if (!mixable)
        return blendPositions(values, weights, count, out);
    // Weights 1 and 3 go 3 / 4 of the way to values[1].
    out = values[0] + (values[1] - values[0]) * (weights[1] / (weights[0] + weights[1]));
}

void mixComponents(core::vector3df& out, const core::vector3df& value, f32 weight, u32 first, u32 count)
{
    // Indexing from X reaches Y and Z, which must follow it in memory.
    f32* to = &out.X;
    const f32* from = &value.X;
    for (u32 i = first; i < first + count; ++i)
        to[i] = weight * from[i] + (1.0f - weight) * to[i];
}

} // namespace animation_track
} // namespace collada
} // namespace engine
