/*
 * Turns elapsed milliseconds into a batch of newly born particles and saves and loads the settings
 * that emitters share. Each emit call first works out how many particles are due, then fills that
 * many slots with a birth point from the derived class and a random life time, direction and
 * colour. Time too short for a whole particle is carried to the next call. The batch belongs to
 * the emitter and is reused, so a caller must copy what it keeps before the next call.
 */
#include "scene/CParticleEmitter.h"

#include "core/engineMath.h"
#include "io/IAttributes.h"
#include "os/Randomizer.h"

namespace engine {
namespace scene {

namespace {

// A value from low up to (not including) high; low when the range is empty.
u32 randomBetween(u32 low, u32 high)
{
    // The guard also avoids a modulo by zero: 5 and 10 give 5 to 9, while 5 and 5 give 5.
    return high > low ? low + u32(os::Randomizer::rand()) % (high - low) : low;
}

f32 randomUnit()
{
    return f32(os::Randomizer::rand() % 10001) / 10000.0f;
}

// Writing and reading pick keys by position, so the order here must match the numbers used below.
const c8* const kSharedKeys[] = {
    "Direction",     "MinParticlesPerSecond", "MaxParticlesPerSecond", "MinStartColor",
    "MaxStartColor", "MinLifeTime",           "MaxLifeTime",           "MaxAngleDegrees"
};

} // namespace

CParticleEmitter::CParticleEmitter(const core::vector3df& direction, u32 minParticlesPerSecond,
                                   u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                                   const video::SColor& maxStartColor, u32 minLifeTime, u32 maxLifeTime,
                                   s32 maxAngleDegrees)
    : m_direction(direction), m_minParticlesPerSecond(minParticlesPerSecond),
      m_maxParticlesPerSecond(maxParticlesPerSecond), m_minStartColor(minStartColor), m_maxStartColor(maxStartColor),
      m_minLifeTime(minLifeTime), m_maxLifeTime(maxLifeTime), m_maxAngleDegrees(maxAngleDegrees)
{
}

u32 CParticleEmitter::dueParticles(u32 timeSinceLastCall)
{
    const u32 perSecond = randomBetween(m_minParticlesPerSecond, m_maxParticlesPerSecond);
    // Returns before the time is added, so a rate of 0 builds up no backlog, and the division
    // below stays defined.
    if (perSecond == 0)
        return 0;
    // At 10 per second the interval is 100 ms: 250 ms pending yields 2 particles and leaves 50 ms
    // for the next call.
    const f32 interval = 1000.0f / f32(perSecond);
    m_pendingTime += f32(timeSinceLastCall);
    const f32 due = m_pendingTime / interval;
    if (due >= f32(MaxParticlesPerCall)) {
        // A long stall: hand out one full system's worth and forget the rest.
        m_pendingTime = 0.0f;
        return MaxParticlesPerCall;
    }
    const u32 count = u32(due);
    m_pendingTime -= f32(count) * interval;
    return count;
}

void CParticleEmitter::initParticle(SParticle& particle, u32 now)
{
    particle = SParticle();
    particle.pos = birthPosition();
    particle.startTime = now;
    particle.endTime = now + randomBetween(m_minLifeTime, m_maxLifeTime);
    core::vector3df velocity = m_direction;
    if (m_maxAngleDegrees > 0) {
        // Each plane turns by up to the angle either way.
        const s32 angle = core::min_(m_maxAngleDegrees, 180);
        // With an angle of 30 the range is 60, so the draws run from -30 to 29 degrees; an angle
        // above 0 keeps the modulus from being 0.
        const s32 range = 2 * angle;
        velocity.rotateXYBy(os::Randomizer::rand() % range - angle);
        velocity.rotateYZBy(os::Randomizer::rand() % range - angle);
        velocity.rotateXZBy(os::Randomizer::rand() % range - angle);
    }
    particle.vector = velocity;
    particle.startVector = velocity;
    particle.color = m_minStartColor.getInterpolated(m_maxStartColor, randomUnit());
    particle.startColor = particle.color;
}

s32 CParticleEmitter::emitt(u32 now, u32 timeSinceLastCall, SParticle*& out)
{
    const u32 count = dueParticles(timeSinceLastCall);
    out = nullptr;
    if (count == 0)
        return 0;
    m_batch.set_used(count);
    for (u32 i = 0; i < count; ++i)
        initParticle(m_batch[i], now);
    out = m_batch.pointer();
    return s32(count);
}

void CParticleEmitter::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    (void)options;
    if (!out)
        return;
    serializeShape(out);
    out->addVector3d(kSharedKeys[0], m_direction);
    out->addInt(kSharedKeys[1], s32(m_minParticlesPerSecond));
    out->addInt(kSharedKeys[2], s32(m_maxParticlesPerSecond));
    out->addColor(kSharedKeys[3], m_minStartColor);
    out->addColor(kSharedKeys[4], m_maxStartColor);
    out->addInt(kSharedKeys[5], s32(m_minLifeTime));
    out->addInt(kSharedKeys[6], s32(m_maxLifeTime));
    out->addInt(kSharedKeys[7], m_maxAngleDegrees);
}

s32 CParticleEmitter::deserializeAttributes(s32 startIndex, io::IAttributes* in,
                                            io::SAttributeReadWriteOptions* options)
{
    (void)options;
    if (!in)
        return startIndex - 1;
    deserializeShape(in);
    if (in->existsAttribute(kSharedKeys[0]))
        m_direction = in->getAttributeAsVector3d(kSharedKeys[0]);
    auto readCount = [in](const c8* key, u32& field) {
        // Negative stored numbers become 0 instead of wrapping to huge unsigned values.
        if (in->existsAttribute(key))
            field = u32(core::max_(in->getAttributeAsInt(key), 0));
    };
    readCount(kSharedKeys[1], m_minParticlesPerSecond);
    readCount(kSharedKeys[2], m_maxParticlesPerSecond);
    if (in->existsAttribute(kSharedKeys[3]))
        m_minStartColor = in->getAttributeAsColor(kSharedKeys[3]);
    if (in->existsAttribute(kSharedKeys[4]))
        m_maxStartColor = in->getAttributeAsColor(kSharedKeys[4]);
    readCount(kSharedKeys[5], m_minLifeTime);
    readCount(kSharedKeys[6], m_maxLifeTime);
    if (in->existsAttribute(kSharedKeys[7]))
        m_maxAngleDegrees = in->getAttributeAsInt(kSharedKeys[7]);
    // The result is the highest index among the shared keys, or startIndex - 1 when none lies
    // further on, so the caller continues one past it.
    s32 last = startIndex - 1;
    for (const c8* key : kSharedKeys)
        last = core::max_(last, in->findAttribute(key));
    return last;
}

} // namespace scene
} // namespace engine
