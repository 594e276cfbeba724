#pragma once
// The blit dispatcher of engine images and the blitters behind it.

#include "EngineTypes.h"
#include "core/position2d.h"
#include "core/rect.h"
#include "video/EColorFormat.h"
#include "video/SBlitJob.h"

namespace engine {
namespace video {

class IImage;

enum EBLIT_OPERATION : s32
{
    EBO_COPY = 3,
    EBO_ALPHA_BLEND = 4,
    EBO_COLOR_BLEND = 5 // alpha blend modulated by a colour
};

class CBlitter
{
public:
    using Blitter = void (*)(const SBlitJob& job);

    // The blitter of an operation between two formats, or null when the
    // combination is not supported.
    static Blitter get(EBLIT_OPERATION operation, ECOLOR_FORMAT srcFormat, ECOLOR_FORMAT dstFormat);

    // Blits the source rectangle (the whole source when null) to position
    // (the origin when null) in the target, inside the clip rectangle (the
    // whole target when null). Rectangles reaching outside either image are
    // cut to it. Returns 1 when a blit ran, 0 for an unsupported combination
    // or an empty area. argb is the colour of EBO_COLOR_BLEND.
    static s32 blit(EBLIT_OPERATION operation, IImage* target, const core::rect<s32>* clipRect,
                    const core::position2d<s32>* position, IImage* source, const core::rect<s32>* sourceRect, u32 argb);

    // The blend of one A8R8G8B8 source pixel onto a destination pixel; the
    // result keeps the coverage of both ("over" for alpha).
    static u32 blend32(u32 src, u32 dst);
    // The source pixel modulated by an A8R8G8B8 colour, channel by channel.
    static u32 modulate32(u32 src, u32 argb);
};

} // namespace video
} // namespace engine
