#pragma once
// One particle of a particle system.

#include "core/vector3d.h"
#include "video/SColor.h"

namespace engine {
namespace scene {

struct SParticle
{
    // World space when the system's particles are global, else the node's
    // space without its rotation and scale.
    core::vector3df pos;
    // Units per millisecond.
    core::vector3df vector;
    // Engine-clock times of birth and death.
    u32 startTime = 0;
    u32 endTime = 0;
    // The colour drawn, and the colour at birth.
    video::SColor color;
    video::SColor startColor;
    core::vector3df startVector;
    // Side of the particle's square while a size affector is present.
    f32 size = 0.0f;
    // Percentage drawn at birth by the size affector.
    f32 sizeVariation = 0.0f;
    // Radians the quad is turned by while a spin affector is present.
    f32 spinAngle = 0.0f;
    // Percentage drawn at birth by the spin affector.
    f32 spinVariation = 0.0f;
};

} // namespace scene
} // namespace engine
