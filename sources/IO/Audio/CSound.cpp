/*
 * Runs one sound on one OpenAL source as a state machine that Update drives. Play, Stop, Pause and
 * Resume act on the source and set the status; Update then moves the fade, notices a source that
 * has run out and counts a stop down to ready. A finished fade-out goes through the same Stop as
 * an immediate one. A stop completes only while Update keeps being called.
 */
#include "IO/Audio/CSound.h"

#include "IO/Audio/ALSourcesPool.h"
#include "IO/Audio/CSoundData.h"
#include "IO/Audio/SoundManager.h"

namespace {

ALuint TakeSource()
{
    return g_pALSourcesPool ? g_pALSourcesPool->Take() : 0;
}

} // namespace

CSound::CSound(CSoundData* data) : m_data(data), m_source(TakeSource())
{
    alSourceStop(m_source);
    CheckError();
    alSourcei(m_source, AL_BUFFER, 0);
    CheckError();
}

CSound::~CSound()
{
    // The source is stopped and emptied before it goes back, because the pool hands it to the next
    // sound as it is.
    alSourceStop(m_source);
    alSourcei(m_source, AL_BUFFER, 0);
    alGetError();
    if (g_pALSourcesPool)
        g_pALSourcesPool->Give(m_source);
}

void CSound::CheckError() const
{
    if (alGetError() == AL_NO_ERROR)
        return;
    alSourceStop(m_source);
    // The stop can fail too, as it does on source 0; reading its error here keeps it from being
    // blamed on the next call.
    alGetError();
}

ALint CSound::GetSourceInt(ALenum parameter) const
{
    ALint value = 0;
    alGetSourcei(m_source, parameter, &value);
    alGetError();
    return value;
}

ALint CSound::GetOpenALStatus() const
{
    ALint state = AL_STOPPED;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    // A source that cannot be queried counts as stopped, so a sound on source 0 still passes
    // through Update to ready and its end callback.
    if (alGetError() != AL_NO_ERROR)
        return AL_STOPPED;
    return state;
}

ALint CSound::GetProcessedBuffer() const
{
    return GetSourceInt(AL_BUFFERS_PROCESSED);
}

void CSound::Play(bool loop, float volume, int fadeInMs)
{
    // Only the status changes here: the new loop flag, volume and fade are dropped, and UpdateStop
    // later restarts with the stored ones.
    if (m_status == STATUS_STOPPING) {
        m_status = STATUS_RESTART;
        return;
    }
    m_loop = loop;
    alSourcei(m_source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    CheckError();
    m_volume = volume;
    if (fadeInMs > 0) {
        m_fadeLength = fadeInMs;
        // The fade starts at 1 ms, not 0, so the first gain is just above silence.
        m_fadePosition = 1;
        m_fadeStep = 1;
    }
    // The gain is set before the source plays, so a fade-in does not begin with a burst at the old
    // gain.
    ApplyGain();
    alSourcePlay(m_source);
    CheckError();
    m_status = STATUS_PLAYING;
}

void CSound::Stop(int fadeOutMs)
{
    if (m_status == STATUS_READY)
        return;
    m_stopCountdown = kStopUpdates;
    if (fadeOutMs > 0) {
        // The fade-out starts from full gain, whatever fade ran before.
        m_fadeStep = -1;
        m_fadePosition = fadeOutMs;
        m_fadeLength = fadeOutMs;
        return;
    }
    alSourceStop(m_source);
    CheckError();
    m_status = STATUS_STOPPING;
}

void CSound::Pause()
{
    if (GetOpenALStatus() != AL_PLAYING)
        return;
    alSourcePause(m_source);
    CheckError();
    m_status = STATUS_PAUSED;
}

void CSound::Resume()
{
    alSourcePlay(m_source);
    CheckError();
    m_status = STATUS_PLAYING;
}

void CSound::SetPosition(const engine::core::vector3d<engine::f32>& position)
{
    const engine::core::vector3d<engine::f32> place = SoundManager::convertVisual3DToSound3D(position);
    alSourcei(m_source, AL_SOURCE_RELATIVE, AL_FALSE);
    alSource3f(m_source, AL_POSITION, place.X, place.Y, place.Z);
    // The error is only cleared, so a failed placement does not stop the sound as CheckError
    // would.
    alGetError();
}

void CSound::SetVolume(float volume)
{
    m_volume = volume * kMasterFactor;
    alSourcef(m_source, AL_GAIN, m_volume);
    CheckError();
}

void CSound::SetPitch(float pitch)
{
    alSourcef(m_source, AL_PITCH, pitch);
    CheckError();
}

float CSound::GetAbsoluteVolume() const
{
    const float gain = m_volume * kMasterFactor;
    if (m_fadeStep == 0 || m_fadeLength <= 0)
        return gain;
    // With volume 0.8 and a 500 ms fade-in, position 250 gives 0.4; a 200 ms fade-out at position
    // 150 gives 0.6.
    return gain * static_cast<float>(m_fadePosition) / static_cast<float>(m_fadeLength);
}

void CSound::ApplyGain()
{
    alSourcef(m_source, AL_GAIN, GetAbsoluteVolume());
    CheckError();
}

void CSound::PerformFade(int ms)
{
    if (m_fadeStep == 0)
        return;
    m_fadePosition += m_fadeStep * ms;
    // A 100 ms fade-out with 33 ms steps goes 67, 34, 1, -32 and stops on the fourth update. Stop
    // changes the status, so the gain is not applied again below.
    if (m_fadeStep < 0 && m_fadePosition < 1) {
        m_fadeStep = 0;
        Stop(0);
    } else if (m_fadeStep > 0 && m_fadePosition >= m_fadeLength) {
        m_fadeStep = 0;
    }
    if (m_status == STATUS_PLAYING)
        ApplyGain();
}

void CSound::Update(int ms)
{
    switch (m_status) {
    case STATUS_PLAYING: {
        // A source that is neither playing nor stopped, such as a paused one, is left alone and
        // its fade waits.
        const ALint state = GetOpenALStatus();
        if (state == AL_PLAYING)
            PerformFade(ms);
        else if (state == AL_STOPPED)
            Stop(0);
        break;
    }
    case STATUS_STOPPING:
    case STATUS_RESTART:
        UpdateStop();
        break;
    case STATUS_PAUSED:
        // SetStatus can mark the sound paused without touching the source, so a source still
        // playing is paused here.
        if (GetOpenALStatus() == AL_PLAYING) {
            alSourcePause(m_source);
            CheckError();
        }
        break;
    default:
        break;
    }
}

void CSound::UpdateStop()
{
    if (GetOpenALStatus() != AL_STOPPED)
        return;
    alSourcei(m_source, AL_BUFFER, 0);
    CheckError();
    // The count starts at 3 and goes 2, 1, 0 over three updates with the source stopped; the third
    // one makes the instance ready.
    if (--m_stopCountdown > 0)
        return;
    // The restart mark is read before the status is overwritten. The callback then sees a ready
    // instance and runs before the restart.
    const bool restart = m_status == STATUS_RESTART;
    m_status = STATUS_READY;
    if (m_endCallback)
        m_endCallback();
    if (restart)
        Play(m_loop, m_volume, 0);
}
