#pragma once
// The states a script object entered and left: the generation being filled
// during the running update and the one completed before, which is what other
// scripts ask about.

#include "EngineTypes.h"

class StateChangeLog
{
public:
    static constexpr int kCapacity = 64;

    // The current generation becomes the previous one; a new current one
    // starts empty.
    void Swap();

    bool IsEnteredFull() const { return Current().m_numEntered >= kCapacity; }
    void AddEntered(const char* name, engine::s32 automatId);
    void AddLeft(const char* name, engine::s32 automatId);

    // Whether the previous generation entered (left) `state`, ignoring case;
    // with `automatId` other than kAnyAutomat only entries of that automat
    // count.
    static constexpr engine::s32 kAnyAutomat = -2;
    bool HasEntered(const char* state, engine::s32 automatId) const;
    bool HasLeft(const char* state, engine::s32 automatId) const;

    // The last entry of the previous entered list; false when it is empty.
    bool LastEntered(const char*& name, engine::s32& automatId) const;

private:
    struct List
    {
        const char* m_names[kCapacity];
        engine::s32 m_ids[kCapacity];
    };
    struct Generation
    {
        List m_entered;
        List m_left;
        engine::s32 m_numEntered = 0;
        engine::s32 m_numLeft = 0;
    };

    Generation& Current() { return m_generations[m_current]; }
    const Generation& Current() const { return m_generations[m_current]; }
    const Generation& Previous() const { return m_generations[1 - m_current]; }
    static bool Holds(const List& list, engine::s32 count, const char* state, engine::s32 automatId);

    Generation m_generations[2];
    int m_current = 0;
};
