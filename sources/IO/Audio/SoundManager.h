#pragma once
// The audio singleton as the application drives it: start-up, the audio
// session's deactivation and reactivation around an interruption, pausing and
// resuming every sound, and the effects and music volumes.
//
// This holds the application-facing state only; it has no audio output yet,
// so every sound request is refused and nothing ever plays.

#include "Core/IUpdatable.h"
#include "IO/Audio/ISoundManager.h"

#include <string>

class SoundManager : public ISoundManager, public IUpdatable
{
public:
    static SoundManager& getInstance();

    // Starts the audio session; sound is initialised from here on.
    void init();
    void allocBuffers();

    // The session goes inactive: marks the interruption, pauses every sound
    // and leaves the application's updatables.
    void DeactivateContext();
    // The session comes back after an interruption and rejoins the
    // updatables, at their end.
    void ActivateContext();

    // Pauses every playing sound except the one named `keep` ("" for none).
    void PauseAllSounds(const char* keep);
    // Resumes the paused sounds except sound `except` (-1: none).
    void ResumeAllSounds(int except);
    bool AreSoundsPaused() const { return m_soundsPaused; }
    const std::string& GetKeptSound() const { return m_keptSound; }

    // 0 to 1.
    void setSfxVolume(float volume);
    void setMusicVolume(float volume);
    float getSfxVolume() const { return m_sfxVolume; }
    float getMusicVolume() const { return m_musicVolume; }

    void update(double dt) override;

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

    static bool m_isSoundInitialized;
    static bool s_bAudioInterrupted;

private:
    SoundManager() = default;

    static float Clamp01(float value);

    bool m_soundsPaused = false;
    std::string m_keptSound;
    float m_sfxVolume = 0.5f;
    float m_musicVolume = 1.0f;
    int m_pausedBgmId = -1;
};
