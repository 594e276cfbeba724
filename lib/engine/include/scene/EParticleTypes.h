#pragma once
// Kinds of particle emitters and affectors, as getType() answers and as
// attribute files name them, and the orientations of particle quads.

#include "EngineTypes.h"

namespace engine {
namespace scene {

enum E_PARTICLE_EMITTER_TYPE : s32
{
    EPET_POINT = 0,
    EPET_ANIMATED_MESH,
    EPET_BOX,
    EPET_CYLINDER,
    EPET_MESH,
    EPET_RING,
    EPET_SPHERE,
    // One past the names: no emitter.
    EPET_COUNT
};

// "Point", "AnimatedMesh", "Box", "Cylinder", "Mesh", "Ring", "Sphere", null.
extern const c8* const ParticleEmitterTypeNames[];

enum E_PARTICLE_AFFECTOR_TYPE : s32
{
    EPAT_NONE = 0,
    EPAT_ATTRACT,
    EPAT_FADE_OUT,
    EPAT_GRAVITY,
    EPAT_ROTATE,
    EPAT_SIZE,
    EPAT_SPIN,
    EPAT_COUNT
};

// "None", "Attract", "FadeOut", "Gravity", "Rotate", "Size", "Spin", null.
extern const c8* const ParticleAffectorTypeNames[];

enum E_PARTICLE_BILLBOARD_TYPE : s32
{
    // Quads face the camera.
    EPBT_CAMERA_FACING = 0,
    // Quads lie flat across the camera's up vector.
    EPBT_FLAT = 1
};

} // namespace scene
} // namespace engine
