#include "platform/music/SongStream.h"

#include "platform/sound/SystemAudioOutput.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

namespace platform {

SongStream::SongStream() : m_samples(BUFFER_FRAMES * 2) { }

SongStream::~SongStream()
{
    close();
}

bool SongStream::open(std::string& error)
{
    m_device = SystemAudioOutput::open();
    if (!m_device) {
        error = "no output device opens";
        return false;
    }
    if (!alcIsExtensionPresent(m_device, "ALC_EXT_thread_local_context")) {
        error = "the device has no thread-local contexts";
        close();
        return false;
    }
    m_context = alcCreateContext(m_device, nullptr);
    if (!m_context || !alcSetThreadContext(m_context)) {
        error = "no context on the device";
        close();
        return false;
    }
    alGenSources(1, &m_source);
    alGenBuffers(BUFFERS, m_buffers);
    if (alGetError() != AL_NO_ERROR) {
        error = "no source or buffers on the device";
        close();
        return false;
    }
    return true;
}

void SongStream::close()
{
    if (m_context) {
        stop();
        if (m_source)
            alDeleteSources(1, &m_source);
        if (m_buffers[0])
            alDeleteBuffers(BUFFERS, m_buffers);
        m_source = 0;
        m_buffers[0] = 0;
        alcSetThreadContext(nullptr);
        alcDestroyContext(m_context);
        m_context = nullptr;
    }
    if (m_device)
        alcCloseDevice(m_device);
    m_device = nullptr;
}

bool SongStream::start(const std::string& path, bool paused, std::string& error)
{
    stop();
    if (!m_file.open(path, error))
        return false;
    m_loaded = true;
    m_fileEnded = false;
    for (ALuint buffer : m_buffers) {
        if (!queue(buffer))
            break;
    }
    if (alGetError() != AL_NO_ERROR) {
        error = "the device refused its samples";
        stop();
        return false;
    }
    m_paused = paused;
    if (!paused)
        alSourcePlay(m_source);
    return true;
}

bool SongStream::queue(ALuint buffer)
{
    if (m_fileEnded)
        return false;
    const size_t frames = m_file.read(m_samples.data(), BUFFER_FRAMES);
    if (frames == 0) {
        m_fileEnded = true;
        return false;
    }
    const int channels = m_file.channels();
    alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, m_samples.data(),
                 static_cast<ALsizei>(frames * static_cast<size_t>(channels) * sizeof(int16_t)), m_file.rate());
    alSourceQueueBuffers(m_source, 1, &buffer);
    return true;
}

void SongStream::setPaused(bool paused)
{
    if (!m_loaded || paused == m_paused)
        return;
    m_paused = paused;
    if (paused)
        alSourcePause(m_source);
    else
        alSourcePlay(m_source);
}

void SongStream::stop()
{
    if (!m_context)
        return;
    alSourceStop(m_source);
    // Unqueues every buffer, played or not.
    alSourcei(m_source, AL_BUFFER, 0);
    m_file.close();
    m_loaded = false;
    m_paused = false;
}

bool SongStream::feed()
{
    if (!m_loaded || m_paused)
        return false;
    ALint processed = 0;
    alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(m_source, 1, &buffer);
        queue(buffer);
    }
    ALint queued = 0, state = AL_STOPPED;
    alGetSourcei(m_source, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING)
        return false;
    if (queued > 0) {
        // Starved while the thread was late: the refilled queue plays on.
        alSourcePlay(m_source);
        return false;
    }
    stop();
    return true;
}

} // namespace platform
