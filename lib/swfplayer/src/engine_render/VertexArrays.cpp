/*
 * Owns the raw storage behind the batches and hands the engine pointers into it; whoever fills the
 * arrays keeps the vertex count, as only the capacity is known here.
 */
#include "engine_render/VertexArrays.h"

#include "base/tu_types.h"

#include <cstring>

namespace swfplayer {

using namespace engine;

namespace {

template <typename T>
T* allocate_array(int count, bool zero)
{
    void* block = SwfAlloc(sizeof(T) * count, swf::MEMHINT_NONE);
    if (zero)
        std::memset(block, 0, sizeof(T) * count);
    return static_cast<T*>(block);
}

} // namespace

void VertexArrays::allocate(int capacity)
{
    // Everything stored so far is lost, so callers draw or drop their vertices first. On the first
    // call all four pointers are still null.
    release();
    m_capacity = capacity;
    positions = allocate_array<core::vector3df>(capacity, true);
    tex_coords = allocate_array<core::vector2df>(capacity, true);
    colors = allocate_array<unsigned char>(capacity * COLOR_BYTES, false);
    indices = allocate_array<unsigned short>(capacity, false);
}

void VertexArrays::release()
{
    SwfFree(positions);
    SwfFree(tex_coords);
    SwfFree(colors);
    SwfFree(indices);
    positions = nullptr;
    tex_coords = nullptr;
    colors = nullptr;
    indices = nullptr;
    m_capacity = 0;
}

video::S3DVertexComponentArrays VertexArrays::describe(int first) const
{
    // The result only points into the arrays and is stale after the next allocate. With first = 10
    // the colours start at byte 40.
    video::S3DVertexComponentArrays arrays;
    arrays.Position.Data = positions + first;
    arrays.Position.Stride = sizeof(core::vector3df);
    arrays.TexCoord[0].Accessor.Data = tex_coords + first;
    arrays.TexCoord[0].Accessor.Stride = sizeof(core::vector2df);
    arrays.Color.Type = video::EVCT_UNSIGNED_BYTE;
    arrays.Color.Data = colors + first * COLOR_BYTES;
    arrays.Color.Stride = COLOR_BYTES;
    return arrays;
}

} // namespace swfplayer
