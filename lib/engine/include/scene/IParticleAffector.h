#pragma once
// Changes the particles of a particle system at every step. Affectors are
// shared by reference; everything per particle lives in the particles.

#include "io/IAttributeExchangingObject.h"
#include "scene/EParticleTypes.h"
#include "scene/SParticle.h"

namespace engine {
namespace io {
class IAttributes;
}
namespace scene {

class IParticleAffector : public io::IAttributeExchangingObject
{
public:
    // May change any field of any particle, but not their number.
    virtual void affect(u32 now, SParticle* particles, u32 count) = 0;

    virtual void setEnabled(bool enabled) { m_enabled = enabled; }
    virtual bool getEnabled() const { return m_enabled; }

    using io::IAttributeExchangingObject::deserializeAttributes;
    // Reads the affector's keys by position from startIndex and returns the
    // index after the last one read; a missing or differently named key ends
    // the reading there, leaving the remaining fields as they are.
    virtual s32 deserializeAttributes(s32 startIndex, io::IAttributes* in,
                                      io::SAttributeReadWriteOptions* options = nullptr) = 0;

    virtual E_PARTICLE_AFFECTOR_TYPE getType() const = 0;

protected:
    // True when the attribute at index is named key.
    static bool isAt(io::IAttributes* in, s32 index, const c8* key);
    // For a particle born in this step: a percentage from 0 up to just below
    // variation, in steps of 0.01; 0 for variations below 0.01.
    static f32 randomPercentage(f32 variation);
    // A stored time in whole milliseconds: 0 for anything not above 0 (NaN
    // too), at most the largest float below 2^31, so that every conversion
    // of it to a signed or unsigned word stays defined.
    static u32 millisecondsFrom(f32 ms);

    bool m_enabled = true;
};

} // namespace scene
} // namespace engine
