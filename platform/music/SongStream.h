#pragma once
// The OpenAL side of a music player's sound, used on the SongOutput's
// thread alone: an output device of its own with a context current on that
// thread only (ALC_EXT_thread_local_context, so the sound engine's context
// on the main thread stays untouched), one source and a queue of four
// buffers that `feed` keeps filled from the song file.

#include "platform/music/SongFile.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class SongStream
{
public:
    static constexpr int BUFFERS = 4;
    static constexpr size_t BUFFER_FRAMES = 8192;

    SongStream();
    ~SongStream();
    SongStream(const SongStream&) = delete;
    SongStream& operator=(const SongStream&) = delete;

    // The default output device; false, with the reason in error, when there
    // is none or it cannot give this thread a context.
    bool open(std::string& error);
    // Loads the file and queues its first buffers, playing unless paused;
    // false, with the reason in error, when it cannot be played.
    bool start(const std::string& path, bool paused, std::string& error);
    void setPaused(bool paused);
    // Silence, nothing loaded.
    void stop();
    // Refills the buffers played; true once a loaded song has played out.
    bool feed();

private:
    // Fills and queues one buffer; false at the end of the file.
    bool queue(ALuint buffer);
    void close();

    ALCdevice* m_device = nullptr;
    ALCcontext* m_context = nullptr;
    ALuint m_source = 0;
    ALuint m_buffers[BUFFERS] = {};
    SongFile m_file;
    std::vector<int16_t> m_samples;
    bool m_loaded = false;
    bool m_fileEnded = false;
    bool m_paused = false;
};

} // namespace platform
