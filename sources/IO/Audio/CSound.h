#pragma once
// One playing voice of a sound: a source from the pool, the sound's shared
// data, a status the sound manager reads every frame, a fade in or out
// counted in milliseconds and an optional end callback. New instances are
// ready (status 4); Play makes them play (0); Stop ends them, at once
// (stopping, 2) or after a fade-out; three updates after the source stopped
// an instance is ready again and its callback runs. Play during a stop
// marks a restart (3): the instance plays again, with its earlier loop flag
// and volume, once the stop completes.
//
// OpenAL errors are never reported: after each call the error is read and
// any error stops the source.

#include "EngineTypes.h"

#include <AL/al.h>

namespace engine {
namespace core {
template <class T>
class vector3d;
}
} // namespace engine

class CSoundData;

class CSound
{
public:
    using EndCallback = void (*)();

    enum Status
    {
        STATUS_PLAYING = 0,
        STATUS_PAUSED = 1,
        STATUS_STOPPING = 2,
        STATUS_RESTART = 3,
        STATUS_READY = 4,
    };

    // Updates to wait after the source stopped before the instance is ready.
    static constexpr int kStopUpdates = 3;
    // Every instance gain is scaled by it; the game never changes it.
    static constexpr float kMasterFactor = 1.0f;

    // Takes a source from the pool (0 when it is exhausted) and stops it.
    explicit CSound(CSoundData* data);
    // Stops the source, detaches its buffer and gives it back.
    virtual ~CSound();
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    // `volume` already carries the music or effects setting; a fade-in of
    // 0 or less starts at full gain.
    virtual void Play(bool loop, float volume, int fadeInMs);
    // A fade-out of 0 or less stops at once. A ready instance stays ready:
    // its source never played (OpenAL keeps it initial, never stopped), and
    // it has no end to call back.
    virtual void Stop(int fadeOutMs);
    // Only a playing source pauses.
    virtual void Pause();
    // Plays the source whatever the status was.
    virtual void Resume();
    // A world position (world units x 0.01).
    virtual void SetPosition(const engine::core::vector3d<engine::f32>& position);
    // Runs the fade and the stop; `ms` is the frame's step.
    virtual void Update(int ms);
    // Replaces the volume (a running fade takes over at the next update).
    virtual void SetVolume(float volume);
    virtual void SetPitch(float pitch);

    int GetStatus() const { return m_status; }
    void SetStatus(int status) { m_status = status; }
    // The source's AL_SOURCE_STATE; AL_STOPPED for a source that answers none.
    ALint GetOpenALStatus() const;
    // The gain the source should have now.
    float GetAbsoluteVolume() const;
    ALint GetProcessedBuffer() const;
    bool IsLooping() const { return m_loop; }
    void SetEndCallback(EndCallback callback) { m_endCallback = callback; }
    ALuint GetSource() const { return m_source; }
    CSoundData* GetData() const { return m_data; }

protected:
    // Reads the OpenAL error; any error stops the source.
    void CheckError() const;
    // Moves a running fade by `ms`; the end of a fade-out stops the sound.
    void PerformFade(int ms);
    void ApplyGain();
    // Detaches the buffer while the source is stopped, and after the last
    // wait makes the instance ready (callback, then the restart).
    void UpdateStop();
    ALint GetSourceInt(ALenum parameter) const;

    CSoundData* m_data;
    bool m_loop = false;
    float m_volume = 0.0f;
    int m_status = STATUS_READY;
    ALuint m_source;
    int m_stopCountdown = 0;
    int m_fadeStep = 0; // +1 in, -1 out, 0 none
    int m_fadePosition = 0;
    int m_fadeLength = 0;
    EndCallback m_endCallback = nullptr;
};
