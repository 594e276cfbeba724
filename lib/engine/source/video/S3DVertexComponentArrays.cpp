/*
 * Describes vertices of a known type as separate component accessors, and hands out the positions
 * in typed form. For the interleaved types the accessors point into the caller's vertices without
 * a copy, so those must outlive them. The position getters return 0 only when the stored component
 * type is the one asked for.
 */
#include "video/S3DVertexComponentArrays.h"

#include <cstddef>

namespace engine {
namespace video {

namespace {

// Works for a vertex type with Pos, Normal, TCoords and Color members: the pointers differ by the
// member's offset, and all share the vertex size as stride.
template <typename Vertex>
void describeInterleaved(S3DVertexComponentArrays& arrays, const void* vertices)
{
    u8* base = static_cast<u8*>(const_cast<void*>(vertices));
    const u32 stride = sizeof(Vertex);
    arrays.Position = { EVCT_FLOAT, base + offsetof(Vertex, Pos), stride };
    arrays.Normal = { EVCT_FLOAT, base + offsetof(Vertex, Normal), stride };
    arrays.TexCoord[0].Accessor = { EVCT_FLOAT, base + offsetof(Vertex, TCoords), stride };
    arrays.TexCoord[1].Accessor = arrays.TexCoord[0].Accessor; // overridden below for 2TCoords
    arrays.Color = { EVCT_UNSIGNED_BYTE, base + offsetof(Vertex, Color), stride };
    arrays.Extra = { EVCT_UNSIGNED_BYTE, nullptr, stride };
}

// On -1, for missing positions or another component type, the caller's accessor is left untouched.
template <typename T>
s32 positionAccessor(const S3DVertexComponentArrays& arrays, u32 type, SAccessorEx<T>& accessor,
                     const core::vector3df& scale, const core::vector3df& offset)
{
    if (!arrays.Position.Data || arrays.Position.Type != type)
        return -1;
    accessor.Type = type;
    accessor.Stride = arrays.Position.Stride;
    accessor.Data = static_cast<const T*>(arrays.Position.Data);
    accessor.Scale = scale;
    accessor.Offset = offset;
    return 0;
}

} // namespace

void S3DVertexComponentArrays::assign(const void* vertices, E_VERTEX_TYPE type)
{
    switch (type) {
    case EVT_STANDARD:
        describeInterleaved<S3DVertex>(*this, vertices);
        break;
    case EVT_2TCOORDS:
        describeInterleaved<S3DVertex2TCoords>(*this, vertices);
        // Only the pointer changes; the type and stride copied from unit 0 fit the second set as
        // well.
        TexCoord[1].Accessor.Data =
            static_cast<u8*>(const_cast<void*>(vertices)) + offsetof(S3DVertex2TCoords, TCoords2);
        break;
    case EVT_TANGENTS:
        describeInterleaved<S3DVertexTangents>(*this, vertices);
        // Drops the copy of unit 0, so unit 1 has no data for this type.
        TexCoord[1].Accessor.Data = nullptr;
        break;
    case EVT_COMPONENT_ARRAYS:
        // Here vertices is itself a set of accessors, copied whole; null keeps the current ones.
        if (vertices)
            *this = *static_cast<const S3DVertexComponentArrays*>(vertices);
        break;
    }
}

s32 S3DVertexComponentArrays::getPositionAccessor(SAccessorEx<f32>& accessor) const
{
    return positionAccessor(*this, EVCT_FLOAT, accessor, core::vector3df(1.0f, 1.0f, 1.0f),
                            core::vector3df(0.0f, 0.0f, 0.0f));
}

s32 S3DVertexComponentArrays::getPositionAccessor(SAccessorEx<s16>& accessor) const
{
    // Short positions carry the arrays' own scale and offset, where the float form passes 1 and 0.
    return positionAccessor(*this, EVCT_SHORT, accessor, PositionScale, PositionOffset);
}

} // namespace video
} // namespace engine
