#include "IO/Audio/MusicPlayer.h"

#include <algorithm>

MusicPlayer& MusicPlayer::getInstance()
{
    static MusicPlayer s_instance;
    return s_instance;
}

void MusicPlayer::play(bool start)
{
    if (start)
        m_paused = false;
    m_stopped = false;
}

void MusicPlayer::pause(bool mark)
{
    if (mark)
        m_paused = true;
}

void MusicPlayer::setMusicTrackIndex(const char* name)
{
    m_currentTrack = name ? name : "";
    m_stopped = false;
}

bool MusicPlayer::AddTrack(uint64_t id, const char* text)
{
    const bool present =
        std::any_of(m_tracks.begin(), m_tracks.end(), [id](const auto& track) { return track.first == id; });
    if (present)
        return false;
    m_tracks.emplace_back(id, text ? text : "");
    return true;
}

bool MusicPlayer::RemoveTrack(int position)
{
    if (position < 0 || position >= GetNbOfTrack())
        return false;
    m_tracks.erase(m_tracks.begin() + position);
    return true;
}
