#pragma once
// The built-in material types; a type indexes the driver's material-renderer
// table, where types from EMT_COUNT on are added at run time.

#include "EngineTypes.h"

namespace engine {
namespace video {

enum E_MATERIAL_TYPE : s32
{
    EMT_SOLID = 0,
    EMT_SOLID_2_LAYER,
    EMT_SOLID_2_LAYER_DECAL,
    EMT_LIGHTMAP,
    EMT_LIGHTMAP_ADD,
    EMT_LIGHTMAP_M2,
    EMT_LIGHTMAP_M4,
    EMT_LIGHTMAP_LIGHTING,
    EMT_LIGHTMAP_LIGHTING_M2,
    EMT_LIGHTMAP_LIGHTING_M4,
    EMT_DETAIL_MAP,
    EMT_SPHERE_MAP,
    EMT_REFLECTION_2_LAYER,
    EMT_TRANSPARENT_ADD_COLOR,
    EMT_TRANSPARENT_ALPHA_CHANNEL,
    EMT_TRANSPARENT_ALPHA_CHANNEL_REF,
    EMT_TRANSPARENT_VERTEX_ALPHA,
    EMT_TRANSPARENT_REFLECTION_2_LAYER,
    EMT_NORMAL_MAP_SOLID,
    EMT_NORMAL_MAP_TRANSPARENT_ADD_COLOR,
    EMT_NORMAL_MAP_TRANSPARENT_VERTEX_ALPHA,
    EMT_PARALLAX_MAP_SOLID,
    EMT_PARALLAX_MAP_TRANSPARENT_ADD_COLOR,
    EMT_PARALLAX_MAP_TRANSPARENT_VERTEX_ALPHA,
    EMT_ONETEXTURE_BLEND,
    EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA,
    EMT_2D_ALPHA,
    EMT_COUNT
};

// The names of the built-in types in type order, ended by a null entry.
extern const c8* const sBuiltInMaterialTypeNames[EMT_COUNT + 1];

} // namespace video
} // namespace engine
