/*
 * Mixes packed colours byte by byte and blends weighted sets of them through a shared running
 * mean.
 */
#include "CMaterialColor.h"

#include "core/engineMath.h"

namespace engine {
namespace collada {
namespace animation_track {

video::SColor mixColors(video::SColor from, video::SColor to, f32 t)
{
    // A t of 1.5 counts as 1 and gives exactly to.
    const f32 x = core::clamp(t, 0.0f, 1.0f);
    video::SColor mixed;
    for (u32 b = 0; b < 4; ++b) {
        const f32 a = f32(colorByte(from, b));
        // Halfway from 10 to 21 is 15.5, stored as 15.
        setColorByte(mixed, b, u32(core::clamp(a + x * (f32(colorByte(to, b)) - a), 0.0f, 255.0f)));
    }
    return mixed;
}

void blendColors(const video::SColor* values, const f32* weights, s32 count, video::SColor& out)
{
    blendRunningMean(values, weights, count, out, mixColors);
}

} // namespace animation_track
} // namespace collada
} // namespace engine
