#pragma once
// The engine's interleaved vertex types; their layouts go to OpenGL as they are.

#include "EngineTypes.h"
#include "core/vector2d.h"
#include "core/vector3d.h"
#include "video/SColor.h"

#include <cstddef>

namespace engine {
namespace video {

enum E_VERTEX_TYPE : s32
{
    EVT_STANDARD = 0,
    EVT_2TCOORDS = 1,
    EVT_TANGENTS = 2,
    EVT_COMPONENT_ARRAYS = 3 // the vertex pointer addresses an S3DVertexComponentArrays
};

struct S3DVertex
{
    S3DVertex() = default;
    S3DVertex(const core::vector3df& position, const core::vector3df& normal, SColor color,
              const core::vector2df& tcoords)
        : Pos(position), Normal(normal), Color(color), TCoords(tcoords)
    {
    }

    core::vector3df Pos;
    core::vector3df Normal;
    SColor Color;
    core::vector2df TCoords;
};

// The standard fields, then second texture coordinates.
struct S3DVertex2TCoords
{
    core::vector3df Pos;
    core::vector3df Normal;
    SColor Color;
    core::vector2df TCoords;
    core::vector2df TCoords2;
};

// The standard fields, then tangent and binormal.
struct S3DVertexTangents
{
    core::vector3df Pos;
    core::vector3df Normal;
    SColor Color;
    core::vector2df TCoords;
    core::vector3df Tangent;
    core::vector3df Binormal;
};

static_assert(sizeof(S3DVertex) == 36 && offsetof(S3DVertex, Color) == 24 && offsetof(S3DVertex, TCoords) == 28,
              "S3DVertex is handed to OpenGL as it is");
static_assert(sizeof(S3DVertex2TCoords) == 44 && offsetof(S3DVertex2TCoords, TCoords2) == 36,
              "S3DVertex2TCoords is handed to OpenGL as it is");
static_assert(sizeof(S3DVertexTangents) == 60 && offsetof(S3DVertexTangents, Tangent) == 36 &&
                  offsetof(S3DVertexTangents, Binormal) == 48,
              "S3DVertexTangents is handed to OpenGL as it is");

// Bytes of one vertex of a type; 0 for component arrays and unknown types.
inline u32 getVertexPitchFromType(E_VERTEX_TYPE type)
{
    switch (type) {
    case EVT_STANDARD:
        return sizeof(S3DVertex);
    case EVT_2TCOORDS:
        return sizeof(S3DVertex2TCoords);
    case EVT_TANGENTS:
        return sizeof(S3DVertexTangents);
    default:
        return 0;
    }
}

} // namespace video
} // namespace engine
