#pragma once
// The soundtrack and master-playlist player singleton. With no audio output
// yet it keeps only the current entry and the paused mark.

#include "IO/Audio/IMusicPlayer.h"

#include <string>

class MusicPlayer : public IMusicPlayer
{
public:
    static MusicPlayer& getInstance();

    void play(bool start) override;
    void setMusicTrackIndex(const char* name) override;
    void SetPausedMark(bool paused) override { m_paused = paused; }

    bool IsPausedMarked() const { return m_paused; }
    const std::string& GetCurrentTrack() const { return m_currentTrack; }

private:
    MusicPlayer() = default;

    bool m_paused = false;
    std::string m_currentTrack;
};
