/*
 * Caches the slice size, with -1 standing for not yet worked out.
 */
#include "Game/Replay/IReplayable.h"

void IReplayable::InitReplayable()
{
    GetReplaySize();
}

int IReplayable::GetReplaySize()
{
    if (m_replaySize == -1)
        m_replaySize = CalculateReplaySize();
    return m_replaySize;
}
