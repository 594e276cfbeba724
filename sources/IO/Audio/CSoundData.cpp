/*
 * Creates the OpenAL buffers that a sound's instances share and deletes them with the object. A
 * static sound is uploaded at once, while streamed buffers start empty.
 */
#include "IO/Audio/CSoundData.h"

#include <utility>

CSoundData::CSoundData(unsigned flags, int soundId, int rate, int channels, std::unique_ptr<char[]> bytes,
                       int byteCount)
    : m_flags(flags), m_soundId(soundId), m_rate(rate), m_channels(channels), m_bytes(std::move(bytes)),
      m_byteCount(byteCount)
{
    // With both flags set the sound counts as static; with neither it gets no buffers.
    if (flags & SOUND_STATIC)
        m_bufferCount = 1;
    else if (flags & SOUND_STREAMED)
        m_bufferCount = kMaxBuffers;
    if (m_bufferCount == 0)
        return;
    alGenBuffers(m_bufferCount, m_buffers);
    if (alGetError() != AL_NO_ERROR) {
        // A count of 0 keeps the destructor from deleting names that were never made.
        m_bufferCount = 0;
        return;
    }
    if (flags & SOUND_STATIC) {
        UploadBufferData(m_buffers[0], FormatOf(channels), m_bytes.get(), m_byteCount, rate);
        alGetError();
    }
}

CSoundData::~CSoundData()
{
    if (m_bufferCount > 0) {
        // OpenAL deletes none of these while a source still holds one, so sources must detach
        // first.
        alDeleteBuffers(m_bufferCount, m_buffers);
        alGetError();
    }
}

void CSoundData::UploadBufferData(ALuint buffer, ALenum format, const void* bytes, int byteCount, int rate)
{
    alBufferData(buffer, format, bytes, byteCount, rate);
}

ALenum CSoundData::FormatOf(int channels)
{
    return channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
}
