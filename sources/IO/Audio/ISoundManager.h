#pragma once
// What game code outside the audio subsystem asks of the sound manager.
// Sound ids are resource ids of the registry; -1 is no sound.

#include "EngineTypes.h"

class IReplayable;

namespace engine {
namespace core {
template <class T>
class vector3d;
}
} // namespace engine

class ISoundManager
{
public:
    using EndCallback = void (*)();

    virtual ~ISoundManager() = default;

    // Starts an instance of sound `id`; no position: not placed in space.
    // Gain 0 to 1, fade-in in ms. Returns the instance index, -1 when refused.
    virtual int playEx(int id, const engine::core::vector3d<engine::f32>* position, bool loop, float gain, int fadeInMs,
                       float pitch, EndCallback callback) = 0;
    virtual void stop(int id, int fadeMs) = 0;
    virtual void stopAllSounds(int fadeMs, bool) = 0;
    virtual void stopSoundsExtentions(const char* pattern, int fadeMs) = 0;
    // Stops every sound that is not music and whose name does not contain
    // `keep`.
    virtual void StopAllSFX(const char* keep, int fadeMs) = 0;
    virtual bool IsSoundPlaying(int id, int) = 0;
    virtual bool IsSoundExtPlaying(const char* pattern, int) = 0;
    // Gain 0 to 1 for the first playing instance of `id`.
    virtual void SetVolume(int id, float gain) = 0;

    virtual void ResumeAllBGM(int except) = 0;
    virtual void PauseAllBGM(const char* keep) = 0;
    virtual void PlayRandomBGM(float gain, bool) = 0;
    virtual void StopPlayingWinLoseBGM(int except, int fadeMs) = 0;
    virtual int FindPlayingBGMId() = 0;
    virtual void SetPausedBGMId(int id) = 0;

    // The slice of every replay frame that carries the sound commands; null
    // when the manager records none.
    virtual IReplayable* GetReplayPart() { return nullptr; }
};
