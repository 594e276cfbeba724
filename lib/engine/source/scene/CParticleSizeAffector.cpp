/*
 * Sets particle size from age and remaining life: it grows from zero to full size after birth and
 * shrinks back to zero before the end. Each particle draws its variation in the step it is born,
 * and that value then scales its full size for life. Size is computed afresh in each step, so
 * steps of uneven length don't distort it.
 */
#include "scene/CParticleSizeAffector.h"

#include "core/engineMath.h"
#include "io/IAttributes.h"

namespace engine {
namespace scene {

CParticleSizeAffector::CParticleSizeAffector(f32 targetSize, f32 variation, u32 growForTime, u32 fadeForTime)
    : m_targetSize(targetSize), m_growForTime(f32(growForTime)), m_fadeForTime(f32(fadeForTime))
{
    setVariation(variation);
}

void CParticleSizeAffector::setVariation(f32 variation)
{
    m_variation = core::clamp(variation, 0.0f, 100.0f);
}

f32 CParticleSizeAffector::sizeOf(const SParticle& particle, u32 now) const
{
    // A target of 2 with a variation of 25 gives a full size of 1.5.
    const f32 full = m_targetSize - m_targetSize * particle.sizeVariation / 100.0f;
    // The fade phase wins over the growth phase; a particle already past its
    // end has a wrapped (huge) remaining time, so neither applies to it.
    if (m_fadeForTime > 0.0f) {
        // With a fade time of 500, 100 ms left gives a fifth of the full size.
        const f32 left = f32(particle.endTime - now);
        if (m_fadeForTime > left)
            return full * (left / m_fadeForTime);
    }
    if (m_growForTime > 0.0f) {
        const f32 age = f32(now - particle.startTime);
        if (m_growForTime > age)
            return full * (age / m_growForTime);
    }
    return full;
}

void CParticleSizeAffector::affect(u32 now, SParticle* particles, u32 count)
{
    if (!m_enabled)
        return;
    for (u32 i = 0; i < count; ++i) {
        SParticle& particle = particles[i];
        // The emitter stamps startTime with the time of the step that passes the particle here, so
        // this holds at birth and not at later times.
        if (particle.startTime == now)
            particle.sizeVariation = randomPercentage(m_variation);
        particle.size = sizeOf(particle, now);
    }
}

void CParticleSizeAffector::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    (void)options;
    if (!out)
        return;
    out->addFloat("TargetSize", m_targetSize);
    out->addFloat("Variation", m_variation);
    out->addFloat("GrowForTime", m_growForTime);
    out->addFloat("FadeForTime", m_fadeForTime);
}

s32 CParticleSizeAffector::deserializeAttributes(s32 startIndex, io::IAttributes* in,
                                                 io::SAttributeReadWriteOptions* options)
{
    (void)options;
    // Moves on only past entries that were read, so the returned value is where the next affector
    // may begin.
    s32 i = startIndex;
    if (!isAt(in, i, "TargetSize"))
        return i;
    m_targetSize = in->getAttributeAsFloatAt(u32(i++));
    if (!isAt(in, i, "Variation"))
        return i;
    setVariation(in->getAttributeAsFloatAt(u32(i++)));
    if (!isAt(in, i, "GrowForTime"))
        return i;
    m_growForTime = in->getAttributeAsFloatAt(u32(i++));
    if (!isAt(in, i, "FadeForTime"))
        return i;
    m_fadeForTime = in->getAttributeAsFloatAt(u32(i++));
    return i;
}

} // namespace scene
} // namespace engine
