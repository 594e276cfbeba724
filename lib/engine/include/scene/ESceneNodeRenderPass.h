#pragma once
// The passes in which the scene manager draws registered nodes.

#include "EngineTypes.h"

namespace engine {
namespace scene {

enum E_SCENE_NODE_RENDER_PASS : s32
{
    ESNRP_CAMERA = 0,
    ESNRP_LIGHT = 1,
    ESNRP_SKY_BOX = 2,
    // Solid or transparent, as the material's renderer decides.
    ESNRP_AUTOMATIC = 3,
    ESNRP_SOLID = 4,
    ESNRP_SHADOW = 5,
    ESNRP_TRANSPARENT = 6,
    // Outside drawing; also the number of passes.
    ESNRP_NONE = 7
};

// The rendering layer that tells the manager to ask the node for its own.
constexpr s32 NODE_OWN_RENDERING_LAYER = 0x7FFFFFFF;

} // namespace scene
} // namespace engine
