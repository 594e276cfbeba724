#include "IO/Audio/MusicPlayer.h"

MusicPlayer& MusicPlayer::getInstance()
{
    static MusicPlayer s_instance;
    return s_instance;
}

void MusicPlayer::play(bool)
{
    m_paused = false;
}

void MusicPlayer::setMusicTrackIndex(const char* name)
{
    m_currentTrack = name ? name : "";
}
