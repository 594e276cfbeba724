/*
 * Blends a particle's colour towards the target during the last part of its life. Each step starts
 * again from the birth colour, so the result depends on the time left and not on earlier steps.
 */
#include "scene/CParticleFadeOutAffector.h"

#include "io/IAttributes.h"

namespace engine {
namespace scene {

CParticleFadeOutAffector::CParticleFadeOutAffector(const video::SColor& targetColor, u32 fadeOutTime)
    : m_targetColor(targetColor), m_fadeOutTime(fadeOutTime)
{
}

void CParticleFadeOutAffector::affect(u32 now, SParticle* particles, u32 count)
{
    // A fade time of 0 also leaves here, which keeps it out of the division below.
    if (!m_enabled || m_fadeOutTime == 0)
        return;
    const f32 fadeOutTime = f32(m_fadeOutTime);
    for (u32 i = 0; i < count; ++i) {
        SParticle& particle = particles[i];
        // A particle already past its end keeps its colour until removed.
        if (particle.endTime < now)
            continue;
        // With a fade time of 1000 and 250 ms left, the weight passed is 0.25; at the end time
        // itself it is 0.
        const u32 left = particle.endTime - now;
        if (left < m_fadeOutTime)
            particle.color = particle.startColor.getInterpolated(m_targetColor, f32(left) / fadeOutTime);
    }
}

void CParticleFadeOutAffector::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    (void)options;
    if (!out)
        return;
    out->addColor("TargetColor", m_targetColor);
    out->addFloat("FadeOutTime", f32(m_fadeOutTime));
}

s32 CParticleFadeOutAffector::deserializeAttributes(s32 startIndex, io::IAttributes* in,
                                                    io::SAttributeReadWriteOptions* options)
{
    (void)options;
    // Names the next unread entry; a key out of place ends the reading and leaves later fields
    // unchanged.
    s32 i = startIndex;
    if (!isAt(in, i, "TargetColor"))
        return i;
    m_targetColor = in->getAttributeAsColorAt(u32(i++));
    if (!isAt(in, i, "FadeOutTime"))
        return i;
    m_fadeOutTime = millisecondsFrom(in->getAttributeAsFloatAt(u32(i++)));
    return i;
}

} // namespace scene
} // namespace engine
