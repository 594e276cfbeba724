#pragma once
// The process's pool of OpenAL sources. 30 are made up front so the first
// sounds start without creating OpenAL objects, the other 20 on first use;
// none is deleted before the pool goes. A source given back stays alive for
// the next sound. When every slot is taken, a sound gets source 0: its
// OpenAL calls fail and it stays silent.
//
// Invariants: every slot below the cursor is in use; the high-water mark is
// the highest slot in use (-1 when none is).

#include <AL/al.h>

class ALSourcesPool
{
public:
    static constexpr int kCapacity = 50;
    static constexpr int kInitialCount = 30;

    enum SlotState
    {
        SLOT_FREE = 0, // its source exists and waits
        SLOT_IN_USE = 4,
        SLOT_NOT_MADE = -10, // no source yet
    };

    // Needs a current OpenAL context.
    ALSourcesPool();
    // Stops, empties and deletes every source made.
    ~ALSourcesPool();
    ALSourcesPool(const ALSourcesPool&) = delete;
    ALSourcesPool& operator=(const ALSourcesPool&) = delete;

    // The lowest free slot's source, made first when needed; 0 when every
    // slot is in use.
    ALuint Take();
    // Frees the slot of `source`; 0 and sources of no slot are ignored.
    void Give(ALuint source);

    int GetCursor() const { return m_cursor; }
    int GetHighWaterMark() const { return m_highWaterMark; }
    int GetSlotState(int slot) const { return m_states[slot]; }
    ALuint GetSource(int slot) const { return m_sources[slot]; }

private:
    void AssertInvariants() const;

    ALuint m_sources[kCapacity] = {};
    int m_states[kCapacity];
    int m_cursor = 0;
    int m_highWaterMark = -1;
};

// The pool of the running sound engine, or null.
extern ALSourcesPool* g_pALSourcesPool;
// Made by the sound manager's init, gone with its unInit.
void CreateALSourcesPool();
void DestroyALSourcesPool();
