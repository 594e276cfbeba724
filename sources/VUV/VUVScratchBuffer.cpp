/*
 * Lends one buffer through movable leases, with an atomic flag marking it as lent.
 */
#include "VUV/VUVScratchBuffer.h"

#include <cassert>

namespace vuv {

VUVScratchBuffer::VUVScratchBuffer() : m_bytes(new uint8_t[kSize]) { }

VUVScratchBuffer::~VUVScratchBuffer()
{
    assert(!m_lent && "the scratch buffer outlives its leases");
}

VUVScratchBuffer::Lease VUVScratchBuffer::lease()
{
    // Tests and sets in one step, so two threads asking together cannot both get it.
    const bool wasLent = m_lent.exchange(true);
    return Lease(wasLent ? nullptr : this);
}

VUVScratchBuffer::Lease::Lease(Lease&& other) noexcept : m_owner(other.m_owner)
{
    other.m_owner = nullptr;
}

VUVScratchBuffer::Lease::~Lease()
{
    if (m_owner)
        m_owner->m_lent = false;
}

} // namespace vuv
