#pragma once
// A sound manager that records every call as a line of text ("playEx 3 loop=0
// gain=0.5 fade=0 pitch=1") and answers queries from fields the test sets.

#include "IO/Audio/ISoundManager.h"

#include <set>
#include <string>
#include <vector>

class RecordingSoundManager : public ISoundManager
{
public:
    int playEx(int id, const engine::core::vector3d<engine::f32>* position, bool loop, float gain, int fadeInMs,
               float pitch, EndCallback callback) override;
    void stop(int id, int fadeMs) override;
    void stopAllSounds(int fadeMs, bool) override;
    void stopSoundsExtentions(const char* pattern, int fadeMs) override;
    void StopAllSFX(const char* keep, int fadeMs) override;
    bool IsSoundPlaying(int id, int) override;
    bool IsSoundExtPlaying(const char* pattern, int) override;
    void SetVolume(int id, float gain) override;
    void ResumeAllBGM(int except) override;
    void PauseAllBGM(const char* keep) override;
    void PlayRandomBGM(float gain, bool) override;
    void StopPlayingWinLoseBGM(int except, int fadeMs) override;
    int FindPlayingBGMId() override;
    void SetPausedBGMId(int id) override;

    std::vector<std::string> m_calls;
    std::set<int> m_playing;
    std::string m_playingPattern;
    int m_playingBgm = -1;

private:
    void Record(const char* format, ...) __attribute__((format(printf, 2, 3)));
};
