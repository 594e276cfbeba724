/*
 * Records entered and left state names in two generations that trade places at each Swap. Adds go
 * to the current generation and queries read the other, so an entry can be found from the next
 * Swap until the one after it.
 */
#include "Game/Scripts/StateChangeLog.h"

#include <strings.h>

void StateChangeLog::Swap()
{
    // With two slots, 1 - m_current turns 0 into 1 and 1 into 0. Resetting the counts is enough,
    // since old names past a count are not read.
    m_current = 1 - m_current;
    Current().m_numEntered = 0;
    Current().m_numLeft = 0;
}

void StateChangeLog::AddEntered(const char* name, engine::s32 automatId)
{
    Generation& current = Current();
    if (current.m_numEntered >= kCapacity)
        return;
    // Only the pointer is stored, so the text must stay alive until the second Swap from now.
    current.m_entered.m_names[current.m_numEntered] = name;
    current.m_entered.m_ids[current.m_numEntered++] = automatId;
}

void StateChangeLog::AddLeft(const char* name, engine::s32 automatId)
{
    Generation& current = Current();
    if (current.m_numLeft >= kCapacity)
        return;
    current.m_left.m_names[current.m_numLeft] = name;
    current.m_left.m_ids[current.m_numLeft++] = automatId;
}

bool StateChangeLog::Holds(const List& list, engine::s32 count, const char* state, engine::s32 automatId)
{
    for (engine::s32 i = 0; i < count; ++i) {
        if ((automatId == kAnyAutomat || list.m_ids[i] == automatId) && strcasecmp(list.m_names[i], state) == 0)
            return true;
    }
    return false;
}

bool StateChangeLog::HasEntered(const char* state, engine::s32 automatId) const
{
    return Holds(Previous().m_entered, Previous().m_numEntered, state, automatId);
}

bool StateChangeLog::HasLeft(const char* state, engine::s32 automatId) const
{
    return Holds(Previous().m_left, Previous().m_numLeft, state, automatId);
}

bool StateChangeLog::LastEntered(const char*& name, engine::s32& automatId) const
{
    const Generation& previous = Previous();
    // On an empty list both outputs keep whatever the caller had in them.
    if (previous.m_numEntered == 0)
        return false;
    name = previous.m_entered.m_names[previous.m_numEntered - 1];
    automatId = previous.m_entered.m_ids[previous.m_numEntered - 1];
    return true;
}
