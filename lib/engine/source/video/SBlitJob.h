#pragma once
// One rectangular blit as the blitters see it: first pixels, size and pitches.

#include "EngineTypes.h"

namespace engine {
namespace video {

struct SBlitJob
{
    u32 Argb = 0; // the modulating colour of colour blends, an A8R8G8B8 word
    const void* Src = nullptr;
    void* Dst = nullptr;
    u32 Width = 0;
    u32 Height = 0;
    u32 SrcPitch = 0;
    u32 DstPitch = 0;
    u32 SrcPixelMul = 0; // bytes per source pixel
    u32 DstPixelMul = 0; // bytes per destination pixel
};

} // namespace video
} // namespace engine
