/*
 * Lends out OpenAL source names from a fixed array of slots, with a parallel array holding each
 * slot's state. Take works at the cursor, the lowest slot not in use, and Give searches only up to
 * the high-water mark. Both methods restore these two bounds before they return, and debug builds
 * assert them.
 */
#include "IO/Audio/ALSourcesPool.h"

#include <cassert>

ALSourcesPool* g_pALSourcesPool = nullptr;

ALSourcesPool::ALSourcesPool()
{
    alGenSources(kInitialCount, m_sources);
    // A failed alGenSources makes no sources, so zeroing the names marks the slots as not made and
    // lets Take try them one at a time.
    if (alGetError() != AL_NO_ERROR) {
        for (ALuint& source : m_sources)
            source = 0;
    }
    for (int slot = 0; slot < kCapacity; ++slot)
        m_states[slot] = m_sources[slot] != 0 ? SLOT_FREE : SLOT_NOT_MADE;
}

ALSourcesPool::~ALSourcesPool()
{
    for (int slot = 0; slot < kCapacity; ++slot) {
        if (m_states[slot] == SLOT_NOT_MADE)
            continue;
        alSourceStop(m_sources[slot]);
        // Detaching lets the buffer be deleted later; OpenAL refuses to delete one still attached
        // to a source.
        alSourcei(m_sources[slot], AL_BUFFER, 0);
        alDeleteSources(1, &m_sources[slot]);
    }
    alGetError();
}

ALuint ALSourcesPool::Take()
{
    if (m_cursor >= kCapacity)
        return 0;
    const int slot = m_cursor;
    if (m_states[slot] == SLOT_NOT_MADE) {
        alGenSources(1, &m_sources[slot]);
        if (alGetError() != AL_NO_ERROR || m_sources[slot] == 0) {
            // The state stays SLOT_NOT_MADE and the cursor does not move, so the next Take tries
            // this slot again.
            m_sources[slot] = 0;
            return 0;
        }
    }
    m_states[slot] = SLOT_IN_USE;
    if (slot > m_highWaterMark)
        m_highWaterMark = slot;
    // The cursor jumps over slots already in use: with 0 to 4 taken and 2 given back, Take returns
    // slot 2 and moves the cursor from 2 to 5.
    while (m_cursor < kCapacity && m_states[m_cursor] == SLOT_IN_USE)
        ++m_cursor;
    AssertInvariants();
    return m_sources[slot];
}

void ALSourcesPool::Give(ALuint source)
{
    if (source == 0)
        return;
    for (int slot = 0; slot <= m_highWaterMark; ++slot) {
        if (m_sources[slot] != source || m_states[slot] != SLOT_IN_USE)
            continue;
        m_states[slot] = SLOT_FREE;
        if (slot < m_cursor)
            m_cursor = slot;
        // The mark may fall by several slots: with 0 to 4 in use, giving back 3 leaves it at 4,
        // and giving back 4 then drops it to 2.
        while (m_highWaterMark >= 0 && m_states[m_highWaterMark] != SLOT_IN_USE)
            --m_highWaterMark;
        AssertInvariants();
        return;
    }
}

void ALSourcesPool::AssertInvariants() const
{
#ifndef NDEBUG
    for (int slot = 0; slot < m_cursor && slot < kCapacity; ++slot)
        assert(m_states[slot] == SLOT_IN_USE && "every slot below the cursor is in use");
    assert((m_highWaterMark == -1 || m_states[m_highWaterMark] == SLOT_IN_USE) && "the mark is a slot in use");
    for (int slot = m_highWaterMark + 1; slot < kCapacity; ++slot)
        assert(m_states[slot] != SLOT_IN_USE && "no slot above the mark is in use");
#endif
}

void CreateALSourcesPool()
{
    if (!g_pALSourcesPool)
        g_pALSourcesPool = new ALSourcesPool();
}

void DestroyALSourcesPool()
{
    delete g_pALSourcesPool;
    g_pALSourcesPool = nullptr;
}
