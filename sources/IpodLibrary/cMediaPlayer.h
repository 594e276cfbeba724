#pragma once
// The player of the user's own music library. This platform has no music
// library, so the player only keeps its playback state.

class cMediaPlayer
{
public:
    enum PlayerState
    {
        STATE_STOPPED = 0,
        STATE_PLAYING = 1,
        STATE_PAUSED = 2,
    };

    int GetPlayerState() const { return m_state; }
    // Each returns the new playback state.
    int Play();
    int Pause();
    int Stop();

    // Releases every media handle of the library.
    static void ShutDown();

private:
    int m_state = STATE_STOPPED;
};
