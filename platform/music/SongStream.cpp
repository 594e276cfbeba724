/*
 * Streams a song through one OpenAL source: decoded samples go into a few buffers that are queued,
 * played and filled again. A successful open comes first, then start drops the previous song and
 * queues the first buffers, and feed has to be called often enough to refill them and to notice
 * the end. The context is made current for the length of a call by ThreadContext; queue and unload
 * count on their caller having done that.
 */
#include "platform/music/SongStream.h"

#include "platform/sound/ClockedAudioDevice.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

namespace platform {

namespace {

// A context current on this thread for one call, and the thread's own back
// after it.
class ThreadContext
{
public:
    explicit ThreadContext(ALCcontext* context) : m_previous(alcGetThreadContext()) { alcSetThreadContext(context); }
    ~ThreadContext() { alcSetThreadContext(m_previous); }
    ThreadContext(const ThreadContext&) = delete;
    ThreadContext& operator=(const ThreadContext&) = delete;

private:
    // Null when the thread had no context of its own; setting null again lets the process-wide
    // context apply.
    ALCcontext* m_previous;
};

// The first `frames` mono samples spread to both sides, in place.
void SpreadToStereo(std::vector<int16_t>& samples, size_t frames)
{
    // Goes from the last frame down, because frame i lands on 2i and 2i + 1: going up, frame 0
    // would overwrite sample 1 before it was read. For three frames, the third goes to 4 and 5,
    // the second to 2 and 3, the first to 0 and 1.
    for (size_t i = frames; i-- > 0;) {
        samples[2 * i] = samples[i];
        samples[2 * i + 1] = samples[i];
    }
}

} // namespace

// Two samples a frame, which also leaves a mono read the room to be spread in place.
SongStream::SongStream() : m_samples(BUFFER_FRAMES * 2) { }

SongStream::~SongStream()
{
    close();
}

bool SongStream::open(std::string& error)
{
    m_device = alcOpenDevice(nullptr);
    if (!m_device) {
        error = "no output device opens";
        return false;
    }
    return attach(nullptr, error);
}

bool SongStream::open(ClockedAudioDevice& clock, std::function<void()> feed, std::string& error)
{
    m_device = clock.OpenBeside(std::move(feed));
    if (!m_device) {
        error = "no device opens beside the clocked one";
        return false;
    }
    // Set before attach, whose failure calls close: the device must then go back to the clock.
    m_clock = &clock;
    return attach(clock.ContextAttributes(), error);
}

bool SongStream::attach(const ALCint* attributes, std::string& error)
{
    if (!alcIsExtensionPresent(m_device, "ALC_EXT_thread_local_context")) {
        error = "the device has no thread-local contexts";
        close();
        return false;
    }
    m_context = alcCreateContext(m_device, attributes);
    if (!m_context) {
        error = "no context on the device";
        close();
        return false;
    }
    const ThreadContext current(m_context);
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
        {
            const ThreadContext current(m_context);
            unload();
            // The source goes before the buffers, as OpenAL refuses to delete a buffer that a
            // source still uses.
            if (m_source)
                alDeleteSources(1, &m_source);
            if (m_buffers[0])
                alDeleteBuffers(BUFFERS, m_buffers);
        }
        m_source = 0;
        m_buffers[0] = 0;
        alcDestroyContext(m_context);
        m_context = nullptr;
    }
    if (m_clock)
        m_clock->CloseBeside(m_device);
    else if (m_device)
        alcCloseDevice(m_device);
    m_clock = nullptr;
    m_device = nullptr;
}

bool SongStream::start(const std::string& path, bool paused, std::string& error)
{
    const ThreadContext current(m_context);
    unload();
    if (!m_file.open(path, error))
        return false;
    m_loaded = true;
    m_fileEnded = false;
    // A short song fills fewer than four buffers. One without any frames queues none and still
    // starts; unless paused, the next feed finds the queue empty and reports its end.
    for (ALuint buffer : m_buffers) {
        if (!queue(buffer))
            break;
    }
    // One check covers the whole loop, since OpenAL keeps an error until it is read.
    if (alGetError() != AL_NO_ERROR) {
        error = "the device refused its samples";
        unload();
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
    if (m_file.channels() == 1)
        SpreadToStereo(m_samples, frames);
    // The size is in bytes: a full buffer of 8192 frames is 8192 * 2 * 2 = 32768.
    alBufferData(buffer, AL_FORMAT_STEREO16, m_samples.data(), static_cast<ALsizei>(frames * 2 * sizeof(int16_t)),
                 m_file.rate());
    alSourceQueueBuffers(m_source, 1, &buffer);
    return true;
}

void SongStream::setPaused(bool paused)
{
    if (!m_loaded || paused == m_paused)
        return;
    const ThreadContext current(m_context);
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
    const ThreadContext current(m_context);
    unload();
}

// With the stream's context current.
void SongStream::unload()
{
    alSourceStop(m_source);
    // Unqueues every buffer, played or not.
    alSourcei(m_source, AL_BUFFER, 0);
    m_file.close();
    m_loaded = false;
    m_paused = false;
}

bool SongStream::feed()
{
    // A paused source is not AL_PLAYING either, so without this the code below would take the
    // pause for a starved queue and play on.
    if (!m_loaded || m_paused)
        return false;
    const ThreadContext current(m_context);
    ALint processed = 0;
    alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(m_source, 1, &buffer);
        // Past the end of the file this queues nothing, so the queue shrinks with each buffer
        // played until it is empty.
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
    // Nothing is loaded after this, so the next feed returns false and an end is reported once.
    unload();
    return true;
}

} // namespace platform
