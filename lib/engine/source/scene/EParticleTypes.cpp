/*
 * Holds the null-ended name tables of the particle emitter and affector types, so a reader can
 * walk either without knowing its length.
 */
#include "scene/EParticleTypes.h"

namespace engine {
namespace scene {

const c8* const ParticleEmitterTypeNames[] = { "Point", "AnimatedMesh", "Box",    "Cylinder",
                                               "Mesh",  "Ring",         "Sphere", nullptr };

const c8* const ParticleAffectorTypeNames[] = { "None",   "Attract", "FadeOut", "Gravity",
                                                "Rotate", "Size",    "Spin",    nullptr };

} // namespace scene
} // namespace engine
