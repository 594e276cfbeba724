#pragma once
// The soundtrack and master-playlist player singleton. So far it keeps the
// current soundtrack entry, the paused and stopped marks the music controls
// and the sound engine read, and the master playlist's tracks (library item
// id and text) in order.

#include "IO/Audio/IMusicPlayer.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class MusicPlayer : public IMusicPlayer
{
public:
    static MusicPlayer& getInstance();

    // Clears the stopped mark; with start, the paused mark too.
    void play(bool start) override;
    // With mark, sets the paused mark.
    void pause(bool mark);
    void setMusicTrackIndex(const char* name) override;
    void SetPausedMark(bool paused) override { m_paused = paused; }

    // The music controls paused the music.
    bool isMusicPaused() const { return m_paused; }
    // No track was started since construction.
    bool isMusicStopped() const { return m_stopped; }
    const std::string& GetCurrentTrack() const { return m_currentTrack; }

    int GetNbOfTrack() const { return static_cast<int>(m_tracks.size()); }
    // False, changing nothing, when the id is in the playlist already.
    bool AddTrack(uint64_t id, const char* text);
    // False for a position outside the playlist; later tracks move up.
    bool RemoveTrack(int position);

private:
    MusicPlayer() = default;

    bool m_paused = false;
    bool m_stopped = true;
    std::string m_currentTrack;
    std::vector<std::pair<uint64_t, std::string>> m_tracks;
};
