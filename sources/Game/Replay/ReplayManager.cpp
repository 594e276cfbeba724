#include "Game/Replay/ReplayManager.h"

void ReplayManager::Init(const char*)
{
    m_state = STATE_STOPPED;
}

void ReplayManager::Pause()
{
    if (m_state == STATE_PAUSED)
        return;
    m_stateBeforePause = m_state;
    m_state = STATE_PAUSED;
}

void ReplayManager::Resume()
{
    if (m_state == STATE_PAUSED)
        m_state = m_stateBeforePause;
}
