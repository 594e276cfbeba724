/*
 * Attaches buffer 0 of the sound data to the OpenAL source, at construction and before each play
 * unless a stop is still under way.
 */
#include "IO/Audio/StaticSound.h"

#include "IO/Audio/CSoundData.h"

StaticSound::StaticSound(CSoundData* data) : CSound(data)
{
    AttachBuffer();
}

void StaticSound::AttachBuffer()
{
    if (m_data->GetBufferCount() < 1)
        return;
    alSourcei(m_source, AL_BUFFER, static_cast<ALint>(m_data->GetBuffer(0)));
    CheckError();
}

void StaticSound::Play(bool loop, float volume, int fadeInMs)
{
    if (m_status != STATUS_STOPPING)
        AttachBuffer();
    CSound::Play(loop, volume, fadeInMs);
}
