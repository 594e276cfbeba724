#pragma once
// Frame statistics: the last frame's counters, running totals and a frame
// rate averaged over windows of at least 1.5 seconds.

#include "EngineTypes.h"

namespace engine {
namespace video {

class CFPSCounter
{
public:
    // now: real-time clock in milliseconds; it may wrap past 2^32.
    void registerFrame(u32 now, u32 primitives, u32 drawCalls, u32 drawCalls2D, u32 textureBindings);

    s32 getFPS() const { return FPS; }
    u32 getPrimitive() const { return Primitive; }
    u32 getPrimitiveAverage() const { return PrimitiveAverage; }
    u32 getPrimitiveTotal() const { return PrimitiveTotal; }
    u32 getDrawCalls() const { return DrawCallsLast; }
    u32 getDrawCalls2D() const { return DrawCalls2DLast; }
    u32 getTextureBindings() const { return TextureBindingsLast; }

private:
    static constexpr u32 WindowMs = 1500;

    s32 FPS = 60;
    u32 Primitive = 0;
    u32 StartTime = 0;
    u32 FramesCounted = 0;
    u32 PrimitivesCounted = 0;
    u32 PrimitiveAverage = 0;
    u32 PrimitiveTotal = 0;
    u32 DrawCallsLast = 0;
    u32 DrawCalls2DLast = 0;
    u32 TextureBindingsLast = 0;
};

} // namespace video
} // namespace engine
