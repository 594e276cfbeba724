#pragma once
// Vertex components through their accessors. Process memory is pointed so
// that a buffer's first vertex index addresses the memory's first vertex,
// so an accessor's data may lie below its block: element addresses are
// computed in integers. Reads of absent components land on shared spare
// values, never on null.

#include "core/vector2d.h"
#include "core/vector3d.h"
#include "scene/IMeshBuffer.h"
#include "video/ProcessBufferGrants.h"
#include "video/S3DVertexComponentArrays.h"

namespace engine {
namespace video {
class IVideoDriver;
}
namespace collada {

using SAccessor = video::S3DVertexComponentArrays::SAccessor;

inline u8* elementAt(const SAccessor& accessor, u32 i)
{
    return video::detail::rebased(accessor.Data, s64(i) * accessor.Stride);
}

inline f32* floatsAt(const SAccessor& accessor, u32 i)
{
    return reinterpret_cast<f32*>(elementAt(accessor, i));
}

// Scalar k of element i as stored, whatever its type.
f32 scalarAt(const SAccessor& accessor, u32 i, u32 k);

// Element i as a vector, or a spare one when the component is absent.
core::vector3df& vectorAt(const SAccessor& accessor, u32 i);
core::vector2df& coordsAt(const SAccessor& accessor, u32 i);

// The vertices of a buffer's vertex range: none for an empty or inverted
// one (a file buffer without indices may have either).
inline u32 vertexRangeOf(const scene::IMeshBuffer& buffer)
{
    const u32 start = buffer.getVertexIndexStart();
    const u32 end = buffer.getVertexIndexEnd();
    return end > start ? end - start : 0;
}

// The component arrays of a buffer, or null for a buffer of another vertex
// type.
const video::S3DVertexComponentArrays* arraysOf(const scene::IMeshBuffer& buffer);

// Process memory for a buffer of component arrays (a proxy or a merged
// buffer): the driver's grant of mask for the buffer's vertex range through
// the buffer's binding, and the release of scratch memory granted for a
// draw, after which the buffer has no positions or normals.
u32 grantProcessMemory(video::IVideoDriver* driver, scene::IMeshBuffer& buffer, u32 mask,
                       video::E_PROCESS_BUFFER_TYPE type, bool keep);
void releaseProcessMemory(video::IVideoDriver* driver, scene::IMeshBuffer& buffer);

} // namespace collada
} // namespace engine
