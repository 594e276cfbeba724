/*
 * Blends light colours by feeding a linear mix of all four channels to the shared running mean.
 */
#include "CLightColor.h"

#include "core/engineMath.h"

namespace engine {
namespace collada {
namespace animation_track {

namespace {

video::SColorf mix(const video::SColorf& from, const video::SColorf& to, f32 t)
{
    const f32 s = 1.0f - t;
    return video::SColorf(from.r * s + to.r * t, from.g * s + to.g * t, from.b * s + to.b * t, from.a * s + to.a * t);
}

} // namespace

void blendLightColors(const video::SColorf* values, const f32* weights, s32 count, video::SColorf& out)
{
    blendRunningMean(values, weights, count, out, [](const video::SColorf& mean, const video::SColorf& value, f32 t) {
        // Negative weights can push the ratio out of range: weights 1 and -0.5 give -0.5 / 0.5 =
        // -1, clamped to 0.
        return mix(mean, value, core::clamp(t, 0.0f, 1.0f));
    });
}

} // namespace animation_track
} // namespace collada
} // namespace engine
