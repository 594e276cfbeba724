#pragma once
// A description of vertex data as separate component arrays (type, address,
// stride), which covers the interleaved vertex types as well as meshes with
// separate or quantised components. A stored component that is not float
// stands for offset + scale x stored value.

#include "EngineTypes.h"
#include "core/vector3d.h"
#include "video/S3DVertex.h"

namespace engine {
namespace video {

// Component types: the OpenGL data type minus 0x1400 (GL_BYTE).
enum E_VERTEX_COMPONENT_TYPE : u32
{
    EVCT_BYTE = 0,
    EVCT_UNSIGNED_BYTE = 1,
    EVCT_SHORT = 2,
    EVCT_UNSIGNED_SHORT = 3,
    EVCT_FLOAT = 6
};

// Bytes of one scalar of a component type; 0 for a value that names no type.
constexpr s32 getVertexComponentSize(s32 type)
{
    return type == EVCT_BYTE || type == EVCT_UNSIGNED_BYTE  ? 1
        : type == EVCT_SHORT || type == EVCT_UNSIGNED_SHORT ? 2
        : type == EVCT_FLOAT                                ? 4
                                                            : 0;
}

// What a position query gives: where the positions are and how to read them.
template <typename T>
struct SAccessorEx
{
    u32 Type = 0;
    u32 Stride = 0;
    const T* Data = nullptr;
    core::vector3df Scale;
    core::vector3df Offset;
};

struct S3DVertexComponentArrays
{
    struct SAccessor
    {
        u32 Type = EVCT_FLOAT;
        void* Data = nullptr; // the first vertex's component; null when absent
        u32 Stride = 0;
    };

    struct STexCoords
    {
        SAccessor Accessor;
        core::vector3df Scale = core::vector3df(1.0f, 1.0f, 1.0f); // X and Y used
        core::vector3df Offset;
    };

    static constexpr u32 MaxTexCoordSets = 2;

    // Describes interleaved vertices of types 0 to 2 (scales and offsets
    // stay as they are) or copies the description that type 3 points at;
    // other types change nothing.
    void assign(const void* vertices, E_VERTEX_TYPE type);

    // 0 and the float positions, scale 1 and offset 0; -1 when the positions
    // are absent or not float (the accessor is left alone).
    s32 getPositionAccessor(SAccessorEx<f32>& accessor) const;
    // 0 and the 16-bit positions with the stored scale and offset; -1 when
    // they are absent or not 16-bit.
    s32 getPositionAccessor(SAccessorEx<s16>& accessor) const;

    SAccessor Position;
    SAccessor Normal;
    STexCoords TexCoord[MaxTexCoordSets];
    SAccessor Color;
    SAccessor Extra; // unsigned bytes that no engine vertex type fills
    core::vector3df PositionScale = core::vector3df(1.0f, 1.0f, 1.0f);
    core::vector3df PositionOffset;
};

} // namespace video
} // namespace engine
