#include "OverlayLog.h"

#include "ISocialOverlay.h"

#include <cstdio>

void OverlayLog::frameDone(const ISocialOverlay* overlay)
{
    int state = NONE;
    bool busy = false;
    if (!overlay || !overlay->TopScreen(state, busy))
        state = NONE;
    if (state == m_state)
        return;
    m_state = state;
    if (state == NONE)
        return;
    std::printf("skate: overlay %d\n", state);
    std::fflush(stdout);
}
