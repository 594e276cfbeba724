#pragma once
// What game code outside the audio subsystem asks of the soundtrack and
// master-playlist player.

class IMusicPlayer
{
public:
    virtual ~IMusicPlayer() = default;

    // Plays or resumes the current soundtrack entry, or the user's library
    // queue when that is in use.
    virtual void play(bool start) = 0;
    // Makes the soundtrack entry of sound name `name` the current one; its
    // index.
    virtual int setMusicTrackIndex(const char* name) = 0;
    // The mark the music controls set while they hold the music paused.
    virtual void SetPausedMark(bool paused) = 0;
};
