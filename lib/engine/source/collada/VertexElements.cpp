/*
 * Reads typed vertex components through accessors and passes process memory between a mesh buffer
 * and the video driver. The accessor functions turn an element index into a scalar or a reference,
 * falling back to shared spare values. A grant lets the driver work on the buffer's component
 * arrays in place, and a scratch release clears the pointers again, so later look-ups of those
 * components reach the spare vector.
 */
#include "VertexElements.h"

#include "video/IVideoDriver.h"

namespace engine {
namespace collada {

namespace {

// What reads and writes of absent components reach.
core::vector3df s_spareVector;
core::vector2df s_spareCoords;

} // namespace

f32 scalarAt(const SAccessor& accessor, u32 i, u32 k)
{
    const u8* element = elementAt(accessor, i);
    // k counts in units of the stored type, and integers are converted without normalising: an
    // unsigned byte 255 gives 255.0.
    switch (accessor.Type) {
    case video::EVCT_BYTE:
        return f32(reinterpret_cast<const s8*>(element)[k]);
    case video::EVCT_UNSIGNED_BYTE:
        return f32(element[k]);
    case video::EVCT_SHORT:
        return f32(reinterpret_cast<const s16*>(element)[k]);
    case video::EVCT_UNSIGNED_SHORT:
        return f32(reinterpret_cast<const u16*>(element)[k]);
    default:
        return reinterpret_cast<const f32*>(element)[k];
    }
}

core::vector3df& vectorAt(const SAccessor& accessor, u32 i)
{
    return accessor.Data ? *reinterpret_cast<core::vector3df*>(elementAt(accessor, i)) : s_spareVector;
}

core::vector2df& coordsAt(const SAccessor& accessor, u32 i)
{
    return accessor.Data ? *reinterpret_cast<core::vector2df*>(elementAt(accessor, i)) : s_spareCoords;
}

const video::S3DVertexComponentArrays* arraysOf(const scene::IMeshBuffer& buffer)
{
    return buffer.getVertexType() == video::EVT_COMPONENT_ARRAYS
        ? static_cast<const video::S3DVertexComponentArrays*>(buffer.getVertices())
        : nullptr;
}

namespace {

// The cast is unchecked, so the buffer must hold component arrays.
video::S3DVertexComponentArrays& mutableArraysOf(scene::IMeshBuffer& buffer)
{
    return *static_cast<video::S3DVertexComponentArrays*>(buffer.getVertices());
}

} // namespace

u32 grantProcessMemory(video::IVideoDriver* driver, scene::IMeshBuffer& buffer, u32 mask,
                       video::E_PROCESS_BUFFER_TYPE type, bool keep)
{
    video::IDriverBinding* binding = buffer.getDriverBinding();
    const u32 result = driver->getProcessBuffer(buffer.getVertexIndexStart(), buffer.getVertexIndexEnd(), mask, type,
                                                mutableArraysOf(buffer), &binding, keep);
    // The driver receives the address of a local copy and may replace the binding, so it is stored
    // back.
    buffer.setDriverBinding(binding);
    return result;
}

void releaseProcessMemory(video::IVideoDriver* driver, scene::IMeshBuffer& buffer)
{
    video::S3DVertexComponentArrays& arrays = mutableArraysOf(buffer);
    // The release needs the position pointer and stride, so it comes before the pointers are
    // cleared.
    driver->releaseProcessBuffer(video::EPBT_SCRATCH, arrays.Position.Data, buffer.getVertexIndexStart(),
                                 arrays.Position.Stride);
    arrays.Position.Data = nullptr;
    arrays.Normal.Data = nullptr;
}

} // namespace collada
} // namespace engine
