#pragma once
// The packed layout of process-buffer vertices: position (3 f32, only when
// bit 0x1 is in the mask), normal (3 f32), colour (4 bytes) and each texture
// unit (2 f32), back to back in that order.

#include "EngineTypes.h"
#include "video/S3DVertexComponentArrays.h"

namespace engine {
namespace video {
namespace detail {

// The vertex size of the mask's layout; each present component's pointer
// field receives its offset in the vertex.
u32 getStrides(u32 mask, S3DVertexComponentArrays& arrays);
// Turns the offsets of getStrides into addresses from base and sets every
// present component's stride.
void assignPointers(unsigned char* base, u32 stride, u32 mask, S3DVertexComponentArrays& arrays);

} // namespace detail
} // namespace video
} // namespace engine
