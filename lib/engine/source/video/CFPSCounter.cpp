#include "video/CFPSCounter.h"

#include <cmath>

namespace engine {
namespace video {

void CFPSCounter::registerFrame(u32 now, u32 primitives, u32 drawCalls, u32 drawCalls2D, u32 textureBindings)
{
    DrawCallsLast = drawCalls;
    DrawCalls2DLast = drawCalls2D;
    TextureBindingsLast = textureBindings;

    PrimitiveTotal += primitives;
    Primitive = primitives;
    ++FramesCounted;
    PrimitivesCounted += primitives;

    const u32 elapsed = now - StartTime;
    if (elapsed < WindowMs)
        return;

    // The reciprocal stays in single precision so that rates round as they
    // always have; the products are 64-bit so busy windows cannot wrap.
    const f32 reciprocal = 1.0f / f32(elapsed);
    FPS = s32(std::ceil(reciprocal * f32(u64(FramesCounted) * 1000u)));
    const f32 primitiveRate = std::ceil(reciprocal * f32(u64(PrimitivesCounted) * 1000u));
    PrimitiveAverage = primitiveRate < 4294967296.0f ? u32(primitiveRate) : 0xFFFFFFFFu;

    FramesCounted = 0;
    PrimitivesCounted = 0;
    StartTime = now;
}

} // namespace video
} // namespace engine
