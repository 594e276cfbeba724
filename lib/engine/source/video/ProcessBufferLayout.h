#pragma once
// The packed interleaved vertex layout of a component mask (E_VERTEX_ATTRIBUTE
// bits): position (3 f32), normal (3 f32), colour (4 bytes), then texture
// units 0 and 1 (2 f32 each), each present component directly after the
// previous one. The batch buffers and the driver's per-frame process buffers
// lay out their vertices this way.

#include "EngineTypes.h"
#include "video/S3DVertexComponentArrays.h"

namespace engine {
namespace video {

namespace detail {

// Components in layout order, as indexes of getComponentOffsets.
enum E_LAYOUT_COMPONENT : u32
{
    ELC_POSITION = 0,
    ELC_NORMAL,
    ELC_COLOR,
    ELC_TEXCOORD0,
    ELC_TEXCOORD1,
    ELC_COUNT
};

// Marks a component that the mask leaves out.
constexpr u32 NoComponent = 0xFFFFFFFF;

// The byte offset of every component of mask (NoComponent for the absent
// ones) and, as the result, the vertex size.
u32 getComponentOffsets(u32 mask, u32 offsets[ELC_COUNT]);

// The vertex size for mask, with the position present only when bit 0x1 is
// set. Each present component is typed (float, colours unsigned bytes) and
// its byte offset stored in its descriptor's pointer field, for
// assignPointers to turn into an address. Masks 1 and 3 (positions,
// positions and normals) only set the strides; assignPointers does the rest.
u32 getStrides(u32 mask, S3DVertexComponentArrays& arrays);

// Turns the offsets that getStrides stored into addresses from base (which
// may point below its block, re-based for a first vertex above 0) and gives
// every present component the stride.
void assignPointers(unsigned char* base, u32 stride, u32 mask, S3DVertexComponentArrays& arrays);

} // namespace detail
} // namespace video
} // namespace engine
