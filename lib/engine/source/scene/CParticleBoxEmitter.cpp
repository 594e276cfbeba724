/*
 * Picks birth points for the base emitter, one random coordinate per axis between the box's two
 * corners, and stores those corners as attributes. The base class decides when and how many
 * particles are born and calls these hooks.
 */
#include "scene/CParticleBoxEmitter.h"

#include "io/IAttributes.h"
#include "os/Randomizer.h"

namespace engine {
namespace scene {

namespace {

f32 randomIn(f32 low, f32 high)
{
    // The draw is cut to 0 to 10000, so both ends can come up: from -10 to 5, a draw of 5000 gives
    // -2.5.
    return low + (high - low) * (f32(os::Randomizer::rand() % 10001) / 10000.0f);
}

} // namespace

CParticleBoxEmitter::CParticleBoxEmitter(const core::aabbox3df& box, const core::vector3df& direction,
                                         u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
                                         const video::SColor& minStartColor, const video::SColor& maxStartColor,
                                         u32 minLifeTime, u32 maxLifeTime, s32 maxAngleDegrees)
    : CParticleEmitter(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor, maxStartColor,
                       minLifeTime, maxLifeTime, maxAngleDegrees),
      m_box(box)
{
}

core::vector3df CParticleBoxEmitter::birthPosition()
{
    const core::vector3df& low = m_box.MinEdge;
    const core::vector3df& high = m_box.MaxEdge;
    // Statements of their own fix the order of the random draws, which C++ leaves open among call
    // arguments.
    const f32 x = randomIn(low.X, high.X);
    const f32 y = randomIn(low.Y, high.Y);
    return core::vector3df(x, y, randomIn(low.Z, high.Z));
}

void CParticleBoxEmitter::serializeShape(io::IAttributes* out) const
{
    out->addVector3d("BoxMin", m_box.MinEdge);
    out->addVector3d("BoxMax", m_box.MaxEdge);
}

void CParticleBoxEmitter::deserializeShape(io::IAttributes* in)
{
    if (in->existsAttribute("BoxMin"))
        m_box.MinEdge = in->getAttributeAsVector3d("BoxMin");
    if (in->existsAttribute("BoxMax"))
        m_box.MaxEdge = in->getAttributeAsVector3d("BoxMax");
}

} // namespace scene
} // namespace engine
