/*
 * Gives each particle a rotation angle in radians from its age, one full turn per period. The
 * variation is drawn at birth and alters the period, so particles can turn at different speeds.
 * The angle is only stored here; the node applies it when it writes the quads.
 */
#include "scene/CParticleSpinAffector.h"

#include "core/engineMath.h"
#include "io/IAttributes.h"

namespace engine {
namespace scene {

namespace {
constexpr u32 kDefaultSpinTime = 1000;
constexpr f32 kPi = 3.1415927f;
} // namespace

// Only construction replaces a time of 0 with the default; setSpinTime does not.
CParticleSpinAffector::CParticleSpinAffector(u32 spinTime, f32 variation)
    : m_spinTime(spinTime ? spinTime : kDefaultSpinTime)
{
    setVariation(variation);
}

void CParticleSpinAffector::setSpinTime(f32 ms)
{
    m_spinTime = millisecondsFrom(ms);
}

void CParticleSpinAffector::setVariation(f32 variation)
{
    m_variation = core::clamp(variation, 0.0f, 100.0f);
}

void CParticleSpinAffector::affect(u32 now, SParticle* particles, u32 count)
{
    if (!m_enabled)
        return;
    for (u32 i = 0; i < count; ++i) {
        SParticle& particle = particles[i];
        if (particle.startTime == now)
            particle.spinVariation = randomPercentage(m_variation);
        particle.spinAngle = 0.0f;
        // A time of 1000 and a variation of 20 give 800 ms; at age 1000 the remainder of 200 is a
        // quarter turn. A variation of 100 gives 0, which must not reach the modulo.
        const s32 period = s32(f32(m_spinTime) - f32(m_spinTime) * particle.spinVariation / 100.0f);
        if (period > 0) {
            const s32 age = s32(now - particle.startTime);
            particle.spinAngle = f32(age % period) / f32(period) * kPi * 2.0f;
        }
    }
}

void CParticleSpinAffector::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    (void)options;
    if (!out)
        return;
    out->addFloat("SpinTime", f32(m_spinTime));
    out->addFloat("Variation", m_variation);
}

s32 CParticleSpinAffector::deserializeAttributes(s32 startIndex, io::IAttributes* in,
                                                 io::SAttributeReadWriteOptions* options)
{
    (void)options;
    s32 i = startIndex;
    if (!isAt(in, i, "SpinTime"))
        return i;
    setSpinTime(in->getAttributeAsFloatAt(u32(i++)));
    if (!isAt(in, i, "Variation"))
        return i;
    setVariation(in->getAttributeAsFloatAt(u32(i++)));
    return i;
}

} // namespace scene
} // namespace engine
