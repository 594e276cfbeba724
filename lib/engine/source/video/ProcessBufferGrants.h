#pragma once
// How a driver grants process memory for a mesh buffer's run-time vertices,
// shared by every driver that grants it: scratch memory from the
// process-buffer heap for one draw, or persistent memory kept in the
// buffer's binding between frames. The arrays' masked components are
// pointed so that vertex index start is the first vertex of the memory (the
// pointers may lie below their block); the layout is ProcessBufferLayout's.

#include "video/EDriverTypes.h"
#include "video/S3DVertexComponentArrays.h"

namespace engine {
namespace video {

class SProcessBufferBindingBase;

namespace detail {

// An address computed in integers, so that bases re-based below their
// block stay well defined.
u8* rebased(const void* base, s64 bytes);

// Scratch memory: EPBR_NONE when the binding already keeps memory of its
// own (persistent or compiled), EPBR_NOTHING for an empty range or mask,
// else EPBR_FILL.
u32 grantScratch(const SProcessBufferBindingBase* binding, u32 start, u32 end, u32 mask,
                 S3DVertexComponentArrays& arrays);
// Gives back scratch memory whose positions data points at (re-based as
// granted); null does nothing.
void releaseScratch(void* data, u32 start, u32 stride);

// Persistent memory of the binding: EPBR_FILL when it holds the range and
// mask (or, with allocate, once it has been made), EPBR_MISMATCH or
// EPBR_NONE without allocate when it holds another layout or none,
// EPBR_NOTHING for an empty request with allocate.
u32 grantPersistent(SProcessBufferBindingBase& binding, u32 start, u32 end, u32 mask, S3DVertexComponentArrays& arrays,
                    bool allocate);

} // namespace detail
} // namespace video
} // namespace engine
