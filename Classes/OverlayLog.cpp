/*
 * Logs the top screen's state when it changes; no overlay or no screen counts as NONE, stored but
 * not printed.
 */
#include "OverlayLog.h"

#include "Core/Logs.h"
#include "ISocialOverlay.h"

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
    Logs::infof("overlay %d", state);
}
