#pragma once
// Material flags: the bit values of SMaterial's flag word.

#include "EngineTypes.h"

namespace engine {
namespace video {

enum E_MATERIAL_FLAG : u32
{
    EMF_GOURAUD_SHADING = 1,
    EMF_LIGHTING = 2,
    EMF_COLOR_MATERIAL = 4, // see SMaterial: the caller's setting lives in the sort key
    EMF_NORMALIZE_NORMALS = 8,
    EMF_FOG_ENABLE = 16,
    EMF_WIREFRAME = 32,
    EMF_POINTCLOUD = 64,
    EMF_ZBUFFER = 128,
    EMF_ZWRITE_ENABLE = 256,
    EMF_BACK_FACE_CULLING = 512,
    EMF_FRONT_FACE_CULLING = 1024,
    EMF_2D_USE_VERTEX_ALPHA = 2048,
    EMF_2D_USE_TEXTURE_ALPHA = 4096
};

} // namespace video
} // namespace engine
