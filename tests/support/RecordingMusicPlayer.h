#pragma once
// A music player that records every call as a line of text.

#include "IO/Audio/IMusicPlayer.h"

#include <string>
#include <vector>

class RecordingMusicPlayer : public IMusicPlayer
{
public:
    void play(bool start) override { m_calls.push_back(start ? "play 1" : "play 0"); }
    int setMusicTrackIndex(const char* name) override
    {
        m_calls.push_back(std::string("track ") + name);
        return 0;
    }
    void SetPausedMark(bool paused) override { m_calls.push_back(paused ? "paused 1" : "paused 0"); }

    std::vector<std::string> m_calls;
};
