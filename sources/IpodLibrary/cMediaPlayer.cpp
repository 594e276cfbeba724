#include "IpodLibrary/cMediaPlayer.h"

int cMediaPlayer::Play()
{
    m_state = STATE_PLAYING;
    return m_state;
}

int cMediaPlayer::Pause()
{
    if (m_state == STATE_PLAYING)
        m_state = STATE_PAUSED;
    return m_state;
}

int cMediaPlayer::Stop()
{
    m_state = STATE_STOPPED;
    return m_state;
}

void cMediaPlayer::ShutDown()
{
    // No media handles exist without a music library.
}
