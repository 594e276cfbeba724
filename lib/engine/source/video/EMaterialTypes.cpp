/*
 * Holds the text names of the built-in material types, indexed by type.
 */
#include "video/EMaterialTypes.h"

namespace engine {
namespace video {

// The order must match the one in which the renderers are registered: "lightmap" is 3 and
// "2d_alpha" is 26. The closing null lets a loop stop without knowing the count.
const c8* const sBuiltInMaterialTypeNames[EMT_COUNT + 1] = {
    "solid",
    "solid_2layer",
    "solid_2layer_decal",
    "lightmap",
    "lightmap_add",
    "lightmap_m2",
    "lightmap_m4",
    "lightmap_light",
    "lightmap_light_m2",
    "lightmap_light_m4",
    "detail_map",
    "sphere_map",
    "reflection_2layer",
    "trans_add",
    "trans_alphach",
    "trans_alphach_ref",
    "trans_vertex_alpha",
    "trans_reflection_2layer",
    "normalmap_solid",
    "normalmap_trans_add",
    "normalmap_trans_vertexalpha",
    "parallaxmap_solid",
    "parallaxmap_trans_add",
    "parallaxmap_trans_vertexalpha",
    "onetexture_blend",
    "trans_texture_vertex_alpha",
    "2d_alpha",
    nullptr,
};

} // namespace video
} // namespace engine
